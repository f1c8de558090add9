#include "tools/zbsim/ZbSim.h"

#include "link/LinkTypes.h"
#include "sysdata/ByteOrder.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataOlder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t kAnswerKind = 0x01;
// Error codes the simulator answers with.
constexpr uint8_t kStatusUnknownCommand = 1;
constexpr uint8_t kStatusDamaged = 18;

// The commands the exchange answers itself (the other units are in their own files): item read
// and write on the image served, the software version, and two that it only acknowledges (a
// restart request without its code, and the reset of a relayed request that timed out).
constexpr uint8_t kItemCommands[] = {CMD_WRITE_ITEM, CMD_READ_ITEM};
constexpr uint8_t kVersionCommands[] = {CMD_READ_VERSION};
constexpr uint8_t kAcknowledgedCommands[] = {CMD_RESTART, CMD_RELAYED_STEP_RESET};

// How late the simulator may be with an answer through its own waking and the building of the
// answer; an answer later than this (a reply delay, a fault's pause) starts when it is written.
constexpr auto kOwnLateness = std::chrono::milliseconds(2);

Clock::duration LineTime(size_t bytes, int rate) {
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::nanoseconds(static_cast<int64_t>(bytes) * 10 * 1000000000LL / rate));
}

} // namespace

CZbSim::CZbSim() : m_data(std::make_unique<CSysData>()) {
  m_flash.SetVersionOf(m_flash.Active(), m_version);
  m_seed = m_data->m_dataArea;
}

CZbSim::~CZbSim() {
  Stop();
}

int CZbSim::Start() {
  int m = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (m < 0)
    return errno;
  if (::grantpt(m) != 0 || ::unlockpt(m) != 0) {
    int e = errno;
    ::close(m);
    return e;
  }
  char name[128];
  if (::ptsname_r(m, name, sizeof name) != 0) {
    int e = errno;
    ::close(m);
    return e;
  }
  // Raw from the start: no echo, no line editing, all 8 bits.
  termios t{};
  if (::tcgetattr(m, &t) == 0) {
    ::cfmakeraw(&t);
    ::tcsetattr(m, TCSANOW, &t);
  }
  ::fcntl(m, F_SETFL, ::fcntl(m, F_GETFL) | O_NONBLOCK);
  m_devicePath = name;
  m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Openings and closings of the device end stand for DTR rising and dropping.
  m_notifyFd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (m_notifyFd >= 0 && ::inotify_add_watch(m_notifyFd, name, IN_OPEN | IN_CLOSE) < 0) {
    ::close(m_notifyFd);
    m_notifyFd = -1;
  }
  m_opens = 0;
  m_stopRequested = false;
  m_dropRequested = false;
  m_handled = 0;
  m_written = 0;
  m_master = m;
  m_thread = std::thread([this] {
    // Paced lines wake for every piece of 16 bytes: the default timer slack (50 us) would make
    // each wake late by that much.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    Run();
  });
  return 0;
}

void CZbSim::Stop() {
  if (m_thread.joinable()) {
    m_stopRequested = true;
    uint64_t one = 1;
    ssize_t w = ::write(m_wakeFd, &one, sizeof one);
    (void)w;
    m_thread.join();
  }
  CloseMaster();
  if (m_wakeFd >= 0) {
    ::close(m_wakeFd);
    m_wakeFd = -1;
  }
  if (m_notifyFd >= 0) {
    ::close(m_notifyFd);
    m_notifyFd = -1;
  }
}

void CZbSim::CloseMaster() {
  std::lock_guard<std::mutex> lock(m_writeMutex);
  int m = m_master.exchange(-1);
  if (m >= 0)
    ::close(m);
  m_dtr = false;
}

void CZbSim::DropLine() {
  if (!m_thread.joinable()) {
    CloseMaster();
    return;
  }
  m_dropRequested = true;
  uint64_t one = 1;
  ssize_t w = ::write(m_wakeFd, &one, sizeof one);
  (void)w;
}

