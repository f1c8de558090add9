/*
 * Runs data calls over serial modems and reports their progress through a queue of events. Open
 * prepares a device and starts a worker thread for it; MakeCall and Dial write the dial command,
 * and the worker reads the answers, which ApplyStates turns into modes and events. Drop marks the
 * line as hanging and leaves the slow hang-up to the worker. m_mutex guards the tables, the queue
 * and the call state of each line. Notify takes it too, so it must be called with the mutex free.
 */
#include "platform/modem/ModemLines.h"

#include "platform/core/Clock.h"
#include "platform/core/Profile.h"
#include "platform/core/SerialPort.h"
#include "platform/core/Trace.h"
#include "platform/modem/ModemAnswer.h"
#include "platform/modem/ModemDevice.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace zb::modem {

namespace {

const char kSection[] = "Modem Lines";
constexpr int kOpenOkWaitMs = 3000;
// How long the line feed of a "CONNECT" line ended by its carriage return is waited for.
constexpr int kConnectLfMs = 2000;
constexpr uint32_t kCallBase = 0x10000;

using TimePoint = Clock::TimePoint;

// Characters without a flag are ignored: "W@" gives the dial tone and quiet flags, an empty string
// gives 0.
uint32_t DialCapsFlags(const std::string& caps) {
  uint32_t flags = 0;
  for (char c : caps) {
    if (c == '$')
      flags |= LINEDEVCAPFLAGS_DIALBILLING;
    else if (c == 'W' || c == 'w')
      flags |= LINEDEVCAPFLAGS_DIALDIALTONE;
    else if (c == '@')
      flags |= LINEDEVCAPFLAGS_DIALQUIET;
  }
  return flags;
}

bool SetUp(int fd, const DevConfig& config) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0)
    return false;
  ::cfmakeraw(&t);
  // CLOCAL makes the device usable while there is no carrier, which is the case for each command
  // sent before a call. HUPCL lowers the modem lines on the last close.
  t.c_cflag |= CLOCAL | CREAD | HUPCL;
  if (config.hardwareFlow)
    t.c_cflag |= CRTSCTS;
  else
    t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &t) != 0)
    return false;
  // The speed is set last, because the tcsetattr above writes back the speed that was read into t
  // and would undo it.
  SetArbitrarySpeed(fd, config.speed);
  return true;
}

} // namespace

// One opened line and its call. m_open and the worker both hold it by shared_ptr, so the object
// outlives its removal from the table in Close.
struct CModemLines::OpenLine {
  // mode steers the worker, while state below is what callers are told. In OFFERED the modem has
  // taken part of a number and Dial may send more.
  enum Mode { IDLE, DIALING, OFFERED, CONNECTED, DISCONNECTED, HANGING, GONE };
  uint32_t handle = 0;
  uint32_t device = 0;
  uint32_t call = 0;
  int fd = -1;
  int wakeFd = -1;
  bool modemLines = false;
  int guardMs = kDefaultGuardMs;
  DevConfig config;
  LineLock lock;
  std::thread worker;
  // Guarded by the layer's mutex.
  Mode mode = IDLE;
  uint32_t state = 0;
  uint32_t discMode = 0;
  bool everConnected = false;
  bool stop = false;
  bool callMayStand = false; // an earlier call on the device was not seen to end
  bool deviceGone = false;   // the device hung up or failed
  int32_t dropRequest = 0;   // the Drop request the hang-up answers when done
  TimePoint deadline{};
  TimePoint lfDeadline{}; // a held "CONNECT" waits for its line feed until then
  CModemAnswerParser parser;

  // Makes the worker's poll return so that it looks at mode, stop and deadline afresh. Another
  // thread that changes one of them for the worker calls this afterwards. Several wakes before the
  // worker runs add up in the eventfd and are cleared by one read.
  void Wake() const {
    uint64_t one = 1;
    ssize_t w = ::write(wakeFd, &one, sizeof one);
    (void)w;
  }
};

CModemLines::CModemLines() = default;

// The workers use this object's members, so they have to be joined before the members are
// destroyed.
CModemLines::~CModemLines() {
  Shutdown();
}

