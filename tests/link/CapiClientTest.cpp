// The ISDN client against the simulated controller: the messages as the controller receives
// them, byte for byte against the CAPI 2.0 layout, and the client's edge cases as one table of
// scenarios.

#include "tests/link/CapiTestSupport.h"

#include <future>
#include <string>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian helpers for the golden messages.
void Le16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Le32(Bytes& b, uint32_t v) {
  Le16(b, static_cast<uint16_t>(v));
  Le16(b, static_cast<uint16_t>(v >> 16));
}
// Header: length, application id 7, command, subcommand, message number.
Bytes Header(uint16_t length, uint8_t command, uint8_t sub, uint16_t number) {
  Bytes b;
  Le16(b, length);
  Le16(b, 7);
  b.push_back(command);
  b.push_back(sub);
  Le16(b, number);
  return b;
}
// A message with only a PLCI or NCCI after the header, optionally an empty structure.
Bytes Plain(uint8_t command, uint8_t sub, uint16_t number, uint32_t address, bool emptyStruct) {
  Bytes b = Header(emptyStruct ? 13 : 12, command, sub, number);
  Le32(b, address);
  if (emptyStruct)
    b.push_back(0);
  return b;
}

constexpr uint32_t kPlci = 0x0101; // controller 1, as the simulated controller numbers it
constexpr uint32_t kNcci = 0x10101;

class CapiMessageTest : public CapiFixture {};

