#include "tools/zbsim/ZbSim.h"

#include "link/LinkTypes.h"
#include "sysdata/SysData.h"
#include "sysdata/SysDataFile.h"
#include "sysdata/SysDataOlder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <random>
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
constexpr uint8_t kStatusBadRequest = 2;
constexpr uint8_t kStatusUnknownCommand = 1;
constexpr uint8_t kStatusDamaged = 18;

uint16_t Word(const std::vector<uint8_t>& f, size_t at) {
  return static_cast<uint16_t>(f[at] << 8 | f[at + 1]);
}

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
          size_t len = Word(m_rxBuf, 0);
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

std::vector<uint8_t> CZbSim::Answer(const std::vector<uint8_t>& frame) {
  auto error = [](uint8_t status) { return MakeFrame(0x80, 0, status, {}); };
  unsigned sum = 0;
  for (size_t i = 2; i + 1 < frame.size(); ++i)
    sum += frame[i];
  if (static_cast<uint8_t>(sum) != frame.back())
    return error(kStatusDamaged);
  std::vector<uint8_t> gated;
  if (DialledGate(frame, &gated) || PbxCopyGate(frame, &gated) || RelayGate(frame, &gated))
    return gated;
  uint8_t command = frame[3];
  size_t params = frame.size() - 5; // after address and command, before the checksum
  if (m_flash.InBoot())
    return CSimFlash::BootHandles(command) ? m_flash.Answer(frame) : std::vector<uint8_t>{};
  if (CSimFlash::Handles(command))
    return m_flash.Answer(frame);
  if (CSimClock::Handles(command))
    return m_clock.Answer(frame);
  if (CSimIsdnConfig::Handles(command))
    return m_isdnConfig.Answer(frame);
  if (CSimCountry::Handles(command))
    return m_country.Answer(frame);
  if (CSimLogs::Handles(command))
    return m_logs.Answer(frame);
  if (CSimVoiceMessages::Handles(command))
    return m_voice.Answer(frame);
  switch (command) {
  case 4: {
    std::string v = params >= 1 && frame[4] == 2 ? m_flash.VersionOf(m_flash.Standby()) : m_version;
    v.resize(16, ' ');
    return MakeFrame(kAnswerKind, 4, 0, std::vector<uint8_t>(v.begin(), v.end()));
  }
  case 0:
  case 1:
    return AnswerItems(frame, Served());
  case 14:
    return m_diagnostic.Answer(frame);
  case 21:
    return MakeFrame(kAnswerKind, 21, 0, {});
  case 30: // resets a relayed request that timed out: acknowledged
    return MakeFrame(kAnswerKind, 30, 0, {});
  default:
    return error(kStatusUnknownCommand);
  }
}