void CZbSim::Run() {
  uint8_t buf[4096];
  for (;;) {
    if (m_stopRequested)
      return;
    if (m_dropRequested) {
      CloseMaster();
      return;
    }
    int m = m_master.load();
    if (m < 0)
      return;
    pollfd p[3] = {{m, POLLIN, 0}, {m_wakeFd, POLLIN, 0}, {m_notifyFd, POLLIN, 0}};
    int r = ::poll(p, m_notifyFd >= 0 ? 3 : 2, ModemEscapeTimeout());
    if (r < 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    // DTR changes first: bytes read after an opening belong to the new dialogue.
    if (m_notifyFd >= 0 && (p[2].revents & POLLIN)) {
      OnDtrEvents();
      continue;
    }
    if (p[1].revents & POLLIN) {
      uint64_t v;
      ssize_t n = ::read(m_wakeFd, &v, sizeof v);
      (void)n;
      continue;
    }
    if (p[0].revents & POLLIN) {
      ssize_t n = ::read(m, buf, sizeof buf);
      if (n > 0) {
        // Counted once whatever the bytes brought is done, on every way out of this block.
        struct Handled {
          std::atomic<uint64_t>& total;
          uint64_t n;
          ~Handled() { total += n; }
        } handled{m_handled, static_cast<uint64_t>(n)};
        m_dtr = true;
        {
          std::lock_guard<std::mutex> lock(m_mutex);
          m_rx += static_cast<uint64_t>(n);
        }
        std::vector<uint8_t> data;
        if (OnModemBytes(buf, static_cast<size_t>(n), &data))
          continue;
        const uint8_t* bytes = data.data(); // what goes on to the exchange
        n = static_cast<ssize_t>(data.size());
        if (m_rxBuf.empty()) {
          m_rxStart = Clock::now();
          std::lock_guard<std::mutex> lock(m_writeMutex);
          if (m_lineFree > m_timesFrom && m_rxStart > m_lineFree) {
            m_paced.lineIdleSeconds +=
                std::chrono::duration<double>(m_rxStart - m_lineFree).count();
            ++m_paced.requests;
          }
        }
        m_rxBuf.insert(m_rxBuf.end(), bytes, bytes + n);
        if (m_loginStep != LOGIN_OFF && m_loginStep != LOGIN_DONE) {
          m_rxBuf.erase(m_rxBuf.end() - n, m_rxBuf.end());
          OnLoginBytes(bytes, static_cast<size_t>(n));
        } else if (m_login.enabled && m_loginStep == LOGIN_OFF && !InBootMode()) {
          m_rxBuf.clear(); // not logged in: nothing framed is answered
        }
        // Frames one after another; bytes that cannot begin a request (a length beyond 1023,
        // XON/XOFF of the port's flow control, noise) are passed over.
        while (m_rxBuf.size() >= 2) {
          size_t len = zb::GetBe16(m_rxBuf.data());
          if (m_rxBuf[0] > 0x03 || len < 3) {
            m_rxBuf.erase(m_rxBuf.begin());
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_noise;
            continue;
          }
          if (m_rxBuf.size() < len + 2)
            break;
          std::vector<uint8_t> frame(m_rxBuf.begin(), m_rxBuf.begin() + static_cast<long>(len + 2));
          m_rxBuf.erase(m_rxBuf.begin(), m_rxBuf.begin() + static_cast<long>(len + 2));
          int rate;
          {
            std::lock_guard<std::mutex> lock(m_mutex);
            rate = m_rate;
          }
          if (rate > 0) {
            // The request has taken its time on the line.
            Clock::time_point arrived;
            {
              std::lock_guard<std::mutex> lock(m_writeMutex);
              arrived = std::max(m_lineFree, m_rxStart) + LineTime(frame.size(), rate);
              m_lineFree = arrived;
              m_answerFrom = arrived;
            }
            std::this_thread::sleep_until(arrived);
          }
          m_rxStart = Clock::now();
          HandleFrame(frame);
          {
            std::lock_guard<std::mutex> lock(m_writeMutex);
            m_answerFrom = {};
          }
          if (m_master.load() < 0)
            return;
        }
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EINTR))
        continue;
    }
    if (p[0].revents & (POLLHUP | POLLERR)) {
      // No program has the device end open: DTR is low. Look again shortly.
      m_dtr = false;
      m_rxBuf.clear();
      pollfd w{m_wakeFd, POLLIN, 0};
      ::poll(&w, 1, 10);
    }
  }
}

