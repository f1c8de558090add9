// The modem layer against the simulated exchange's modem front over a pseudo-terminal: the
// modem's answers as call states, the dialling in parts, the set-up limit, the hang-up by the
// escape and by closing the device, the far end hanging up, the exclusive lock, the init string
// of the line's configuration; and the translation of numbers from a few locations.

#include "platform/modem/ModemLines.h"
#include "platform/core/Clock.h"
#include "platform/core/Profile.h"
#include "platform/modem/Dialing.h"
#include "platform/modem/ModemAnswer.h"
#include "tests/support/SimModemLine.h"

#include <atomic>
#include <fcntl.h>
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
  // on the way is kept in m_reply: a fast call's states may come before the reply to its request.
  std::vector<LineEvent> StatesUntil(std::initializer_list<uint32_t> stop) {
    std::vector<LineEvent> seen;
    LineEvent e;
    while (Next(&e)) {
      if (e.message == LINE_REPLY)
        m_reply = e;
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
  uint32_t OpenLine() {
    uint32_t h = 0;
    EXPECT_EQ(lines.Open(0, &h), 0);
    return h;
  }

  zb::ScaledClock m_clock{50};
  LineEvent m_reply{};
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
    m_reply = LineEvent{};
    auto seen =
        StatesUntil({LINECALLSTATE_CONNECTED, LINECALLSTATE_BUSY, LINECALLSTATE_DISCONNECTED});
    ASSERT_FALSE(seen.empty());
    // The request's reply, before or among the call's states.
    for (LineEvent e; m_reply.message != LINE_REPLY && Next(&e);)
      if (e.message == LINE_REPLY)
        m_reply = e;
    EXPECT_EQ(m_reply.message, static_cast<uint32_t>(LINE_REPLY));
    EXPECT_EQ(m_reply.p1, static_cast<uint64_t>(request));
    EXPECT_EQ(seen.back().p1, c.state);
    EXPECT_EQ(seen.back().p2, c.mode);
    EXPECT_EQ(seen.back().handle, call);
    if (c.outcome == SIM_MODEM_RINGING_CONNECT) {
      bool ringback = false;
      for (const LineEvent& e : seen)
        ringback |= e.p1 == LINECALLSTATE_RINGBACK;
      EXPECT_TRUE(ringback);
    }
    ASSERT_GT(lines.Drop(call), 0);
    StatesUntil({LINECALLSTATE_IDLE});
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

TEST_F(ModemLinesTest, HangUpByEscapeAndByClosingTheDevice) {
  // The escape and ATH.
  uint32_t line = OpenLine();
  uint32_t call = 0;
  ASSERT_GT(lines.MakeCall(line, "1", false, &call), 0);
  StatesUntil({LINECALLSTATE_CONNECTED});
  int fd = -1;
  ASSERT_EQ(lines.GetCallId(call, &fd), 0);
  ::close(fd);
  ASSERT_TRUE(modem.sim.ModemInDataMode());
  ASSERT_GT(lines.Drop(call), 0);
  StatesUntil({LINECALLSTATE_IDLE});
  EXPECT_EQ(modem.sim.ModemHangUps(), 1);
  EXPECT_FALSE(modem.sim.ModemInCall());
  const auto commands = modem.sim.ModemCommands();
  EXPECT_EQ(commands.back(), "ATH");
  lines.DeallocateCall(call);
  lines.Close(line);

  // Closing the device while connected: DTR drops.
  line = OpenLine();
  ASSERT_GT(lines.MakeCall(line, "2", false, &call), 0);
  StatesUntil({LINECALLSTATE_CONNECTED});
  lines.Close(line);
  for (int i = 0; i < 500 && modem.sim.ModemHangUps() < 2; ++i)
    ::usleep(10000);
  EXPECT_EQ(modem.sim.ModemHangUps(), 2);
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

TEST_F(ModemLinesTest, LineHeldElsewhereIsAllocated) {
  const int other = ::open(modem.Path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  uint32_t h = 0;
  EXPECT_EQ(lines.Open(0, &h), LINEERR_ALLOCATED);
  ::close(other);
  EXPECT_EQ(lines.Open(0, &h), 0);
  lines.Close(h);
}

TEST_F(ModemLinesTest, ConfiguredInitStringIsSentAtTheNextCall) {
  DevConfig config;
  ASSERT_EQ(lines.GetDevConfig(0, &config), 0);
  EXPECT_EQ(config.init, kDefaultInit);
  config.init = "ATZ&F";
  ASSERT_EQ(lines.SetDevConfig(0, config), 0);
  config.init = "ATZ\rATD666";
  EXPECT_EQ(lines.SetDevConfig(0, config), LINEERR_INVALPARAM);
  const uint32_t line = OpenLine();
  lines.Close(line);
  const auto commands = modem.sim.ModemCommands();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.back(), "ATZ&F");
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
  EXPECT_FALSE(DevConfig::FromBytes({'x'}, &back));
}

} // namespace
