// The modem layer against the simulated exchange's modem front over a pseudo-terminal: the
// modem's answers as call states, a "CONNECT" line in pieces, the dialling in parts, the set-up
// limit, the hang-up by the escape and by closing the device, a call the modem does not end, the
// far end hanging up, a line another program holds, the init string of the line's configuration
// and the settings an init string may hold; and the translation of numbers from a few
// locations. Every test leaves the dialling locations as it found them.

#include "platform/modem/ModemLines.h"
#include "platform/core/Clock.h"
#include "platform/core/LineLock.h"
#include "platform/core/Profile.h"
#include "platform/modem/Dialing.h"
#include "platform/modem/ModemAnswer.h"
#include "tests/support/KeptProfileSection.h"
#include "tests/support/SimModemLine.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <poll.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace zb::modem;

namespace {

class ModemLinesTest : public ::testing::Test {
protected:
  void SetUp() override {
    zb::setClock(&m_clock);
    ASSERT_EQ(lines.Initialize({}, &count), 0);
    ASSERT_EQ(count, 1u);
  }
  void TearDown() override {
    lines.Shutdown();
    zb::setClock(nullptr);
  }
  // Dials and waits for the call to come up; the call's handle.
  uint32_t Connect(uint32_t line, const std::string& number = "1") {
    uint32_t call = 0;
    EXPECT_GT(lines.MakeCall(line, number, false, &call), 0);
    auto seen = StatesUntil({LINECALLSTATE_CONNECTED, LINECALLSTATE_DISCONNECTED});
    EXPECT_TRUE(!seen.empty() && seen.back().p1 == LINECALLSTATE_CONNECTED);
    return call;
  }
  // The init string of the next opening.
  void NextInit(const std::string& init) {
    DevConfig config;
    ASSERT_EQ(lines.GetDevConfig(0, &config), 0);
    config.init = init;
    ASSERT_EQ(lines.SetDevConfig(0, config), 0);
  }
  // The next event, waiting for it (a generous bound against a hang, not a timing).
  bool Next(LineEvent* e) {
    for (int i = 0; i < 100; ++i) {
      if (lines.TakeEvent(e))
        return true;
      lines.WaitEvent(100);
    }
    return false;
  }
  // Events until a call state in stop (or a missing event); the call states seen. A reply met
  // on the way is kept in m_replies: a fast call's states may come before the reply to its request.
  std::vector<LineEvent> StatesUntil(std::initializer_list<uint32_t> stop) {
    std::vector<LineEvent> seen;
    LineEvent e;
    while (Next(&e)) {
      if (e.message == LINE_REPLY)
        m_replies.push_back(e);
      if (e.message != LINE_CALLSTATE)
        continue;
      seen.push_back(e);
      for (uint32_t s : stop)
        if (e.p1 == s)
          return seen;
    }
    ADD_FAILURE() << "no call state of the awaited ones came";
    return seen;
  }
  // Whether the reply to request came, met already or waited for now.
  bool ReplyCame(int32_t request) {
    for (LineEvent e;;) {
      for (const LineEvent& r : m_replies)
        if (r.p1 == static_cast<uint64_t>(request))
          return true;
      if (!Next(&e))
        return false;
      if (e.message == LINE_REPLY)
        m_replies.push_back(e);
    }
  }
  uint32_t OpenLine() {
    uint32_t h = 0;
    EXPECT_EQ(lines.Open(0, &h), 0);
    return h;
  }