std::vector<LineConfig> CModemLines::ReadLineConfigs() {
  const Profile& p = profile();
  std::vector<LineConfig> lines;
  // Entries count from 1 and the first gap ends the list: with Line1 and Line3 set, only Line1 is
  // read.
  for (size_t n = 1;; ++n) {
    const std::string i = std::to_string(n);
    LineConfig l;
    l.path = p.getString(kSection, "Line" + i, "");
    if (l.path.empty())
      break;
    l.name = p.getString(kSection, "Name" + i, "Modem on " + l.path);
    // A refused init string stays: the line's opening refuses it before anything is written,
    // and the line check names it.
    l.init = p.getString(kSection, "Init" + i, kDefaultInit);
    l.speed = p.getInt(kSection, "Speed" + i, 115200);
    // Unlike the init string, a speed that cannot be used is replaced here by the default.
    if (!SerialPort::IsSpeedSettable(l.speed) || l.speed < 300)
      l.speed = 115200;
    l.devCapFlags = DialCapsFlags(p.getString(kSection, "DialCaps" + i, ""));
    lines.push_back(l);
  }
  return lines;
}

// Device ids are indexes into m_lines, so the new list decides what an id refers to from now on.
// Lines that are already open are not touched.
int32_t CModemLines::Initialize(std::function<void()> wake, uint32_t* count) {
  std::vector<LineConfig> lines = ReadLineConfigs();
  std::lock_guard<std::mutex> lock(m_mutex);
  m_wake = std::move(wake);
  m_lines = std::move(lines);
  m_locations = ReadLocations();
  m_initialized = true;
  if (count)
    *count = static_cast<uint32_t>(m_lines.size());
  return 0;
}

void CModemLines::Shutdown() {
  // The handles are copied first because Close takes m_mutex itself and erases from m_open;
  // calling it inside the loop would deadlock.
  std::vector<uint32_t> handles;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [h, l] : m_open)
      handles.push_back(h);
  }
  for (uint32_t h : handles)
    Close(h);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_initialized = false;
  // Cleared after the closing, since Close and the workers may still queue events.
  m_events.clear();
}

bool CModemLines::Initialized() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_initialized;
}

uint32_t CModemLines::LineCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return static_cast<uint32_t>(m_lines.size());
}

std::vector<LineConfig> CModemLines::Lines() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lines;
}

uint32_t CModemLines::AddLine(const LineConfig& line) {
  uint32_t id;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back(line);
    // Appending leaves the existing ids as they are; the new line gets the last index.
    id = static_cast<uint32_t>(m_lines.size() - 1);
  }
  Notify({LINE_CREATE, id, 0, id, 0, 0});
  return id;
}

// 0 means no agreement: the device is unknown or kApiVersion lies outside low to high.
uint32_t CModemLines::NegotiateApiVersion(uint32_t device, uint32_t low, uint32_t high) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (device >= m_lines.size() || kApiVersion < low || kApiVersion > high)
    return 0;
  return kApiVersion;
}

int32_t CModemLines::GetDevCaps(uint32_t device, DevCaps* out) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (device >= m_lines.size())
    return LINEERR_BADDEVICEID;
  out->name = m_lines[device].name;
  out->bearerModes = LINEBEARERMODE_VOICE;
  out->mediaModes = LINEMEDIAMODE_DATAMODEM;
  out->lineFeatures = LINEFEATURE_MAKECALL;
  out->devCapFlags = m_lines[device].devCapFlags;
  return 0;
}

int32_t CModemLines::GetAddressCaps(uint32_t device, AddressCaps* out) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (device >= m_lines.size())
    return LINEERR_BADDEVICEID;
  out->addrCapFlags = LINEADDRCAPFLAGS_PARTIALDIAL;
  out->callFeatures = LINECALLFEATURE_DIAL | LINECALLFEATURE_DROP;
  return 0;
}

int32_t CModemLines::GetDevConfig(uint32_t device, DevConfig* out) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (device >= m_lines.size())
    return LINEERR_BADDEVICEID;
  // A configuration set for the next call wins; without one the defaults are used with the line's
  // own speed and init string.
  auto it = m_configs.find(device);
  if (it != m_configs.end()) {
    *out = it->second;
  } else {
    *out = DevConfig();
    out->speed = m_lines[device].speed;
    out->init = m_lines[device].init;
  }
  return 0;
}

int32_t CModemLines::SetDevConfig(uint32_t device, const DevConfig& config) {
  DevConfig checked;
  // The trip through the text form applies the checks of FromBytes: a speed of 200, for example,
  // fails its minimum of 300. Nothing is stored then.
  if (!DevConfig::FromBytes(config.ToBytes(), &checked))
    return LINEERR_INVALPARAM;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (device >= m_lines.size())
    return LINEERR_BADDEVICEID;
  m_configs[device] = checked;
  return 0;
}

