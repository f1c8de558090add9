// An ISDN data call end to end: the client on the simulated controller, whose B channel goes
// to the simulated exchange in dialled mode over a pseudo-terminal; the LINK_ISDN link and its
// reader carry the exchange protocol. Also the dialled exchange's password gate on its own.

#include "link/CommLink.h"
#include "link/Commcode.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "sysdata/SysData.h"
#include "tests/link/CapiTestSupport.h"
#include "tests/link/FrameTestSupport.h"

#include <chrono>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;
using SteadyClock = std::chrono::steady_clock;

const std::string kPrefix = "VLM-470#Q"; // a login prefix of our own for the tests
const std::string kPassword = "4711";
const std::string kVersion = "Q301ZB470  /1.00";

// Sends a request to address 4 and waits for its reply: the reply's status, or 1000 + status
// for an error answer, or -(link result) when no reply came.
int Request(uint8_t command, const Bytes& params) {
  CCommLink* link = CurrentCommLink();
  if (!link)
    return -LINK_LOST;
  CPbxPacket p(command, ADDR_DIRECT);
  for (uint8_t b : params)
    p.PutByte(b);
  p.Finish();
  link->LockMailbox();
  link->SendPacket(p);
  CPbxFrame reply;
  int r = reply.WaitReply();
  link->UnlockMailbox();
  if (r == LINK_ERROR_ANSWER)
    return 1000 + reply.m_status;
  return r == LINK_OK ? reply.m_status : -r;
}

int Password(const std::string& text) {
  Bytes params{static_cast<uint8_t>(text.size())};
  params.insert(params.end(), text.begin(), text.end());
  return Request(CMD_PASSWORD, params);
}

int Version() {
  return Request(CMD_READ_VERSION, {1});
}