std::vector<uint8_t> CZbSim::MakeFrame(uint8_t kind, uint8_t command, uint8_t status,
                                       const std::vector<uint8_t>& data) {
  std::vector<uint8_t> f;
  size_t len = data.size() + 4;
  f.push_back(static_cast<uint8_t>(len >> 8));
  f.push_back(static_cast<uint8_t>(len));
  f.push_back(kind);
  f.push_back(command);
  f.push_back(status);
  f.insert(f.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (size_t i = 2; i < f.size(); ++i)
    sum += f[i];
  f.push_back(static_cast<uint8_t>(sum));
  return f;
}

std::span<const CZbSim::Unit> CZbSim::Units() {
  using Frame = const std::vector<uint8_t>&;
  static const Unit kUnits[] = {
      {"items", kItemCommands, [](CZbSim& s, Frame f) { return s.AnswerItems(f, s.Served()); }},
      {"version", kVersionCommands, [](CZbSim& s, Frame f) { return s.AnswerVersion(f); }},
      {"acknowledged", kAcknowledgedCommands,
       [](CZbSim&, Frame f) { return MakeFrame(kAnswerKind, f[3], 0, {}); }},
      {"flash", CSimFlash::kCommands, [](CZbSim& s, Frame f) { return s.m_flash.Answer(f); }},
      {"clock", CSimClock::kCommands, [](CZbSim& s, Frame f) { return s.m_clock.Answer(f); }},
      {"isdn configuration", CSimIsdnConfig::kCommands,
       [](CZbSim& s, Frame f) { return s.m_isdnConfig.Answer(f); }},
      {"country", CSimCountry::kCommands, [](CZbSim& s, Frame f) { return s.m_country.Answer(f); }},
      {"logs", CSimLogs::kCommands, [](CZbSim& s, Frame f) { return s.m_logs.Answer(f); }},
      {"voice messages", CSimVoiceMessages::kCommands,
       [](CZbSim& s, Frame f) { return s.m_voice.Answer(f); }},
      {"diagnostic", CSimDiagnostic::kCommands,
       [](CZbSim& s, Frame f) { return s.m_diagnostic.Answer(f); }},
  };
  return kUnits;
}

const CZbSim::Unit* CZbSim::UnitServing(uint8_t command) {
  for (const Unit& unit : Units())
    if (std::find(unit.commands.begin(), unit.commands.end(), command) != unit.commands.end())
      return &unit;
  return nullptr;
}

std::vector<uint8_t> CZbSim::Answer(const std::vector<uint8_t>& frame) {
  unsigned sum = 0;
  for (size_t i = 2; i + 1 < frame.size(); ++i)
    sum += frame[i];
  if (static_cast<uint8_t>(sum) != frame.back())
    return MakeFrame(0x80, 0, kStatusDamaged, {});
  std::vector<uint8_t> gated;
  if (DialledGate(frame, &gated) || PbxCopyGate(frame, &gated) || RelayGate(frame, &gated))
    return gated;
  const uint8_t command = frame[3];
  if (m_flash.InBoot())
    return CSimFlash::BootHandles(command) ? m_flash.Answer(frame) : std::vector<uint8_t>{};
  const Unit* unit = UnitServing(command);
  return unit ? unit->answer(*this, frame) : MakeFrame(0x80, 0, kStatusUnknownCommand, {});
}

std::vector<uint8_t> CZbSim::AnswerVersion(const std::vector<uint8_t>& frame) {
  // (u8 2: the standby system's)
  std::string v =
      frame.size() >= 6 && frame[4] == 2 ? m_flash.VersionOf(m_flash.Standby()) : m_version;
  v.resize(16, ' ');
  return MakeFrame(kAnswerKind, CMD_READ_VERSION, 0, std::vector<uint8_t>(v.begin(), v.end()));
}

void CZbSim::OnDtrEvents() {
  alignas(inotify_event) char buf[4096];
  for (;;) {
    ssize_t n = ::read(m_notifyFd, buf, sizeof buf);
    if (n <= 0)
      return;
    for (char* at = buf; at < buf + n;) {
      auto* e = reinterpret_cast<inotify_event*>(at);
      at += sizeof(inotify_event) + e->len;
      if (e->mask & IN_OPEN) {
        if (m_opens++ != 0)
          continue;
        if (m_speedSwitchPending) {
          // The program reopens its port at the agreed speed: the line stays logged in.
          m_speedSwitchPending = false;
          continue;
        }
        SimLogin login;
        {
          std::lock_guard<std::mutex> lock(m_mutex);
          ++m_dtrRises;
          login = m_login;
        }
        m_rxBuf.clear();
        m_loginLine.clear();
        m_speedSwitchPending = false;
        {
          std::lock_guard<std::mutex> lock(m_mutex);
          if (!(m_modem.enabled && m_modem.dtrIgnored && m_modemCall)) {
            m_dialledAccepted = false; // a new call
            m_modemData = false;       // a modem wakes in command mode
            m_modemCall = false;
            m_modemPartial.clear();
            m_escapePending = false;
            m_escapePluses = 0;
          }
          m_modemLine.clear();
        }
        if (!login.enabled || InBootMode())
          continue;
        BeginLogin();
      } else if (e->mask & IN_CLOSE) {
        if (m_opens > 0 && --m_opens == 0 && !m_speedSwitchPending) {
          {
            // DTR dropping hangs the modem up, unless it ignores DTR (&D0): then the call and
            // its data mode stay.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_modem.enabled && !m_modem.dtrIgnored)
              ModemHangUpLocked();
            if (m_modem.enabled)
              m_modemLine.clear();
          }
          m_loginStep = LOGIN_OFF;
          m_rxBuf.clear();
          m_loginLine.clear();
        }
      }
    }
  }
}

void CZbSim::WriteText(const std::string& text) {
  WriteLine(std::vector<uint8_t>(text.begin(), text.end()));
}

int CZbSim::DtrRises() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_dtrRises;
}