// The talk with the modem takes seconds and runs without the mutex, so other lines stay usable.
// The line enters m_open only once it is ready, hence no other thread can find it half set up. A
// failure after OpenExclusive has succeeded must go through CloseExclusive to give back the
// descriptor and the lock.
int32_t CModemLines::Open(uint32_t device, uint32_t* lineOut) {
  DevConfig config;
  std::string path;
  bool callMayStand;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_initialized)
      return LINEERR_UNINITIALIZED;
    if (device >= m_lines.size())
      return LINEERR_BADDEVICEID;
    path = m_lines[device].path;
    callMayStand = m_callMayStand.count(device) != 0;
  }
  // Called outside the block above because GetDevConfig locks m_mutex itself.
  GetDevConfig(device, &config);
  if (!IsValidInitString(config.init)) {
    ZB_TRACE("modem line %u: the init string is refused", device);
    return LINEERR_INVALPARAM; // before anything reaches the device
  }
  auto line = std::make_shared<OpenLine>();
  int fd = -1;
  const int err = SerialPort::OpenExclusive(path, line->lock, &fd);
  if (err == EBUSY)
    return LINEERR_ALLOCATED;
  if (err != 0) {
    ZB_TRACE("modem line %u: %s cannot be opened: %s", device, path.c_str(), std::strerror(err));
    return LINEERR_OPERATIONFAILED;
  }
  line->device = device;
  line->fd = fd;
  line->config = config;
  line->modemLines = HasModemLines(fd);
  if (!SetUp(fd, config)) {
    ZB_TRACE("modem line %u: the device cannot be set up: %s", device, std::strerror(errno));
    SerialPort::CloseExclusive(fd, line->lock);
    return LINEERR_OPERATIONFAILED;
  }
  // Close lowers DTR, so it is raised again before the modem is spoken to.
  if (line->modemLines)
    SetDtr(fd, true);
  Drain(fd);
  if (callMayStand) {
    // The last call was not seen to end: nothing may be written into it. Only a modem that
    // ends it now is used again; otherwise the line stays busy.
    callMayStand = !EndCall(fd, line->modemLines, kDefaultGuardMs);
    if (!callMayStand) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_callMayStand.erase(device);
    }
  }
  if (!callMayStand) {
    bool ok =
        WriteAll(fd, config.init + "\r") && WaitForAnswer(fd, After(kOpenOkWaitMs)) == Answer::Ok;
    // Sent after the init string, so that an X command in that string cannot override it.
    if (ok && !config.waitDialTone)
      ok = WriteAll(fd, "ATX3\r") && WaitForAnswer(fd, After(kOpenOkWaitMs)) == Answer::Ok;
    if (!ok) {
      ZB_TRACE("modem line %u: the init string was not answered OK", device);
      SerialPort::CloseExclusive(fd, line->lock);
      return LINEERR_NOMODEMANSWER;
    }
    line->guardMs = QueryGuardMs(fd);
  }
  // The line opens even when the old call may still stand, but without its init string having been
  // sent. MakeCall then answers LINEERR_CALLUNAVAIL and GetAddressStatus offers no call.
  line->callMayStand = callMayStand;
  line->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    line->handle = m_nextHandle++;
    m_open[line->handle] = line;
    m_configs.erase(device); // a configuration applies to the next call only
  }
  // Started last, when the descriptors and the handle it uses are set. The copied shared_ptr keeps
  // the line alive while the thread runs.
  line->worker = std::thread([this, line] { Worker(line); });
  *lineOut = line->handle;
  return 0;
}

// The line leaves m_open first, so that later lookups fail. The worker is then stopped and joined
// before the descriptors it polls are closed. A hang-up already running is finished first, so this
// can block for several seconds.
int32_t CModemLines::Close(uint32_t handle) {
  std::shared_ptr<OpenLine> line;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_open.find(handle);
    if (it == m_open.end())
      return LINEERR_INVALLINEHANDLE;
    line = it->second;
    m_open.erase(it);
    line->stop = true;
  }
  line->Wake();
  if (line->worker.joinable())
    line->worker.join();
  // Still set when the worker saw stop before it began the hang-up; otherwise RunHangUp has
  // answered the request and cleared it.
  if (line->dropRequest > 0) // every request is answered
    Notify({LINE_REPLY, line->device, 0, static_cast<uint64_t>(line->dropRequest), 0, 0});
  if (line->modemLines)
    SetDtr(line->fd, false);
  SerialPort::CloseExclusive(line->fd, line->lock);
  ::close(line->wakeFd);
  return 0;
}