std::vector<uint8_t> CZbSim::AnswerItems(const std::vector<uint8_t>& frame, CSysDataImage& image) {
  auto error = [](uint8_t status) { return MakeFrame(0x80, 0, status, {}); };
  uint8_t command = frame[3];
  size_t params = frame.size() - 5;
  if (params < 8)
    return error(kStatusBadRequest);
  int id = Word(frame, 4);
  int first = Word(frame, 6);
  size_t words = Word(frame, 8);
  CSysItemInfo* item = image.GetItem(id);
  if (!item)
    return error(kStatusBadRequest);
  size_t size = static_cast<size_t>(item->m_size);
  size_t bytes = words * 2;
  if (bytes == 0 || bytes % size != 0)
    return error(kStatusBadRequest);
  int elements = static_cast<int>(bytes / size);
  if (command == 1) {
    std::vector<uint8_t> data(bytes);
    if (!ElementsToWire(id, *item, first, elements, data.data()))
      return error(kStatusBadRequest);
    return MakeFrame(kAnswerKind, 1, 0, data);
  }
  if (params != 8 + bytes || !ElementsFromWire(id, *item, first, elements, frame.data() + 12))
    return error(kStatusBadRequest);
  return MakeFrame(kAnswerKind, 0, 0, {});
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
        // Back at the line's first speed; the exchange answers DTR after a moment.
        termios t{};
        if (::tcgetattr(m_master.load(), &t) == 0) {
          ::cfsetspeed(&t, B9600);
          ::tcsetattr(m_master.load(), TCSANOW, &t);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        bool garbage = false;
        {
          std::lock_guard<std::mutex> lock(m_mutex);
          if (m_login.garbageOpenings > 0) {
            --m_login.garbageOpenings;
            garbage = true;
          }
        }
        if (garbage) {
          m_loginStep = LOGIN_OFF;
          WriteLine({0x7F, 0x7E, 0x20});
        } else {
          m_loginStep = LOGIN_FIRST_LINE;
          WriteLine({0x11});
        }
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

void CZbSim::OnLoginBytes(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (m_loginStep == LOGIN_DONE) {
      // Framed requests right behind the login.
      m_rxBuf.insert(m_rxBuf.end(), bytes + i, bytes + count);
      return;
    }
    if (m_loginStep == LOGIN_OFF)
      return;
    if (bytes[i] == '\n')
      continue;
    if (bytes[i] != '\r') {
      m_loginLine.push_back(static_cast<char>(bytes[i]));
      continue;
    }
    std::string line;
    line.swap(m_loginLine);
    LoginLine(line);
  }
}

void CZbSim::WriteText(const std::string& text) {
  WriteLine(std::vector<uint8_t>(text.begin(), text.end()));
}

void CZbSim::LoginLine(const std::string& line) {
  SimLogin login;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    login = m_login;
  }
  static const char kBanner[] = "Welcome to the ZB470\r\nVelmarode business telephone system\r\n";
  static const char kPrompt[] = "Password:\r";
  switch (m_loginStep) {
  case LOGIN_FIRST_LINE:
    if (login.banner && login.oneWrite) {
      WriteText(std::string(kBanner) + kPrompt);
    } else if (login.banner) {
      WriteText(kBanner);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      WriteText(kPrompt);
    } else if (login.oneWrite) {
      WriteText(std::string("ZB470\r\n") + kPrompt);
    } else {
      WriteText(kPrompt);
    }
    m_loginStep = LOGIN_PASSWORD;
    break;
  case LOGIN_PASSWORD:
    if (login.anotherTerminal) {
      WriteText("Another terminal is logged in\r");
      m_loginStep = LOGIN_OFF;
    } else if (line != login.password) {
      WriteText("Password incorrect\r");
      m_loginStep = LOGIN_OFF;
    } else {
      WriteText("EIA-232 speed?\r");
      m_loginStep = LOGIN_TOKEN;
    }
    break;
  case LOGIN_TOKEN: {
    if (login.silentAfterPassword) {
      m_loginStep = LOGIN_OFF;
      break;
    }
    std::string token = login.answerToken.empty() ? line : login.answerToken;
    static const struct {
      const char* token;
      int speed;
      speed_t code;
    } kSpeeds[] = {{"RMT", 115200, B115200},
                   {"RMA", 57600, B57600},
                   {"RMB", 38400, B38400},
                   {"RMC", 19200, B19200}};
    WriteText(token + "\r");
    for (const auto& s : kSpeeds) {
      if (token.find(s.token) == std::string::npos)
        continue;
      // The speed switch on the exchange's side of the line.
      termios t{};
      if (::tcgetattr(m_master.load(), &t) == 0) {
        ::cfsetspeed(&t, s.code);
        ::tcsetattr(m_master.load(), TCSANOW, &t);
      }
      std::lock_guard<std::mutex> lock(m_mutex);
      m_loginSpeed = s.speed;
      ++m_logins;
      break;
    }
    m_loginStep = LOGIN_DONE;
    // The program switches its port by closing and reopening it; that is no DTR toggle.
    m_speedSwitchPending = true;
    break;
  }
  default:
    break;
  }
}