void CZbSim::HandleFrame(const std::vector<uint8_t>& frame) {
  if (ErrorAnswerGate(frame) || RestartGate(frame))
    return;
  WriteHeldReply();
  std::vector<uint8_t> reply;
  PendingFault fault;
  int delay;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    RecordRequestLocked(frame);
    CountTowardsSilenceLocked(frame[3]);
    reply = Answer(frame);
    if (reply.empty())
      return; // a request that gets no answer
    fault = TakeFaultLocked(frame[3]);
    delay = m_delayMs;
  }
  if (delay > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  WriteFaulted(frame, std::move(reply), fault);
}

void CZbSim::WriteLine(const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(m_writeMutex);
  int rate;
  {
    std::lock_guard<std::mutex> l(m_mutex);
    rate = m_rate;
    m_tx += bytes.size();
  }
  if (rate <= 0) {
    WritePaced(bytes.data(), bytes.size());
    std::lock_guard<std::mutex> l(m_mutex);
    m_lastWrite = Clock::now();
    return;
  }
  // Paced: small pieces, each written when the line would have carried it. The answer to a
  // request follows it on the line from the moment the request was through: the simulator's own
  // lateness in waking and answering is no time on the line.
  const size_t piece = 16;
  const auto now = Clock::now();
  auto t = std::max(m_lineFree, now);
  if (m_answerFrom != Clock::time_point{} && now - m_answerFrom <= kOwnLateness)
    t = std::max(m_lineFree, m_answerFrom);
  m_answerFrom = {};
  for (size_t at = 0; at < bytes.size(); at += piece) {
    size_t n = std::min(piece, bytes.size() - at);
    t += LineTime(n, rate);
    std::this_thread::sleep_until(t);
    WritePaced(bytes.data() + at, n);
  }
  m_paced.lateSeconds += std::chrono::duration<double>(Clock::now() - t).count();
  m_lineFree = t;
  std::lock_guard<std::mutex> l(m_mutex);
  m_lastWrite = Clock::now();
}

void CZbSim::WritePaced(const uint8_t* bytes, size_t count) {
  // Called with the write lock held.
  size_t done = 0;
  while (done < count) {
    int m = m_master.load();
    if (m < 0 || m_stopRequested)
      return;
    ssize_t n = ::write(m, bytes + done, count - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      m_written += static_cast<uint64_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR)
      return;
    pollfd p[2] = {{m, POLLOUT, 0}, {m_wakeFd, POLLIN, 0}};
    ::poll(p, 2, 100);
  }
}

void CZbSim::SetLineRate(int bitsPerSecond) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_rate = bitsPerSecond;
}

CZbSim::LineTotals CZbSim::Totals() const {
  return LineTotals{m_handled.load(), m_written.load()};
}

void CZbSim::SendErrorNotice(uint8_t status) {
  WriteLine(MakeFrame(0x80, 1, status, {}));
}

void CZbSim::SendProgress(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> rest(data.size() > 1 ? data.begin() + 1 : data.end(), data.end());
  WriteLine(MakeFrame(0x40, 0, data.empty() ? 0 : data[0], rest));
}

void CZbSim::SendRaw(const std::vector<uint8_t>& bytes) {
  WriteLine(bytes);
}

std::vector<std::vector<uint8_t>> CZbSim::Requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

void CZbSim::RecordRequestLocked(const std::vector<uint8_t>& frame) {
  m_requests.push_back(frame);
  m_requestTimes.push_back({Clock::now(), m_lastWrite});
}

std::vector<CZbSim::RequestTime> CZbSim::RequestTimes() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requestTimes;
}

size_t CZbSim::RequestCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests.size();
}

void CZbSim::ClearRequests() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
    m_requestTimes.clear();
    m_rx = m_tx = 0;
  }
  std::lock_guard<std::mutex> lock(m_writeMutex);
  m_paced = {};
  m_timesFrom = Clock::now();
}

CZbSim::PacedTimes CZbSim::PacedLineTimes() const {
  std::lock_guard<std::mutex> lock(m_writeMutex);
  return m_paced;
}

uint64_t CZbSim::BytesReceived() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_rx;
}

uint64_t CZbSim::BytesSent() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_tx;
}