  zbtest::KeptProfileSection m_locations{"Dialing Locations"};
  // Five times real time: the modem's own waits (3 s for an OK) stay longer than a loaded machine
  // (or a sanitizer) needs to pass the simulated modem's answer on.
  zb::ScaledClock m_clock{5};
  std::vector<LineEvent> m_replies;
  zbtest::SimModemLine modem;
  CModemLines lines;
  uint32_t count = 0;
};

struct AnswerCase {
  const char* name;
  SimModemOutcome outcome;
  uint32_t state;
  uint32_t mode;
};

const AnswerCase kAnswers[] = {
    {"Connect", SIM_MODEM_CONNECT, LINECALLSTATE_CONNECTED, 0},
    {"RingingThenConnect", SIM_MODEM_RINGING_CONNECT, LINECALLSTATE_CONNECTED, 0},
    {"Busy", SIM_MODEM_BUSY, LINECALLSTATE_BUSY, 0},
    {"NoDialtone", SIM_MODEM_NO_DIALTONE, LINECALLSTATE_DISCONNECTED,
     LINEDISCONNECTMODE_NODIALTONE},
    {"NoAnswer", SIM_MODEM_NO_ANSWER, LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NOANSWER},
    {"NoCarrier", SIM_MODEM_NO_CARRIER, LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NOANSWER},
    {"Error", SIM_MODEM_ERROR, LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_BADADDRESS},
};

TEST_F(ModemLinesTest, AnswersBecomeCallStates) {
  for (const AnswerCase& c : kAnswers) {
    SCOPED_TRACE(c.name);
    modem.SetOutcome("5551234", c.outcome);
    const uint32_t line = OpenLine();
    uint32_t call = 0;
    const int32_t request = lines.MakeCall(line, "555-1234", false, &call);
    ASSERT_GT(request, 0);
    auto seen =
        StatesUntil({LINECALLSTATE_CONNECTED, LINECALLSTATE_BUSY, LINECALLSTATE_DISCONNECTED});
    ASSERT_FALSE(seen.empty());
    // The request's reply, before or among the call's states.
    EXPECT_TRUE(ReplyCame(request));
    EXPECT_EQ(seen.back().p1, c.state);
    EXPECT_EQ(seen.back().p2, c.mode);
    EXPECT_EQ(seen.back().handle, call);
    if (c.outcome == SIM_MODEM_RINGING_CONNECT) {
      bool ringback = false;
      for (const LineEvent& e : seen)
        ringback |= e.p1 == LINECALLSTATE_RINGBACK;
      EXPECT_TRUE(ringback);
    }
    const int32_t drop = lines.Drop(call);
    ASSERT_GT(drop, 0);
    StatesUntil({LINECALLSTATE_IDLE});
    EXPECT_TRUE(ReplyCame(drop)) << "the drop was answered; nothing of it is left for the next";
    EXPECT_EQ(lines.DeallocateCall(call), 0);
    EXPECT_EQ(lines.Close(line), 0);
  }
  const auto commands = modem.sim.ModemCommands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), std::string("ATDT5551234")),
            static_cast<long>(std::size(kAnswers)));
}

TEST_F(ModemLinesTest, UntranslatableNumbersSendNothing) {
  const uint32_t line = OpenLine();
  for (const char* number : {"123\rATZ", "1;ATH", "12\n3", "12T3", "", "+++"}) {
    SCOPED_TRACE(number);
    uint32_t call = 0;
    EXPECT_EQ(lines.MakeCall(line, number, false, &call), LINEERR_INVALADDRESS);
    EXPECT_EQ(call, 0u);
  }
  lines.Close(line);
  for (const std::string& c : modem.sim.ModemCommands())
    EXPECT_EQ(c.rfind("ATD", 0), std::string::npos) << c;
}

TEST_F(ModemLinesTest, PartialDialOffersDiallingAgain) {
  const uint32_t line = OpenLine();
  uint32_t call = 0;
  ASSERT_GT(lines.MakeCall(line, "0", true, &call), 0);
  StatesUntil({LINECALLSTATE_DIALING});
  // The answer "OK" to the part offers dialling again.
  CallStatus status;
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(lines.GetCallStatus(call, &status), 0);
    if (status.callFeatures & LINECALLFEATURE_DIAL)
      break;
    lines.WaitEvent(100);
    LineEvent e;
    while (lines.TakeEvent(&e)) {
    }
  }
  ASSERT_TRUE(status.callFeatures & LINECALLFEATURE_DIAL);
  ASSERT_GT(lines.Dial(call, "5551234", false), 0);
  auto seen = StatesUntil({LINECALLSTATE_CONNECTED, LINECALLSTATE_DISCONNECTED});
  EXPECT_EQ(seen.back().p1, static_cast<uint32_t>(LINECALLSTATE_CONNECTED));
  const auto commands = modem.sim.ModemCommands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "ATDT0;"), commands.end());
  EXPECT_NE(std::find(commands.begin(), commands.end(), "ATDT5551234"), commands.end());
  lines.Drop(call);
  StatesUntil({LINECALLSTATE_IDLE});
  lines.Close(line);
}