// Checks the handle only: the two masks are ignored and events are not filtered.
int32_t CModemLines::SetStatusMessages(uint32_t handle, uint32_t, uint32_t) {
  return FindLine(handle) ? 0 : LINEERR_INVALLINEHANDLE;
}

std::shared_ptr<CModemLines::OpenLine> CModemLines::FindLine(uint32_t handle) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_open.find(handle);
  return it == m_open.end() ? nullptr : it->second;
}

std::shared_ptr<CModemLines::OpenLine> CModemLines::FindCall(uint32_t call) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A line without a call holds 0, so 0 must not match or it would find an idle line.
  for (const auto& [h, l] : m_open)
    if (call != 0 && l->call == call)
      return l;
  return nullptr;
}

int32_t CModemLines::GetAddressStatus(uint32_t handle, AddressStatus* out) const {
  auto line = FindLine(handle);
  if (!line)
    return LINEERR_INVALLINEHANDLE;
  std::lock_guard<std::mutex> lock(m_mutex);
  // A line whose last call may still stand is busy.
  out->addressFeatures = line->call == 0 && line->mode != OpenLine::GONE && !line->callMayStand
                             ? static_cast<uint32_t>(LINEADDRFEATURE_MAKECALL)
                             : 0u;
  return 0;
}

Locations CModemLines::GetTranslateCaps() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_locations;
}

int32_t CModemLines::SetCurrentLocation(const std::string& name) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The first location with exactly this name is taken and the choice is stored at once; an
  // unknown name changes nothing.
  for (size_t i = 0; i < m_locations.list.size(); ++i)
    if (m_locations.list[i].name == name) {
      m_locations.current = i;
      WriteLocations(m_locations);
      return 0;
    }
  return LINEERR_INVALPARAM;
}

void CModemLines::SetLocations(const Locations& locations) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_locations = locations;
    // Keeps current a valid index whenever the list is not empty. The readers test for an empty
    // list before they use it.
    if (m_locations.current >= m_locations.list.size())
      m_locations.current = 0;
    WriteLocations(m_locations);
  }
  Notify({LINE_LINEDEVSTATE, 0, 0, LINEDEVSTATE_TRANSLATECHANGE, 0, 0});
}

int32_t CModemLines::TranslateAddress(const std::string& number, Translated* out) const {
  Location location;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_locations.list.empty())
      return LINEERR_INVALADDRESS;
    // Copied, so that the translation runs without the mutex.
    location = m_locations.list[m_locations.current];
  }
  return TranslateNumber(number, location, out);
}

// The caller holds m_mutex. A request id has to be above 0: MakeCall takes a negative result as an
// error, and 0 in dropRequest means no request.
int32_t CModemLines::NewRequestLocked() {
  const int32_t id = m_nextRequest++;
  if (m_nextRequest <= 0)
    m_nextRequest = 1;
  return id;
}

// For an operation whose result is already known: the answer is queued at once, before the caller
// has received the id it belongs to.
int32_t CModemLines::Reply(uint32_t device, int32_t result) {
  int32_t id;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    id = NewRequestLocked();
  }
  // The step through int64_t keeps the sign in the unsigned field: -1 becomes all one bits and
  // reads as -1 when cast back.
  Notify({LINE_REPLY, device, 0, static_cast<uint64_t>(id),
          static_cast<uint64_t>(static_cast<int64_t>(result)), 0});
  return id;
}