// A whole call: connect, one block each way, clear. Every message the client puts, as the
// controller decodes it.
TEST_F(CapiMessageTest, CallMessagesAreLaidOutAsCapiLaysThemOut) {
  zbcapisim_set_number("1234", ZBCAPISIM_ANSWER, "");
  Load();
  ASSERT_EQ(CapiConnect("1 2-3,4"), 0);
  EXPECT_EQ(CapiPlci(), kPlci);
  EXPECT_EQ(CapiNcci(), kNcci);

  // CONNECT_REQ: controller 1, CIP 2, called party 0x81 "1234", four empty structures, the
  // B protocol (0, 0, 0; B1 empty; B2 address A 3, address B 1, modulo 8, window 7, XID
  // empty; B3 and global configuration empty), BC, LLC, HLC and additional info empty.
  Bytes connect = Header(43, 0x02, 0x80, 0);
  Le32(connect, 1);
  Le16(connect, 2);
  const Bytes params{5,  0x81, '1', '2', '3', '4', 0, 0, 0,                       // numbers
                     15, 0,    0,   0,   0,   0,   0, 0, 5, 3, 1, 8, 7, 0, 0, 0}; // B protocol
  connect.insert(connect.end(), params.begin(), params.end());
  for (int i = 0; i < 4; ++i)
    connect.push_back(0);
  EXPECT_EQ(CapiSimLast(CAPI_CONNECT_REQ).message, connect);

  uint16_t activeNumber = CapiSimLast(CAPI_CONNECT_ACTIVE_IND).Number();
  EXPECT_EQ(CapiSimLast(CAPI_CONNECT_ACTIVE_RESP).message,
            Plain(0x03, 0x83, activeNumber, kPlci, false));
  EXPECT_EQ(CapiSimLast(CAPI_CONNECT_B3_REQ).message, Plain(0x82, 0x80, 0, kPlci, true));
  uint16_t b3Number = CapiSimLast(CAPI_CONNECT_B3_ACTIVE_IND).Number();
  EXPECT_EQ(CapiSimLast(CAPI_CONNECT_B3_ACTIVE_RESP).message,
            Plain(0x83, 0x83, b3Number, kNcci, false));

  // DATA_B3_REQ: length 30, message number 1, NCCI, the 32-bit data field 0 (pointers have 64
  // bits), length, handle, flags 0, the 64-bit pointer to the bytes. Handles count up.
  const Bytes block{0x00, 0x05, 0x00, 0x04, 0x01, 0x11, 0x16};
  ASSERT_EQ(CapiSendData(block.data(), static_cast<int>(block.size())), 0);
  CapiLogged first = CapiSimLast(CAPI_DATA_B3_REQ);
  ASSERT_EQ(CapiSendData(block.data(), 3), 0);
  CapiLogged second = CapiSimLast(CAPI_DATA_B3_REQ);
  ASSERT_EQ(first.message.size(), 30u);
  uint16_t handle = zb::GetLe16(first.message.data() + 18);
  Bytes data = Header(30, 0x86, 0x80, 1);
  Le32(data, kNcci);
  Le32(data, 0);
  Le16(data, 7);
  Le16(data, handle);
  Le16(data, 0);
  EXPECT_EQ(Bytes(first.message.begin(), first.message.begin() + 22), data);
  EXPECT_NE(zb::GetLe32(first.message.data() + 22) | zb::GetLe32(first.message.data() + 26), 0u);
  EXPECT_EQ(first.data, block) << "the pointer leads to the block's bytes";
  EXPECT_EQ(zb::GetLe16(second.message.data() + 18), static_cast<uint16_t>(handle + 1));
  EXPECT_EQ(zb::GetLe16(second.message.data() + 16), 3);

  // DATA_B3_RESP: the indication's message number, the NCCI and the indication's handle.
  const Bytes reply{0x00, 0x04, 0x01, 0x04, 0x00, 0x05};
  zbcapisim_inject_data(reply.data(), static_cast<int>(reply.size()));
  uint8_t buf[1024];
  int received = -1;
  ASSERT_EQ(CapiReceive(buf, &received, sizeof buf, 5), 0);
  EXPECT_EQ(Bytes(buf, buf + received), reply);
  CapiLogged ind = CapiSimLast(CAPI_DATA_B3_IND);
  Bytes resp = Header(14, 0x86, 0x83, ind.Number());
  Le32(resp, kNcci);
  Le16(resp, zb::GetLe16(ind.message.data() + 18));
  EXPECT_EQ(CapiSimLast(CAPI_DATA_B3_RESP).message, resp);
  EXPECT_EQ(CapiPendingBlocks(), 0u) << "both confirmations were met on the way";

  // The clearing: DISCONNECT_B3_REQ, its indication answered; DISCONNECT_REQ, its indication
  // answered.
  zbcapisim_clear_log();
  CapiDisconnect();
  EXPECT_EQ(CapiPlci(), 0u);
  EXPECT_EQ(CapiNcci(), 0u);
  EXPECT_EQ(CapiSimLast(CAPI_DISCONNECT_B3_REQ).message, Plain(0x84, 0x80, 0, kNcci, true));
  EXPECT_EQ(CapiSimLast(CAPI_DISCONNECT_B3_RESP).message,
            Plain(0x84, 0x83, CapiSimLast(CAPI_DISCONNECT_B3_IND).Number(), kNcci, false));
  EXPECT_EQ(CapiSimLast(CAPI_DISCONNECT_REQ).message, Plain(0x04, 0x80, 0, kPlci, true));
  EXPECT_EQ(CapiSimLast(CAPI_DISCONNECT_RESP).message,
            Plain(0x04, 0x83, CapiSimLast(CAPI_DISCONNECT_IND).Number(), kPlci, false));
  EXPECT_EQ(CapiSimPutCommands(),
            (std::vector<uint16_t>{CAPI_DISCONNECT_B3_REQ, CAPI_DISCONNECT_B3_RESP,
                                   CAPI_DISCONNECT_REQ, CAPI_DISCONNECT_RESP}));
}

// --- Scenarios ---

struct Scenario {
  const char* name;
  // Settings of the controller, before the client is loaded.
  std::function<void()> settings;
  // Steps before the one looked at (the log is cleared after them).
  std::function<void()> before;
  std::function<int()> act;
  int result;
  bool connectedAfter;
  // The commands put during act, in order, refused puts included.
  std::vector<uint16_t> puts;
  std::function<void()> check;
};

void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.name;
}

void Nothing() {}

void Connected() {
  ASSERT_EQ(CapiConnect(kAnsweredNumber), 0);
}

int Send(int size) {
  Bytes block(static_cast<size_t>(size), 0x5A);
  return CapiSendData(block.data(), size);
}

Bytes Pattern(size_t size) {
  Bytes b(size);
  for (size_t i = 0; i < size; ++i)
    b[i] = static_cast<uint8_t>(i * 7 + i / 256);
  return b;
}

Bytes Receive(int size) {
  Bytes buf(static_cast<size_t>(size));
  int received = 0;
  EXPECT_EQ(CapiReceive(buf.data(), &received, size, 5), 0);
  buf.resize(static_cast<size_t>(received));
  return buf;
}

