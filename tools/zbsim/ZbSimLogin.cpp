// The simulated exchange's text-mode login on the serial cable: the dialogue that begins at
// every opening of the device end (DTR rising), and the speed the line is switched to.

#include "tools/zbsim/ZbSim.h"

#include <termios.h>
#include <thread>

void CZbSim::BeginLogin() {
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

int CZbSim::LoginsCompleted() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_logins;
}

int CZbSim::LoginSpeed() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_loginSpeed;
}