// Shared by MakeCall and Dial, which have checked the mode before. Returns the request id, or a
// negative error.
int32_t CModemLines::StartDial(const std::shared_ptr<OpenLine>& line, const std::string& part,
                               bool partial) {
  std::string digits;
  if (!CleanDialString(part, &digits) || digits.empty() || digits.find('?') != std::string::npos)
    return LINEERR_INVALADDRESS;
  bool pulse;
  uint32_t call;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    pulse = !m_locations.list.empty() && m_locations.list[m_locations.current].pulse;
    const uint32_t caps = line->device < m_lines.size() ? m_lines[line->device].devCapFlags : 0;
    for (char c : digits) {
      // Each special character needs its capability flag. With no flags set, "W12" is refused
      // here, before the line's state has changed or anything was sent.
      if ((c == '$' && !(caps & LINEDEVCAPFLAGS_DIALBILLING)) ||
          ((c == 'W' || c == 'w') && !(caps & LINEDEVCAPFLAGS_DIALDIALTONE)) ||
          (c == '@' && !(caps & LINEDEVCAPFLAGS_DIALQUIET)))
        return LINEERR_DIALDIALTONE;
    }
    // Set before the command is written: the worker may read the first answer at once, and
    // ApplyStates drops states that arrive in a mode other than DIALING.
    line->parser.BeginDial(partial);
    line->mode = OpenLine::DIALING;
    line->state = LINECALLSTATE_DIALING;
    line->deadline = After(line->config.setupLimitS * 1000);
    call = line->call;
  }
  // The ';' tells the modem to return to command mode after the digits, so that more can follow. A
  // partial "12" with tone dialling gives "ATDT12;", the last part goes without it.
  const std::string command =
      std::string(pulse ? "ATDP" : "ATDT") + digits + (partial ? ";" : "") + "\r";
  if (!WriteAll(line->fd, command)) {
    std::lock_guard<std::mutex> lock(m_mutex);
    line->mode = OpenLine::GONE;
    line->parser.EndDial();
    return LINEERR_OPERATIONFAILED;
  }
  // The worker may be in a poll without a time limit; woken, it works out its time-out from the
  // new deadline.
  line->Wake();
  const int32_t id = Reply(line->device, 0);
  Notify({LINE_CALLSTATE, line->device, call, LINECALLSTATE_DIALING, 0, 0});
  return id;
}

int32_t CModemLines::MakeCall(uint32_t handle, const std::string& part, bool partial,
                              uint32_t* call) {
  auto line = FindLine(handle);
  if (!line)
    return LINEERR_INVALLINEHANDLE;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (line->call != 0 || line->callMayStand)
      return LINEERR_CALLUNAVAIL;
    if (line->mode != OpenLine::IDLE)
      return LINEERR_INVALCALLSTATE;
    // Claimed under the same lock as the checks, so a second MakeCall on this line finds it taken
    // while the first is still writing.
    line->call = kCallBase + line->handle;
    line->everConnected = false;
  }
  *call = line->call;
  const int32_t r = StartDial(line, part, partial);
  if (r < 0) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The claim is given back, so a refused number leaves no call behind.
    line->call = 0;
    *call = 0;
  }
  return r;
}

int32_t CModemLines::Dial(uint32_t call, const std::string& part, bool partial) {
  auto line = FindCall(call);
  if (!line)
    return LINEERR_INVALCALLHANDLE;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only after a partial number has been accepted is the modem ready for more digits.
    if (line->mode != OpenLine::OFFERED)
      return LINEERR_INVALCALLSTATE;
  }
  return StartDial(line, part, partial);
}

// Returns before the call has ended. The request is answered by RunHangUp when the line is idle,
// or by Close if the worker stops first. A Drop during a hang-up gets an id of its own, answered
// at once.
int32_t CModemLines::Drop(uint32_t call) {
  auto line = FindCall(call);
  if (!line)
    return LINEERR_INVALCALLHANDLE;
  bool carrierLost = false;
  int32_t request = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (line->mode == OpenLine::CONNECTED) {
      // A carrier that went just now is reported before the hang-up, whoever noticed first.
      pollfd p{line->fd, 0, 0};
      // With modem lines the carrier tells whether the call is still up; without them only a
      // hang-up of the device does.
      carrierLost = line->modemLines ? !CarrierOn(line->fd)
                                     : ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR));
      if (carrierLost) {
        // RunHangUp recognises this pair, for a call that was connected, as ended by the far end
        // and then sends neither the escape nor "ATH".
        line->state = LINECALLSTATE_DISCONNECTED;
        line->discMode = LINEDISCONNECTMODE_NORMAL;
      }
    }
    // The idle state means that a hang-up has already run for this call; its handle stays valid
    // until DeallocateCall.
    if (line->mode != OpenLine::HANGING && line->state != LINECALLSTATE_IDLE) {
      line->mode = OpenLine::HANGING;
      line->parser.EndDial();
      line->dropRequest = NewRequestLocked();
      request = line->dropRequest;
    }
  }
  if (carrierLost)
    Notify({LINE_CALLSTATE, line->device, call, LINECALLSTATE_DISCONNECTED,
            LINEDISCONNECTMODE_NORMAL, 0});
  if (request == 0)
    return Reply(line->device, 0); // nothing (more) to hang up
  line->Wake();                    // the worker answers the request once the call is idle
  return request;
}