void CZbSim::SetLogin(const SimLogin& login) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_login = login;
}

int CZbSim::DtrRises() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_dtrRises;
}

int CZbSim::LoginsCompleted() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_logins;
}

int CZbSim::LoginSpeed() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_loginSpeed;
}

int CZbSim::Restarts() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_restarts;
}

int CZbSim::LastRestartCode() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lastRestart;
}

void CZbSim::HandleFrame(const std::vector<uint8_t>& frame) {
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (frame[3] == m_errorCommand) {
      m_errorCommand = -1;
      RecordRequestLocked(frame);
      const uint8_t status = m_errorStatus;
      lock.unlock();
      WriteLine(MakeFrame(0x80, 0, status, {}));
      return;
    }
  }
  if (frame.size() >= 6 && frame[3] == 21) {
    // Restart: the exchange on the cable restarts at once and the line drops.
    bool local = frame[2] == 0;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      ++m_restarts;
      m_lastRestart = frame[4];
      if (local)
        RecordRequestLocked(frame);
      if (local && m_flash.InBoot() && frame[4] == kLeaveBoot) {
        // Out of boot mode into the software written, with the system data cleared.
        m_flash.SetBoot(false);
        if (m_seed.size() == m_data->m_dataArea.size())
          m_data->m_dataArea = m_seed;
        SetVersionLocked(m_flash.VersionOf(m_flash.Active()));
        SeedOlder();
      }
    }
    if (local) {
      CloseMaster();
      return;
    }
  }
  if (frame.size() >= 6 && frame[3] == CMD_CHANGE_SYSTEM && frame[2] == 0) {
    // The system change: the named system becomes the active one, the default clear is applied
    // and the exchange restarts: no answer, the line drops.
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      RecordRequestLocked(frame);
      ChangeSystemLocked(frame[4]);
    }
    CloseMaster();
    return;
  }
  if (frame.size() >= 6 && (frame[3] == CMD_CHANGE_SYSTEM || frame[3] == CMD_RESTART) &&
      frame[2] == ADDR_DIRECT) {
    // The exchange of a dialled call restarts the same way, without an answer, and drops the
    // call (behind a modem: "NO CARRIER" and the carrier gone). Before the password it refuses
    // like any other request.
    bool restarts = false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_dialled.enabled && m_dialledAccepted) {
        RecordRequestLocked(frame);
        if (frame[3] == CMD_CHANGE_SYSTEM)
          ChangeSystemLocked(frame[4]);
        m_dialledAccepted = false;
        restarts = true;
      }
    }
    if (restarts) {
      if (ModemCallEnds())
        CloseMaster();
      return;
    }
  }
  std::vector<uint8_t> reply;
  PendingFault fault{SIM_FAULT_NONE, 0, {}};
  int delay;
  std::vector<uint8_t> held;
  int heldPause = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    held.swap(m_held);
    heldPause = m_heldPause;
  }
  if (!held.empty()) {
    // A reply held back comes late: after the request that followed it.
    WriteLine(held);
    std::this_thread::sleep_for(std::chrono::milliseconds(heldPause));
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    RecordRequestLocked(frame);
    if (frame[3] == m_silentCommand && --m_silentCountdown == 0) {
      m_silent = true;
      m_silentCommand = -1;
    }
    reply = Answer(frame);
    if (reply.empty())
      return; // a request that gets no answer
    ++m_replies;
    auto it = m_faults.find(m_replies);
    if (it != m_faults.end()) {
      fault = it->second;
      m_faults.erase(it);
    }
    auto byCommand = m_commandFaults.find({frame[3], ++m_commandReplies[frame[3]]});
    if (byCommand != m_commandFaults.end()) {
      fault = byCommand->second;
      m_commandFaults.erase(byCommand);
    }
    if (m_silent)
      fault.fault = SIM_FAULT_SILENCE;
    delay = m_delayMs;
  }
  if (delay > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  switch (fault.fault) {
  case SIM_FAULT_SILENCE:
    return;
  case SIM_FAULT_DROP_LINE:
    ModemCallEnds(); // a modem says so before its carrier goes
    CloseMaster();
    return;
  case SIM_FAULT_DELAY:
    std::this_thread::sleep_for(std::chrono::milliseconds(fault.param));
    break;
  case SIM_FAULT_GARBAGE:
    reply.insert(reply.begin(), fault.bytes.begin(), fault.bytes.end());
    break;
  case SIM_FAULT_BAD_CHECKSUM:
    reply.back() = static_cast<uint8_t>(reply.back() + 1);
    break;
  case SIM_FAULT_NOTICE_BEFORE: {
    auto notice = MakeFrame(0x80, 1, static_cast<uint8_t>(fault.param), {});
    reply.insert(reply.begin(), notice.begin(), notice.end());
    break;
  }
  case SIM_FAULT_NOTICE_AFTER: {
    auto notice = MakeFrame(0x80, 1, static_cast<uint8_t>(fault.param), {});
    reply.insert(reply.end(), notice.begin(), notice.end());
    break;
  }
  case SIM_FAULT_ERROR_ANSWER:
    reply = MakeFrame(0x80, 0, static_cast<uint8_t>(fault.param), {});
    break;
  case SIM_FAULT_REFUSE:
    // (the copy's answer comes after its progress frames: the refusal takes their place)
    reply = reply.size() == Word(reply, 0) + 2u
                ? MakeFrame(reply[2], reply[3], static_cast<uint8_t>(fault.param), {})
                : MakeFrame(kAnswerKind, frame[3], static_cast<uint8_t>(fault.param), {});
    break;
  case SIM_FAULT_ECHO_ADDRESS:
    if (reply.size() >= 10) {
      std::vector<uint8_t> data(reply.begin() + 5, reply.end() - 1);
      for (int i = 0; i < 4; ++i)
        data[static_cast<size_t>(i)] =
            static_cast<uint8_t>(static_cast<uint32_t>(fault.param) >> (24 - 8 * i));
      reply = MakeFrame(reply[2], reply[3], reply[4], data);
    }
    break;
  case SIM_FAULT_WRONG_COMMAND: {
    std::vector<uint8_t> data(reply.begin() + 5, reply.end() - 1);
    reply = MakeFrame(reply[2], static_cast<uint8_t>(reply[3] + 1), reply[4], data);
    break;
  }
  case SIM_FAULT_WRONG_DATA:
    if (reply.size() > 6) {
      std::vector<uint8_t> data(reply.begin() + 5, reply.end() - 1);
      data.back() = static_cast<uint8_t>(data.back() + fault.param);
      reply = MakeFrame(reply[2], reply[3], reply[4], data);
    }
    break;
  case SIM_FAULT_WRONG_LENGTH: {
    std::vector<uint8_t> data(reply.begin() + 5, reply.end() - 1);
    data.push_back(0);
    data.push_back(0);
    reply = MakeFrame(reply[2], reply[3], reply[4], data);
    break;
  }
  case SIM_FAULT_SPLIT: {
    size_t pieces = static_cast<size_t>(std::max(fault.param, 2));
    size_t step = (reply.size() + pieces - 1) / pieces;
    for (size_t at = 0; at < reply.size(); at += step) {
      if (at)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      WriteLine(std::vector<uint8_t>(reply.begin() + static_cast<long>(at),
                                     reply.begin() +
                                         static_cast<long>(std::min(at + step, reply.size()))));
    }
    return;
  }
  case SIM_FAULT_PROGRESS_BEFORE:
    WriteLine(MakeFrame(
        0x40, 0, 0,
        {static_cast<uint8_t>(fault.param >> 8), static_cast<uint8_t>(fault.param), 0, 100}));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    break;
  case SIM_FAULT_LATE:
  case SIM_FAULT_DUPLICATE_LATE: {
    if (fault.fault == SIM_FAULT_DUPLICATE_LATE)
      WriteLine(reply);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held = reply;
    m_heldPause = fault.param;
    return;
  }
  case SIM_FAULT_DUPLICATE:
    WriteLine(reply);
    std::this_thread::sleep_for(std::chrono::milliseconds(fault.param));
    break;
  case SIM_FAULT_DROP_AFTER:
    WriteLine(reply);
    std::this_thread::sleep_for(std::chrono::milliseconds(fault.param));
    CloseMaster();
    return;
  default:
    break;
  }
  WriteLine(reply);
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

CSysDataImage& CZbSim::Served() {
  return m_older ? static_cast<CSysDataImage&>(*m_older) : *m_data;
}

const CSysDataImage& CZbSim::Served() const {
  return m_older ? static_cast<const CSysDataImage&>(*m_older) : *m_data;
}

std::vector<uint8_t>& CZbSim::ServedStorage() {
  return m_older ? m_older->m_storage : m_data->m_dataArea;
}

void CZbSim::SeedOlder() {
  if (!m_older)
    return;
  for (int id : m_older->ItemIds())
    m_older->ConvertItemFrom(m_data.get(), id, m_older->GetItem(id));
}

void CZbSim::FillZero() {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::fill(m_data->m_dataArea.begin(), m_data->m_dataArea.end(), 0);
  if (m_older)
    std::fill(m_older->m_storage.begin(), m_older->m_storage.end(), 0);
  m_seed = m_data->m_dataArea;
}

void CZbSim::ChangeSystemLocked(uint8_t change) {
  int system = change & 0x0F;
  int clear = change >> 4;
  if (system == 1 || system == 2)
    m_flash.SetActive(system);
  if (clear == 1 || clear == 2) {
    std::vector<std::pair<int, std::vector<uint8_t>>> kept;
    if (clear == 2)
      for (int id : kIsdnItems)
        if (CSysItemInfo* item = m_data->GetItem(id))
          kept.push_back({id, std::vector<uint8_t>(item->m_data, item->m_data + item->Bytes())});
    if (m_seed.size() == m_data->m_dataArea.size())
      m_data->m_dataArea = m_seed;
    else
      std::fill(m_data->m_dataArea.begin(), m_data->m_dataArea.end(), 0);
    for (const auto& [id, bytes] : kept)
      std::copy(bytes.begin(), bytes.end(), m_data->GetItem(id)->m_data);
  }
  ++m_systemChanges;
  m_lastSystemChange = change;
  SetVersionLocked(m_flash.VersionOf(m_flash.Active()));
  SeedOlder();
}

void CZbSim::SetBootMode(bool on) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_flash.SetBoot(on);
}