template <typename Pred> bool WaitFor(Pred pred, int ms = 3000) {
  auto end = SteadyClock::now() + std::chrono::milliseconds(ms);
  while (!pred()) {
    if (SteadyClock::now() > end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// --- The dialled exchange's gate, over the serial pseudo-terminal ---

struct GateRow {
  const char* name;
  SimDialled dialled;
  std::string sent;
  int status;
};

void PrintTo(const GateRow& row, std::ostream* os) {
  *os << row.name;
}

SimDialled Dialled(bool another = false, int status = -1) {
  return SimDialled{true, kPrefix, kPassword, another, status};
}

class DialledGateTest : public SimFixture, public ::testing::WithParamInterface<GateRow> {};

TEST_P(DialledGateTest, PasswordThenService) {
  const GateRow& row = GetParam();
  sim.SetDialled(row.dialled);
  ASSERT_NE(Link(), nullptr);
  EXPECT_EQ(Version(), 1000 + 2) << "nothing is served before the password";
  EXPECT_EQ(Password(row.sent), row.status);
  EXPECT_EQ(sim.DialledAccepted(), row.status == 0);
  EXPECT_EQ(Version(), row.status == 0 ? 0 : 1000 + 2);
}

const GateRow kGateRows[] = {
    {"Accepted", Dialled(), kPrefix + kPassword, 0},
    {"WrongPassword", Dialled(), kPrefix + "4712", 5},
    {"WrongPrefix", Dialled(), "VLM-470#R" + kPassword, 5},
    {"PasswordWithoutPrefix", Dialled(), kPassword, 5},
    {"AnotherTerminal", Dialled(true), kPrefix + kPassword, 7},
    {"StatusSetByTheTest", Dialled(false, 9), kPrefix + kPassword, 9},
};

INSTANTIATE_TEST_SUITE_P(Rows, DialledGateTest, ::testing::ValuesIn(kGateRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimFixture, DialledExchangeAnswersAtAddressFourOnly) {
  sim.SetDialled(Dialled());
  ASSERT_NE(Link(), nullptr);
  ASSERT_EQ(Password(kPrefix + kPassword), 0);
  CPbxPacket p(CMD_READ_VERSION, ADDR_LOCAL);
  p.PutByte(1);
  p.Finish();
  Link()->LockMailbox();
  Link()->SendPacket(p);
  CPbxFrame reply;
  EXPECT_EQ(reply.WaitReply(), LINK_ERROR_ANSWER);
  Link()->UnlockMailbox();
}

// --- The call ---

constexpr const char* kNumber = "0301234";

class CapiCallTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    Fast(20);
    sim.SetDialled(Dialled());
    sim.FillRandom(33);
    zbcapisim_reset();
    zbcapisim_set_rate(0);
    zbcapisim_set_number(kNumber, ZBCAPISIM_ANSWER, sim.DevicePath().c_str());
    zb::profile().writeString("Main", "CapiLibrary", ZB_CAPISIM_PATH);
    ASSERT_EQ(CapiLoad(), 0);
  }
  void TearDown() override {
    DeleteCommLink();
    CapiDisconnect();
    CapiUnload();
    zbcapisim_reset();
    FrameFixture::TearDown();
  }
  // Places the call, creates the ISDN link, gives the password and completes the connection.
  void Call() {
    ASSERT_EQ(CapiConnect("030 1234"), 0);
    ASSERT_TRUE(WaitFor([this] { return sim.DtrRises() >= 1; })) << "the B channel reached it";
    frame.requested = CONN_DIRECT;
    ASSERT_NE(GetCommLink(LINK_ISDN, -1), nullptr);
    ASSERT_EQ(Password(kPrefix + kPassword), 0);
    ASSERT_EQ(CompleteDirectConnect(), 0);
  }
  std::vector<Bytes> Requests() { return sim.Requests(); }
};

TEST_F(CapiCallTest, ReadsAndWritesTheDialledExchangesData) {
  Call();
  EXPECT_EQ(frame.current, CONN_DIRECT);
  EXPECT_EQ(frame.remoteVersion, kVersion);

  CSysData data;
  for (int id = 1; id <= 249; ++id)
    ASSERT_EQ(data.ReadItem(nullptr, ADDR_LOCAL, id, nullptr), 0) << id;
  EXPECT_EQ(data.m_dataArea, sim.Image());

  CSysItemInfo* item = data.GetItem(10);
  Bytes written{0x5A, 0xA5};
  std::copy(written.begin(), written.end(), item->m_data);
  ASSERT_EQ(data.WriteItem(nullptr, ADDR_LOCAL, 10, nullptr), 0);
  EXPECT_EQ(sim.ItemBytes(10), written);
  for (const Bytes& r : Requests())
    EXPECT_EQ(r[2], ADDR_DIRECT) << "every request goes to the dialled exchange";
  // The write's reply can come before the controller's confirmation of its last block.
  EXPECT_TRUE(WaitFor([] { return CapiPendingBlocks() == 0u; })) << "every block was confirmed";
}

TEST_F(CapiCallTest, TheRemoteSideClearingDuringAReadIsALineLost) {
  zbcapisim_set_rate(64000);
  Call();
  std::thread clearer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    zbcapisim_remote_clear();
  });
  CSysData data;
  int failed = 0;
  for (int id = 1; id <= 249 && !failed; ++id)
    failed = data.ReadItem(nullptr, ADDR_LOCAL, id, nullptr);
  clearer.join();
  EXPECT_NE(failed, 0) << "the read ended with the call";
  ASSERT_TRUE(WaitFor([this] { return ui.Count(CMD_LINK_LOST) >= 1; }));
  EXPECT_EQ(CapiPlci(), 0u);
  EXPECT_EQ(CapiNcci(), 0u);
  // The main frame's answer to the notice.
  OnLinkLost();
  EXPECT_EQ(frame.current, CONN_NONE);
  EXPECT_EQ(CurrentCommLink(), nullptr);
  EXPECT_EQ(zbcapisim_b_channel_open(), 0);
}

TEST_F(CapiCallTest, HangUpStopsTheReaderWithinOneAttemptThenClears) {
  Call();
  // The reader now waits in a receive of 5 retries (51 attempts of 100 ms) on real time.
  zb::setClock(nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  auto start = SteadyClock::now();
  DeleteCommLink();
  auto took = SteadyClock::now() - start;
  EXPECT_LT(took, std::chrono::milliseconds(1000)) << "not the rest of a 5-second receive";
  EXPECT_FALSE(ReaderRunning());

  zbcapisim_clear_log();
  CapiDisconnect();
  EXPECT_EQ(CapiSimPutCommands(),
            (std::vector<uint16_t>{CAPI_DISCONNECT_B3_REQ, CAPI_DISCONNECT_B3_RESP,
                                   CAPI_DISCONNECT_REQ, CAPI_DISCONNECT_RESP}));
  EXPECT_EQ(CapiPlci(), 0u);
  EXPECT_EQ(CapiNcci(), 0u);
  EXPECT_EQ(zbcapisim_b_channel_open(), 0);
  EXPECT_TRUE(WaitFor([this] { return !sim.DtrOn(); })) << "the call's end reached the exchange";
}

} // namespace