std::string CalledNumber(const CapiLogged& connect) {
  const Bytes& m = connect.message;
  return std::string(m.begin() + 16, m.begin() + 15 + m[14]);
}

const std::vector<uint16_t> kConnectPuts{CAPI_CONNECT_REQ, CAPI_CONNECT_ACTIVE_RESP,
                                         CAPI_CONNECT_B3_REQ, CAPI_CONNECT_B3_ACTIVE_RESP};

const Scenario kScenarios[] = {
    {"BlanksDashesAndCommasAreDroppedFromTheNumber",
     [] { zbcapisim_set_number("0301234", ZBCAPISIM_ANSWER, ""); }, Nothing,
     [] { return CapiConnect(" 030-12 34,"); }, 0, true, kConnectPuts,
     [] { EXPECT_EQ(CalledNumber(CapiSimLast(CAPI_CONNECT_REQ)), "0301234"); }},
    {"SixtyFourDigitsAreDialled",
     [] { zbcapisim_set_number(std::string(64, '9').c_str(), ZBCAPISIM_ANSWER, ""); }, Nothing,
     [] { return CapiConnect(std::string(32, '9') + " - " + std::string(32, '9')); }, 0, true,
     kConnectPuts,
     [] { EXPECT_EQ(CalledNumber(CapiSimLast(CAPI_CONNECT_REQ)), std::string(64, '9')); }},
    {"SixtyFiveDigitsAreRefusedAndNothingIsPut",
     Nothing,
     Nothing,
     [] { return CapiConnect(std::string(65, '9')); },
     CAPI_BAD_NUMBER,
     false,
     {},
     nullptr},
    {"AnEmptyNumberIsRefused",
     Nothing,
     Nothing,
     [] { return CapiConnect(" - , "); },
     CAPI_BAD_NUMBER,
     false,
     {},
     nullptr},
    {"TheSecondControllerTakesTheCallTheFirstRefuses",
     [] {
       zbcapisim_set_controllers(2);
       zbcapisim_refuse_controller(1);
     },
     Nothing,
     [] { return CapiConnect(kAnsweredNumber); },
     0,
     true,
     {CAPI_CONNECT_REQ, CAPI_CONNECT_REQ, CAPI_CONNECT_ACTIVE_RESP, CAPI_CONNECT_B3_REQ,
      CAPI_CONNECT_B3_ACTIVE_RESP},
     [] {
       EXPECT_EQ(zb::GetLe32(CapiSimLast(CAPI_CONNECT_REQ).message.data() + 8), 2u);
       EXPECT_EQ(CapiPlci() & 0x7F, 2u);
     }},
    {"NoControllerPlacesNoCall",
     [] { zbcapisim_set_controllers(0); },
     Nothing,
     [] { return CapiConnect(kAnsweredNumber); },
     CAPI_STEP_FAILED,
     false,
     {},
     nullptr},
    {"ARejectedCallIsAnsweredAndFails",
     Nothing,
     Nothing,
     [] { return CapiConnect(kRejectedNumber); },
     CAPI_STEP_FAILED,
     false,
     {CAPI_CONNECT_REQ, CAPI_DISCONNECT_RESP},
     [] { EXPECT_EQ(zb::GetLe32(CapiSimLast(CAPI_DISCONNECT_RESP).message.data() + 8), kPlci); }},
    {"ACallNeverAnsweredIsClearedAfterItsTimeLimit",
     Nothing,
     Nothing,
     [] { return CapiConnect(kSilentNumber); },
     CAPI_STEP_FAILED,
     false,
     {CAPI_CONNECT_REQ, CAPI_DISCONNECT_REQ, CAPI_DISCONNECT_RESP},
     nullptr},
    {"ConnectWhileConnectedLeavesTheCallAlone",
     Nothing,
     Connected,
     [] { return CapiConnect(kAnsweredNumber); },
     CAPI_STEP_FAILED,
     true,
     {},
     [] {
       EXPECT_EQ(CapiPlci(), kPlci);
       EXPECT_EQ(CapiNcci(), kNcci);
     }},
    {"ConfirmationsMetByTheReceiveFreeTheirCopies",
     Nothing,
     [] {
       Connected();
       EXPECT_EQ(Send(10), 0);
       EXPECT_EQ(Send(20), 0);
       EXPECT_EQ(CapiPendingBlocks(), 2u);
     },
     [] {
       std::thread later([] {
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
         uint8_t b[3] = {1, 2, 3};
         zbcapisim_inject_data(b, 3);
       });
       // Waits as long as a busy machine may take to run the thread above; the receive returns
       // as soon as the data is there.
       Bytes got(1024);
       int received = 0;
       EXPECT_EQ(CapiReceive(got.data(), &received, 1024, 1000), 0);
       got.resize(static_cast<size_t>(received));
       later.join();
       EXPECT_EQ(got, (Bytes{1, 2, 3}));
       return 0;
     },
     0,
     true,
     {CAPI_DATA_B3_RESP},
     [] { EXPECT_EQ(CapiPendingBlocks(), 0u); }},
    {"TheRemoteSideClearsWhileTheReaderWaits",
     Nothing,
     Connected,
     [] {
       // The clear comes once the reader has asked the controller for a message, and the reader
       // waits long enough (1000 retries) for it on any machine.
       const int asked = zbcapisim_get_calls();
       auto reader = std::async(std::launch::async, [] {
         uint8_t buf[1024];
         int received = -1;
         return CapiReceive(buf, &received, sizeof buf, 1000);
       });
       for (int i = 0; i < 10000 && zbcapisim_get_calls() == asked; ++i)
         std::this_thread::sleep_for(std::chrono::milliseconds(1));
       zbcapisim_remote_clear();
       return reader.get();
     },
     CAPI_CONNECTION_GONE,
     false,
     {CAPI_DISCONNECT_B3_RESP, CAPI_DISCONNECT_RESP},
     nullptr},
    // Blocks whose confirmations the clearing drains are freed; none outlives the call.
    {"ClearingWithBlocksUnconfirmedLeavesNoCopy",
     Nothing,
     [] {
       Connected();
       EXPECT_EQ(Send(10), 0);
       EXPECT_EQ(Send(20), 0);
     },
     [] {
       CapiDisconnect();
       return 0;
     },
     0,
     false,
     {CAPI_DISCONNECT_B3_REQ, CAPI_DISCONNECT_B3_RESP, CAPI_DISCONNECT_REQ, CAPI_DISCONNECT_RESP},
     [] { EXPECT_EQ(CapiPendingBlocks(), 0u); }},
    {"SendWithoutAConnectionPutsNothing",
     Nothing,
     Nothing,
     [] { return Send(5); },
     CAPI_CONNECTION_GONE,
     false,
     {},
     nullptr},
    {"ReceiveWithoutAConnection",
     Nothing,
     Nothing,
     [] {
       uint8_t buf[16];
       int received = -1;
       int r = CapiReceive(buf, &received, sizeof buf, 5);
       EXPECT_EQ(received, 0);
       return r;
     },
     CAPI_CONNECTION_GONE,
     false,
     {},
     nullptr},
    {"AQueueFullThreeTimesThenAccepted",
     Nothing,
     [] {
       Connected();
       zbcapisim_refuse_puts(3);
     },
     [] { return Send(5); },
     0,
     true,
     {CAPI_DATA_B3_REQ, CAPI_DATA_B3_REQ, CAPI_DATA_B3_REQ, CAPI_DATA_B3_REQ},
     [] {
       std::vector<unsigned> results;
       for (const CapiLogged& e : CapiSimLog())
         if (e.put)
           results.push_back(e.result);
       EXPECT_EQ(results, (std::vector<unsigned>{CAPI_SEND_QUEUE_FULL, CAPI_SEND_QUEUE_FULL,
                                                 CAPI_SEND_QUEUE_FULL, 0}));
       EXPECT_EQ(CapiPendingBlocks(), 1u);
     }},
    // A block longer than the reader's buffer arrives whole and in order, before the next one.
    {"ABlockLongerThanTheBufferComesInPieces",
     Nothing,
     [] {
       Connected();
       Bytes big = Pattern(2048);
       zbcapisim_inject_data(big.data(), 2048);
       uint8_t small[2] = {0xEE, 0xEF};
       zbcapisim_inject_data(small, 2);
     },
     [] {
       Bytes got = Receive(1024);
       Bytes second = Receive(1024);
       got.insert(got.end(), second.begin(), second.end());
       EXPECT_EQ(got, Pattern(2048));
       EXPECT_EQ(Receive(1024), (Bytes{0xEE, 0xEF}));
       return 0;
     },
     0,
     true,
     {CAPI_DATA_B3_RESP, CAPI_DATA_B3_RESP},
     nullptr},
    {"ARestHeldBackIsDroppedWithTheConnection",
     Nothing,
     [] {
       Connected();
       Bytes big = Pattern(2048);
       zbcapisim_inject_data(big.data(), 2048);
       EXPECT_EQ(Receive(1024).size(), 1024u);
       CapiDisconnect();
       Connected();
     },
     [] {
       uint8_t fresh[1] = {0x42};
       zbcapisim_inject_data(fresh, 1);
       EXPECT_EQ(Receive(1024), Bytes{0x42});
       return 0;
     },
     0,
     true,
     {CAPI_DATA_B3_RESP},
     nullptr},
    // A block whose put failed is never confirmed: the table stays as it was.
    {"AFailedSendLeavesTheTableAsItWas", Nothing,
     [] {
       Connected();
       EXPECT_EQ(Send(5), 0);
       EXPECT_EQ(CapiPendingBlocks(), 1u);
       zbcapisim_refuse_puts(1000);
     },
     [] { return Send(5); }, static_cast<int>(CAPI_SEND_QUEUE_FULL), true,
     std::vector<uint16_t>(101, CAPI_DATA_B3_REQ), [] { EXPECT_EQ(CapiPendingBlocks(), 1u); }},
    {"AResponseThatCannotBePutLeavesTheDataDelivered", Nothing,
     [] {
       Connected();
       uint8_t b[2] = {9, 8};
       zbcapisim_inject_data(b, 2);
       zbcapisim_refuse_puts(1000);
     },
     [] {
       EXPECT_EQ(Receive(1024), (Bytes{9, 8}));
       return 0;
     },
     0, true, std::vector<uint16_t>(101, CAPI_DATA_B3_RESP), nullptr},
};