bool CZbSim::InBootMode() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_flash.InBoot();
}

int CZbSim::SystemChanges() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_systemChanges;
}

int CZbSim::LastSystemChange() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lastSystemChange;
}

void CZbSim::SetSystemVersion(int n, const std::string& version) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_flash.SetVersionOf(n, version);
  if (n == m_flash.Active())
    SetVersionLocked(version);
}

std::vector<uint8_t> CZbSim::DataMemory() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return const_cast<CSimFlash&>(m_flash).DataMemory();
}

void CZbSim::SetDataMemory(uint32_t address, const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto& memory = m_flash.DataMemory();
  if (address < CSimFlash::kDataBase)
    return;
  size_t at = address - CSimFlash::kDataBase;
  for (size_t i = 0; i < bytes.size() && at + i < memory.size(); ++i)
    memory[at + i] = bytes[i];
}

int CZbSim::FixSectorErases() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_flash.FixSectorErases();
}

void CZbSim::FillItemsRandom(CSysDataImage& image, uint32_t seed) {
  // The items' bytes only: the pad bytes before 32-bit items stay zero, as in any image.
  std::mt19937 gen(seed);
  for (int id : image.ItemIds()) {
    CSysItemInfo* item = image.GetItem(id);
    for (size_t i = 0; i < item->Bytes(); ++i)
      item->m_data[i] = static_cast<uint8_t>(gen());
  }
}