TEST_F(ModemLinesTest, NoAnswerWithinTheSetUpLimit) {
  modem.SetOutcome("777", SIM_MODEM_SILENT);
  DevConfig config;
  ASSERT_EQ(lines.GetDevConfig(0, &config), 0);
  config.setupLimitS = kMinSetupLimitS;
  ASSERT_EQ(lines.SetDevConfig(0, config), 0);
  const uint32_t line = OpenLine();
  uint32_t call = 0;
  ASSERT_GT(lines.MakeCall(line, "777", false, &call), 0);
  auto seen = StatesUntil({LINECALLSTATE_CONNECTED, LINECALLSTATE_DISCONNECTED});
  EXPECT_EQ(seen.back().p1, static_cast<uint32_t>(LINECALLSTATE_DISCONNECTED));
  EXPECT_EQ(seen.back().p2, static_cast<uint32_t>(LINEDISCONNECTMODE_NOANSWER));
  lines.Close(line);
}

// The escape is recognised only with the guard time's silence before and after it: the hang-up
// waits clearly longer than the modem's guard time (S12, read from the modem), takes the escape's
// "OK", then "ATH" with its "OK"; none of it reaches the exchange.
TEST_F(ModemLinesTest, HangUpByEscapeAndByClosingTheDevice) {
  struct Case {
    const char* name;
    const char* init;
    int guard; // S12 the modem ends up with
  } const cases[] = {
      {"default guard time", kDefaultInit, 50},
      {"longer guard time", "ATE0V1Q0X4&D2S12=100", 100},
  };
  int hangUps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextInit(c.init);
    const uint32_t line = OpenLine();
    EXPECT_EQ(modem.sim.ModemSettings().guard, c.guard);
    const uint32_t call = Connect(line);
    int fd = -1;
    ASSERT_EQ(lines.GetCallId(call, &fd), 0);
    ::close(fd);
    ASSERT_TRUE(modem.sim.ModemInDataMode());
    const int escapes = modem.sim.ModemEscapes();
    ASSERT_GT(lines.Drop(call), 0);
    auto idle = StatesUntil({LINECALLSTATE_IDLE});
    EXPECT_EQ(idle.back().p2, 0u) << "the end of the call was confirmed";
    EXPECT_EQ(modem.sim.ModemEscapes(), escapes + 1);
    EXPECT_EQ(modem.sim.ModemHangUps(), ++hangUps);
    EXPECT_FALSE(modem.sim.ModemInCall());
    EXPECT_EQ(modem.sim.ModemCommands().back(), "ATH");
    EXPECT_EQ(modem.sim.NoiseBytes(), 0u) << "escape bytes reached the exchange";
    lines.DeallocateCall(call);
    lines.Close(line);
  }

  // Closing the device while connected: DTR drops.
  const uint32_t line = OpenLine();
  Connect(line, "2");
  lines.Close(line);
  for (int i = 0; i < 500 && modem.sim.ModemHangUps() < hangUps + 1; ++i)
    ::usleep(10000);
  EXPECT_EQ(modem.sim.ModemHangUps(), hangUps + 1);
}

// A modem that takes no escape and ignores DTR keeps the call up: the hang-up says so, and the
// line stays busy (no init string written into the call, no new call) until an opening finds
// the modem answering again.
TEST_F(ModemLinesTest, ACallTheModemDoesNotEndKeepsTheLineBusy) {
  NextInit("ATE0V1Q0X4&D0S2=128");
  uint32_t line = OpenLine();
  uint32_t call = Connect(line);
  ASSERT_GT(lines.Drop(call), 0);
  auto idle = StatesUntil({LINECALLSTATE_IDLE});
  EXPECT_EQ(idle.back().p2, static_cast<uint64_t>(LINEIDLE_CALLMAYSTAND));
  lines.DeallocateCall(call);
  lines.Close(line);
  ASSERT_TRUE(modem.sim.ModemInCall()) << "the simulated modem kept the call";

  const size_t commands = modem.sim.ModemCommands().size();
  line = OpenLine();
  AddressStatus status;
  ASSERT_EQ(lines.GetAddressStatus(line, &status), 0);
  EXPECT_FALSE(status.addressFeatures & LINEADDRFEATURE_MAKECALL);
  EXPECT_EQ(lines.MakeCall(line, "1", false, &call), LINEERR_CALLUNAVAIL);
  lines.Close(line);
  EXPECT_EQ(modem.sim.ModemCommands().size(), commands) << "nothing was sent as a command";
  EXPECT_TRUE(modem.sim.ModemInCall());

  // The far end ends the call; the modem answers again, and the line is free.
  modem.sim.ModemRemoteHangUp();
  modem.Reopen();
  line = OpenLine();
  ASSERT_EQ(lines.GetAddressStatus(line, &status), 0);
  EXPECT_TRUE(status.addressFeatures & LINEADDRFEATURE_MAKECALL);
  const auto sent = modem.sim.ModemCommands();
  EXPECT_NE(std::find(sent.begin(), sent.end(), kDefaultInit), sent.end());
  lines.Close(line);
}