int32_t CModemLines::DeallocateCall(uint32_t call) {
  auto line = FindCall(call);
  if (!line)
    return LINEERR_INVALCALLHANDLE;
  std::lock_guard<std::mutex> lock(m_mutex);
  line->call = 0;
  // HANGING stays, because the worker would otherwise skip the hang-up and its answer. GONE stays,
  // so that MakeCall keeps refusing the line.
  if (line->mode != OpenLine::HANGING && line->mode != OpenLine::GONE)
    line->mode = OpenLine::IDLE;
  line->state = 0;
  return 0;
}

int32_t CModemLines::GetCallStatus(uint32_t call, CallStatus* out) const {
  auto line = FindCall(call);
  if (!line)
    return LINEERR_INVALCALLHANDLE;
  std::lock_guard<std::mutex> lock(m_mutex);
  out->state = line->state;
  out->mode = line->discMode;
  // Only a call waiting for more digits can be dialled on, and an idle one has nothing left to
  // drop.
  out->callFeatures = line->mode == OpenLine::OFFERED
                          ? static_cast<uint32_t>(LINECALLFEATURE_DIAL | LINECALLFEATURE_DROP)
                      : line->state == LINECALLSTATE_IDLE
                          ? 0u
                          : static_cast<uint32_t>(LINECALLFEATURE_DROP);
  return 0;
}

// The caller owns the duplicate and has to close it; the line's own descriptor stays open. Both
// share one open file, so status flags such as O_NONBLOCK set on one apply to the other.
int32_t CModemLines::GetId(uint32_t handle, int* fd) const {
  auto line = FindLine(handle);
  if (!line)
    return LINEERR_INVALLINEHANDLE;
  *fd = ::fcntl(line->fd, F_DUPFD_CLOEXEC, 0);
  return *fd >= 0 ? 0 : LINEERR_OPERATIONFAILED;
}

int32_t CModemLines::GetCallId(uint32_t call, int* fd) const {
  auto line = FindCall(call);
  if (!line)
    return LINEERR_INVALCALLHANDLE;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Given out only once connected, when the worker has stopped reading the device and the data
    // belong to the caller.
    if (line->mode != OpenLine::CONNECTED)
      return LINEERR_INVALCALLSTATE;
  }
  *fd = ::fcntl(line->fd, F_DUPFD_CLOEXEC, 0);
  return *fd >= 0 ? 0 : LINEERR_OPERATIONFAILED;
}

// The first readable file in this order is returned, the same for every device; the result is
// empty when none is installed.
std::string CModemLines::GetIcon(uint32_t) const {
  static const char* kIcons[] = {
      "/usr/share/icons/hicolor/48x48/devices/modem.png",
      "/usr/share/icons/Adwaita/48x48/legacy/modem.png",
      "/usr/share/icons/Adwaita/scalable/devices/modem-symbolic.svg",
      "/usr/share/icons/Adwaita/symbolic/devices/modem-symbolic.svg",
      "/usr/share/icons/breeze/devices/48/modem.svg",
  };
  for (const char* path : kIcons)
    if (::access(path, R_OK) == 0)
      return path;
  return std::string();
}

// Hands out events in the order they were queued; false means that the queue is empty.
bool CModemLines::TakeEvent(LineEvent* out) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_events.empty())
    return false;
  *out = m_events.front();
  m_events.pop_front();
  return true;
}

// Only waits and removes nothing, so TakeEvent has to follow. An event queued before the call
// returns at once. The limit is real time, not time on the program's clock.
bool CModemLines::WaitEvent(int realMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  return m_eventCv.wait_for(lock, std::chrono::milliseconds(realMs),
                            [this] { return !m_events.empty(); });
}

void CModemLines::Notify(const LineEvent& event) {
  std::function<void()> wake;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(event);
    // Copied under the lock and called after it is released, so the callback may itself call
    // TakeEvent or other methods that lock m_mutex.
    wake = m_wake;
  }
  m_eventCv.notify_all();
  if (wake)
    wake();
}