void CZbSim::FillRandom(uint32_t seed) {
  std::lock_guard<std::mutex> lock(m_mutex);
  FillItemsRandom(Served(), seed);
  m_seed = m_data->m_dataArea;
}

int CZbSim::LoadRawDump(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return errno ? errno : ENOENT;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<uint8_t>& storage = ServedStorage();
  if (bytes.size() != storage.size())
    return EINVAL;
  std::copy(bytes.begin(), bytes.end(), storage.begin());
  return 0;
}

int CZbSim::LoadDma(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  CSysDataFile file(m_data.get());
  if (file.Load(path) != 1)
    return file.m_fileError != 0 ? file.m_fileError : -1;
  SeedOlder();
  m_seed = m_data->m_dataArea;
  return 0;
}

std::vector<uint8_t> CZbSim::Image() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_older ? m_older->m_storage : m_data->m_dataArea;
}

void CZbSim::SetImage(const std::vector<uint8_t>& image) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<uint8_t>& storage = ServedStorage();
  if (image.size() == storage.size())
    std::copy(image.begin(), image.end(), storage.begin());
}

std::vector<uint8_t> CZbSim::ItemBytes(int id) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const CSysItemInfo* item = Served().GetItem(id);
  if (!item)
    return {};
  return std::vector<uint8_t>(item->m_data, item->m_data + item->Bytes());
}