// The modem's "CONNECT" result cut into two reads at every byte position: the call's data
// begin with the exchange's first byte, never with the rest of the result line.
TEST_F(ModemLinesTest, AConnectLineInPiecesIsTakenWhole) {
  const std::string result = "\r\nCONNECT 57600\r\n";
  const std::vector<uint8_t> answer = CZbSim::MakeFrame(0x01, 17, 0, {});
  for (size_t split = 1; split < result.size(); ++split) {
    SCOPED_TRACE(split);
    SimModem settings = modem.sim.ModemSettings();
    settings.resultSplit = static_cast<int>(split);
    settings.resultGapMs = 500;
    modem.sim.SetModem(settings);
    const uint32_t line = OpenLine();
    const uint32_t call = Connect(line);
    int fd = -1;
    ASSERT_EQ(lines.GetCallId(call, &fd), 0);
    const std::vector<uint8_t> request = [] {
      std::vector<uint8_t> r = {0x00, 0x00, 0x04, 17, 13};
      for (char ch : std::string("VZBRLOGIN1234"))
        r.push_back(static_cast<uint8_t>(ch));
      unsigned sum = 0;
      for (size_t i = 2; i < r.size(); ++i)
        sum += r[i];
      r.push_back(static_cast<uint8_t>(sum));
      r[1] = static_cast<uint8_t>(r.size() - 2);
      return r;
    }();
    ASSERT_EQ(::write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    std::vector<uint8_t> got;
    for (int i = 0; i < 100 && got.size() < answer.size(); ++i) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0)
        continue;
      uint8_t buf[64];
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n > 0)
        got.insert(got.end(), buf, buf + n);
    }
    EXPECT_EQ(got, answer);
    ::close(fd);
    lines.Close(line);
  }
}

TEST_F(ModemLinesTest, FarEndHangingUpIsANormalDisconnect) {
  const uint32_t line = OpenLine();
  uint32_t call = 0;
  ASSERT_GT(lines.MakeCall(line, "1", false, &call), 0);
  StatesUntil({LINECALLSTATE_CONNECTED});
  modem.sim.ModemRemoteHangUp();
  auto seen = StatesUntil({LINECALLSTATE_DISCONNECTED});
  EXPECT_EQ(seen.back().p2, static_cast<uint32_t>(LINEDISCONNECTMODE_NORMAL));
  lines.Drop(call);
  StatesUntil({LINECALLSTATE_IDLE});
  lines.Close(line);
  // Served again behind the same path.
  modem.Reopen();
  const uint32_t again = OpenLine();
  EXPECT_NE(again, 0u);
  lines.Close(again);
}