class CapiScenarioTest : public CapiFixture, public ::testing::WithParamInterface<Scenario> {};

TEST_P(CapiScenarioTest, Runs) {
  const Scenario& s = GetParam();
  s.settings();
  Load();
  s.before();
  zbcapisim_clear_log();
  EXPECT_EQ(s.act(), s.result);
  zbcapisim_refuse_puts(0);
  EXPECT_EQ(CapiPlci() != 0 && CapiNcci() != 0, s.connectedAfter);
  if (!s.connectedAfter) {
    EXPECT_EQ(CapiPlci(), 0u) << "no half-open connection is left";
    EXPECT_EQ(CapiNcci(), 0u);
  }
  EXPECT_EQ(CapiSimPutCommands(), s.puts);
  if (s.check)
    s.check();
}

INSTANTIATE_TEST_SUITE_P(Rows, CapiScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// What the client builds, the decoder (the simulated library's, and the fuzz target's) reads as
// that kind with its fields.
TEST(CapiMessageCodecTest, TheBuiltMessagesDecodeAsTheirKind) {
  struct Built {
    const char* name;
    std::vector<uint8_t> bytes;
    uint16_t command;
    uint16_t length;
    uint16_t dataHandle;
  };
  const uint8_t data[3] = {1, 2, 3};
  const Built built[] = {
      {"DATA_B3_RESP", MakeDataB3Resp(7, 0x1234, 0x00010101, 0x0042), CAPI_DATA_B3_RESP, 14,
       0x0042},
      {"DATA_B3_REQ", MakeDataB3Req(7, 0x1235, 0x00010101, data, 3, 0x0043), CAPI_DATA_B3_REQ,
       CAPI_DATA_B3_LEN, 0x0043},
      {"DISCONNECT_B3_RESP", MakePlainResp(7, CAPI_DISCONNECT_B3_RESP, 0x1236, 0x00010101),
       CAPI_DISCONNECT_B3_RESP, 12, 0},
  };
  for (const Built& b : built) {
    SCOPED_TRACE(b.name);
    CapiMessage m;
    ASSERT_TRUE(DecodeCapiMessage(b.bytes.data(), b.bytes.size(), &m));
    EXPECT_EQ(b.bytes.size(), b.length);
    EXPECT_EQ(m.length, b.length);
    EXPECT_EQ(m.command, b.command) << "read as a message too short for its kind";
    EXPECT_EQ(m.applId, 7);
    EXPECT_EQ(m.address, 0x00010101u);
    EXPECT_EQ(m.dataHandle, b.dataHandle);
  }
}