void CZbSim::SetItemBytes(int id, const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  CSysItemInfo* item = Served().GetItem(id);
  if (!item)
    return;
  std::copy(bytes.begin(), bytes.begin() + static_cast<long>(std::min(bytes.size(), item->Bytes())),
            item->m_data);
}

void CZbSim::SetVersion(const std::string& version) {
  std::lock_guard<std::mutex> lock(m_mutex);
  SetVersionLocked(version);
}

void CZbSim::SetVersionLocked(const std::string& version) {
  m_version = version;
  m_flash.SetVersionOf(m_flash.Active(), version);
  // Software below 1.0 keeps its data in an older layout: the image in the new layout is
  // converted into it, and from then on the simulator serves that.
  OlderLayout layout{};
  if (OlderLayoutOfVersion(version, &layout)) {
    if (!m_older || m_older->Layout() != layout) {
      m_older = MakeOlderImage(layout);
      SeedOlder();
    }
    m_older->m_strVersion = version;
  } else {
    m_older.reset();
  }
}

void CZbSim::SetSilent(bool silent) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_silent = silent;
}

void CZbSim::SetSilentFrom(uint8_t command, int nth) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_silentCommand = command;
  m_silentCountdown = std::max(nth, 1);
}

void CZbSim::SetErrorAnswerTo(uint8_t command, uint8_t status) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_errorCommand = command;
  m_errorStatus = status;
}

void CZbSim::SetReplyDelay(int ms) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_delayMs = ms;
}

void CZbSim::SetLineRate(int bitsPerSecond) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_rate = bitsPerSecond;
}

void CZbSim::SetFault(int nth, SimFault fault, int param, std::vector<uint8_t> bytes) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_faults[m_replies + nth] = PendingFault{fault, param, std::move(bytes)};
}

void CZbSim::SetCommandFault(uint8_t command, int nth, SimFault fault, int param) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_commandFaults[{command, m_commandReplies[command] + nth}] = PendingFault{fault, param, {}};
}

void CZbSim::ClearFaults() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_faults.clear();
  m_commandFaults.clear();
  m_held.clear();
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