// Another program's hold on the device keeps the line closed, and nothing reaches the modem.
TEST_F(ModemLinesTest, LineHeldElsewhereIsAllocated) {
  const std::string lock = zb::LineLock::PathFor(modem.Path());
  const auto lockFile = [&](const char* pid) {
    std::ofstream(lock) << pid;
    return -1;
  };
  const auto flocked = [&](const char*) {
    const int fd = ::open(modem.Path().c_str(), O_RDWR | O_NOCTTY);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    return fd;
  };
  struct Case {
    const char* name;
    std::function<int(const char*)> hold; // the descriptor it keeps, or -1
    const char* pid;
  } const cases[] = {
      {"its flock", flocked, ""},
      {"its live lock file", lockFile, "         1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t commands = modem.sim.ModemCommands().size();
    const int other = c.hold(c.pid);
    uint32_t h = 0;
    EXPECT_EQ(lines.Open(0, &h), LINEERR_ALLOCATED);
    EXPECT_EQ(modem.sim.ModemCommands().size(), commands);
    if (other >= 0)
      ::close(other);
    ::unlink(lock.c_str());
    ASSERT_EQ(lines.Open(0, &h), 0);
    lines.Close(h);
  }
}

// An init string holds settings only; one that acts is refused before anything is written.
TEST_F(ModemLinesTest, InitStringsHoldSettingsOnly) {
  struct Case {
    const char* init;
    bool valid;
  } const cases[] = {
      {"ATE0V1Q0X4&D2", true},
      {"at&f e0 s7=60 s12?", true},
      {"AT&FS0=0\\N3%C1", true},
      {"AT+MS=V34;+IFC=2,2", true},
      {"AT+IFC?", true},
      {"ATDT5551234", false},
      {"ATE0D1", false},
      {"ATA", false},
      {"ATH0", false},
      {"ATO", false},
      {"ATZ", false},
      {"ATZ&F", false},
      {"AT&FE0Z", false},
      {"AT+CHUP", false},
      {"ATS7", false},
      {"AT&", false},
      {"ATE0;D1", false},
      {"AT\rATD666", false},
      {"ZAT", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsValidInitString(c.init), c.valid) << c.init;

  zb::profile().writeString("Modem Lines", "Init1", "ATE0DT666");
  lines.Shutdown();
  ASSERT_EQ(lines.Initialize({}, &count), 0);
  DevConfig config;
  ASSERT_EQ(lines.GetDevConfig(0, &config), 0);
  EXPECT_EQ(config.init, "ATE0DT666") << "kept, so that the refusal can name it";
  uint32_t h = 0;
  EXPECT_EQ(lines.Open(0, &h), LINEERR_INVALPARAM);
  EXPECT_TRUE(modem.sim.ModemCommands().empty());
  EXPECT_EQ(modem.sim.DtrRises(), 0) << "the device was not even opened";
  zb::profile().deleteKey("Modem Lines", "Init1");
}

TEST_F(ModemLinesTest, ConfiguredInitStringIsSentAtTheNextCall) {
  DevConfig config;
  ASSERT_EQ(lines.GetDevConfig(0, &config), 0);
  EXPECT_EQ(config.init, kDefaultInit);
  config.init = "AT&FE0";
  ASSERT_EQ(lines.SetDevConfig(0, config), 0);
  config.init = "ATZ\rATD666";
  EXPECT_EQ(lines.SetDevConfig(0, config), LINEERR_INVALPARAM);
  const uint32_t line = OpenLine();
  lines.Close(line);
  const auto commands = modem.sim.ModemCommands();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.front(), "AT&FE0");
}

TEST_F(ModemLinesTest, PulseLocationDialsAtdp) {
  Locations locations = lines.GetTranslateCaps();
  locations.list[0].pulse = true;
  lines.SetLocations(locations);
  LineEvent e;
  ASSERT_TRUE(Next(&e));
  EXPECT_EQ(e.message, static_cast<uint32_t>(LINE_LINEDEVSTATE));
  EXPECT_EQ(e.p1, static_cast<uint64_t>(LINEDEVSTATE_TRANSLATECHANGE));
  const uint32_t line = OpenLine();
  uint32_t call = 0;
  ASSERT_GT(lines.MakeCall(line, "42", false, &call), 0);
  StatesUntil({LINECALLSTATE_CONNECTED});
  lines.Close(line);
  const auto commands = modem.sim.ModemCommands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "ATDP42"), commands.end());
}

TEST_F(ModemLinesTest, EventsQueuedDuringDispatchAndAHangUpWhileEventsWait) {
  std::atomic<int> wakes{0};
  lines.Shutdown();
  ASSERT_EQ(lines.Initialize([&] { ++wakes; }, &count), 0);
  const uint32_t line = OpenLine();
  uint32_t call = 0;
  ASSERT_GT(lines.MakeCall(line, "1", false, &call), 0);
  // Another thread queues events while this one takes them.
  std::thread other([&] {
    for (int i = 0; i < 200; ++i)
      lines.Notify({LINE_LINEDEVSTATE, 0, 0, LINEDEVSTATE_RINGING, 0, 0});
  });
  bool connected = false;
  int taken = 0;
  LineEvent e;
  for (int i = 0; i < 1000 && !connected; ++i) {
    if (!lines.TakeEvent(&e)) {
      lines.WaitEvent(100);
      continue;
    }
    ++taken;
    connected = e.message == LINE_CALLSTATE && e.p1 == LINECALLSTATE_CONNECTED;
  }
  other.join();
  EXPECT_TRUE(connected);
  // The hang-up goes while events still wait to be taken.
  ASSERT_GT(lines.Drop(call), 0);
  StatesUntil({LINECALLSTATE_IDLE});
  EXPECT_GE(wakes.load(), 200);
  EXPECT_EQ(lines.DeallocateCall(call), 0);
  EXPECT_EQ(lines.Close(line), 0);
}