// The caller holds m_mutex, so the events are only collected here and sent after it is released.
void CModemLines::ApplyStates(OpenLine& line, const std::vector<AnswerState>& states,
                              std::vector<LineEvent>* events) {
  for (const AnswerState& st : states) {
    // Tested for each state: once one of them has ended the dialling, the rest of the list no
    // longer applies.
    if (line.mode != OpenLine::DIALING)
      break;
    line.state = st.state;
    line.discMode = st.mode;
    if (st.state == LINECALLSTATE_CONNECTED) {
      line.mode = OpenLine::CONNECTED;
      line.everConnected = true;
    } else if (st.dialOffered) {
      line.mode = OpenLine::OFFERED;
    } else if (st.final) {
      line.mode = OpenLine::DISCONNECTED;
    }
    // Every state applied is reported, also one that matches no branch above and leaves the line
    // dialling.
    events->push_back({LINE_CALLSTATE, line.device, line.call, st.state, st.mode, 0});
  }
}

// Each round copies the mode under the mutex, polls without it and locks again to act on the
// result. The mode can change in between, for example through Drop, so the later steps test
// line->mode again and use the copy only for how the poll was set up.
void CModemLines::Worker(std::shared_ptr<OpenLine> line) {
  uint8_t buf[256];
  for (;;) {
    OpenLine::Mode mode;
    int timeoutMs = -1;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (line->stop)
        return;
      mode = line->mode;
      // The nearer deadline counts: with 40 seconds of set-up time left and a held "CONNECT" due
      // in 2, the poll waits 2. Other modes wait without a limit unless one is set below.
      if (mode == OpenLine::DIALING)
        timeoutMs = RealMsUntil(std::min(
            line->deadline, line->parser.HoldsConnect() ? line->lfDeadline : line->deadline));
    }
    if (mode == OpenLine::HANGING) {
      // Called without the mutex, since it takes seconds and other threads must be able to ask for
      // the state meanwhile.
      RunHangUp(*line);
      continue;
    }
    pollfd p[2] = {{line->fd, 0, 0}, {line->wakeFd, POLLIN, 0}};
    // A connected line does not ask for input, so the call's data are left to the holder of the
    // descriptor from GetCallId. A hang-up of the device is reported all the same.
    if (mode == OpenLine::IDLE || mode == OpenLine::DIALING || mode == OpenLine::OFFERED)
      p[0].events = POLLIN;
    if (mode == OpenLine::CONNECTED && line->modemLines)
      timeoutMs = 100; // carrier detect is polled
    // poll skips a negative descriptor. A device that hung up would otherwise make it return at
    // once, round after round.
    if (mode == OpenLine::GONE || mode == OpenLine::DISCONNECTED)
      p[0].fd = -1;
    const int r = ::poll(p, 2, timeoutMs);
    if (r < 0 && errno == EINTR)
      continue;
    if (p[1].revents & POLLIN) {
      uint64_t v;
      ssize_t n = ::read(line->wakeFd, &v, sizeof v);
      (void)n;
      // Back to the top, because mode or stop may have changed. Input from the device stays in its
      // buffer and is found by the next poll.
      continue;
    }
    std::vector<LineEvent> events;
    bool gone = (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    // A connected line with modem lines comes here in each round, because a lost carrier need not
    // show in the poll result.
    if (r == 0 || (mode == OpenLine::CONNECTED && line->modemLines)) {
      std::lock_guard<std::mutex> lock(m_mutex);
      const auto now = clock().now();
      // Tested before the plain time-out, so a "CONNECT" already received still counts as a
      // connection when the set-up limit has run out as well.
      if (line->mode == OpenLine::DIALING && line->parser.HoldsConnect() &&
          (now >= line->lfDeadline || now >= line->deadline)) {
        // The "CONNECT" line ended by its carriage return alone.
        std::vector<AnswerState> states;
        line->parser.Flush(&states);
        ApplyStates(*line, states, &events);
      } else if (line->mode == OpenLine::DIALING && now >= line->deadline) {
        // No answer within the set-up limit: the dialling is abandoned.
        WriteAll(line->fd, "\r");
        line->parser.EndDial();
        line->mode = OpenLine::DISCONNECTED;
        line->state = LINECALLSTATE_DISCONNECTED;
        line->discMode = LINEDISCONNECTMODE_NOANSWER;
        events.push_back(
            {LINE_CALLSTATE, line->device, line->call, line->state, line->discMode, 0});
      } else if (line->mode == OpenLine::CONNECTED && line->modemLines && !CarrierOn(line->fd)) {
        gone = true;
      }
    }
    if (!gone && (p[0].revents & POLLIN)) {
      // While dialling, one byte at a time: the modem's answers end where the call's data
      // begin, and nothing of the data may be taken here.
      const ssize_t n = ::read(line->fd, buf, mode == OpenLine::DIALING ? 1 : sizeof buf);
      if (n > 0) {
        std::vector<AnswerState> states;
        std::lock_guard<std::mutex> lock(m_mutex);
        // The line feed's deadline is set only when the holding begins; later bytes do not extend
        // it.
        const bool held = line->parser.HoldsConnect();
        line->parser.Feed(buf, static_cast<size_t>(n), &states);
        if (!held && line->parser.HoldsConnect())
          line->lfDeadline = After(kConnectLfMs);
        ApplyStates(*line, states, &events);
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        gone = true;
      }
    }
    if (gone) {
      std::lock_guard<std::mutex> lock(m_mutex);
      line->deviceGone = true;
      if (line->mode == OpenLine::CONNECTED || line->mode == OpenLine::DIALING ||
          line->mode == OpenLine::OFFERED) {
        // The carrier dropped (or the device went during the call).
        const uint32_t discMode = line->mode == OpenLine::CONNECTED ? LINEDISCONNECTMODE_NORMAL
                                                                    : LINEDISCONNECTMODE_UNKNOWN;
        line->parser.EndDial();
        line->state = LINECALLSTATE_DISCONNECTED;
        line->discMode = discMode;
        events.push_back({LINE_CALLSTATE, line->device, line->call, line->state, discMode, 0});
      } else if (line->mode == OpenLine::IDLE) {
        events.push_back({LINE_CLOSE, line->device, line->handle, 0, 0, 0});
      }
      // A hang-up requested meanwhile still has to run, as it answers the Drop request. deviceGone
      // makes it skip the commands.
      if (line->mode != OpenLine::HANGING)
        line->mode = OpenLine::GONE;
    }
    // Sent here, after the locks above are released, because Notify takes m_mutex.
    for (const LineEvent& e : events)
      Notify(e);
  }
}