// --- Translation ---

struct TranslateCase {
  const char* name;
  const char* number;
  Location location;
  const char* dialable; // nullptr: untranslatable
};

Location Berlin() {
  Location l;
  l.name = "Berlin";
  l.country = 49;
  l.area = "30";
  return l;
}
Location Munich() {
  Location l = Berlin();
  l.area = "89";
  return l;
}
Location LondonWithAccess() {
  Location l;
  l.name = "London";
  l.country = 44;
  l.area = "20";
  l.localAccess = "9,";
  l.longDistanceAccess = "8,";
  return l;
}

const TranslateCase kTranslations[] = {
    {"SameArea", "+49 (30) 123", Berlin(), "123"},
    {"SameCountry", "+49 (30) 123", Munich(), "030123"},
    {"OtherCountry", "+49 (30) 123", LondonWithAccess(), "8,004930123"},
    {"NoAreaSameCountry", "+49 123", Berlin(), "0123"},
    {"LocalAccess", "+44 (20) 7946", LondonWithAccess(), "9,7946"},
    {"NotCanonicalAsTyped", "0 30/123-45", Berlin(), "03012345"},
    {"Modifiers", "9W123,,#", Berlin(), "9W123,,#"},
    {"LineBreak", "123\rATZ", Berlin(), nullptr},
    {"Semicolon", "1;ATH", Berlin(), nullptr},
    {"Letter", "12T3", Berlin(), nullptr},
    {"BadArea", "+49 (3x) 123", Berlin(), nullptr},
    {"UnclosedArea", "+49 (30 123", Berlin(), nullptr},
    {"Empty", "", Berlin(), nullptr},
};

TEST(ModemTranslateTest, NumbersByLocation) {
  for (const TranslateCase& c : kTranslations) {
    SCOPED_TRACE(c.name);
    Translated out;
    const int32_t r = TranslateNumber(c.number, c.location, &out);
    if (c.dialable == nullptr) {
      EXPECT_EQ(r, LINEERR_INVALADDRESS);
    } else {
      EXPECT_EQ(r, 0);
      EXPECT_EQ(out.dialable, c.dialable);
    }
  }
}

TEST(ModemTranslateTest, LocationsRoundTripAndDefaultToTheLocale) {
  zbtest::KeptProfileSection kept("Dialing Locations");
  zb::profile().writeInt("Dialing Locations", "Count", 0);
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  Locations first = ReadLocations();
  ::unsetenv("LC_ALL");
  ASSERT_EQ(first.list.size(), 1u);
  EXPECT_EQ(first.list[0].country, 49u);
  first.list.push_back(LondonWithAccess());
  first.current = 1;
  WriteLocations(first);
  const Locations again = ReadLocations();
  EXPECT_EQ(again.list, first.list);
  EXPECT_EQ(again.current, 1u);
}

TEST(ModemConfigTest, BlockRoundTripAndChecks) {
  DevConfig c;
  c.speed = 57600;
  c.hardwareFlow = false;
  c.init = "AT&F";
  c.waitDialTone = false;
  c.setupLimitS = 90;
  DevConfig back;
  ASSERT_TRUE(DevConfig::FromBytes(c.ToBytes(), &back));
  EXPECT_EQ(back, c);
  for (const char* init : {"", "ZAT", "AT\r", "AT\x01", "ATD;\n"})
    EXPECT_FALSE(IsValidInitString(init)) << init;
  c.init = "ATE0D1";
  EXPECT_FALSE(DevConfig::FromBytes(c.ToBytes(), &back));
  EXPECT_FALSE(DevConfig::FromBytes({'x'}, &back));
}

} // namespace