// Runs on the worker's thread. It reads the call's state under the mutex, talks to the modem
// without it, and locks again to store the outcome. The line stays HANGING until then, which keeps
// MakeCall from using it.
void CModemLines::RunHangUp(OpenLine& line) {
  bool connected, gone;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    connected = line.everConnected;
    // The far end hung up, or the device went: nothing is left to end.
    gone = line.deviceGone || (line.state == LINECALLSTATE_DISCONNECTED &&
                               line.discMode == LINEDISCONNECTMODE_NORMAL && connected);
  }
  bool ended = true;
  // A call that was connected may be in data mode and needs the escape first. Otherwise the modem
  // is still handling commands, and "ATH" alone is enough.
  if (!gone && connected) {
    ended = EndCall(line.fd, line.modemLines, line.guardMs);
  } else if (!gone) {
    WriteAll(line.fd, "\r"); // any character ends a dialling under way
    Drain(line.fd);
    const Answer a =
        WriteAll(line.fd, "ATH\r") ? WaitForAnswer(line.fd, After(kOkWaitMs)) : Answer::None;
    // A call that came up just as it was given up would still stand.
    ended = a == Answer::Ok || a == Answer::NoCarrier;
  }
  if (!ended)
    ZB_TRACE("modem hang-up: the modem did not confirm the end of the call");
  // A device that hung up meanwhile has no line left to report closed.
  gone = gone || DeviceGone(line.fd);
  LineEvent idle;
  int32_t request;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    request = line.dropRequest;
    line.dropRequest = 0;
    line.mode = gone ? OpenLine::GONE : OpenLine::IDLE;
    line.state = LINECALLSTATE_IDLE;
    line.parser.EndDial();
    // Kept in two places: on the line, so that MakeCall refuses it, and by device, so that the
    // next Open tries to end the call before it sends the init string.
    if (!ended) {
      line.callMayStand = true;
      m_callMayStand.insert(line.device);
    }
    idle = {LINE_CALLSTATE,
            line.device,
            line.call,
            LINECALLSTATE_IDLE,
            ended ? 0u : static_cast<uint32_t>(LINEIDLE_CALLMAYSTAND),
            0};
  }
  // The idle state is queued before the answer to Drop, so whoever receives the answer finds the
  // call already reported idle.
  Notify(idle);
  if (request > 0)
    Notify({LINE_REPLY, line.device, 0, static_cast<uint64_t>(request), 0, 0});
}

} // namespace zb::modem
