/*
 * Drives the link, its mailbox, its reader and the frame parser against a simulated exchange on a
 * pseudo-terminal, with a fake ISDN channel for the last test. Most tests arm a fault in the
 * simulator, make a synchronous request, and then check the wait's result, the parsed reply and
 * the commands recorded by the bridge. The link is created by the first call of Link() and keeps
 * the settings it was opened with, so profile changes have to come before that call or after
 * DeleteCommLink(). Notices come from the reader on its own time, so the tests poll for them with
 * a bounded loop.
 */
#include "link/CommLink.h"
#include "link/Commcode.h"
#include "link/IsdnChannel.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxListener.h"
#include "link/PbxPacket.h"
#include "platform/core/Profile.h"
#include "tests/link/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <climits>
#include <termios.h>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono;

// Adds request helpers to the simulator fixture. Each test starts without a link, and the base
// TearDown deletes the link and removes any scaled clock.
class LinkPtyTest : public SimFixture {
protected:
  // One synchronous request as the connection procedures make it.
  int Request(uint8_t command, const Bytes& params, CPbxFrame& reply) {
    CCommLink* link = Link();
    if (!link)
      return -1;
    // The lock comes before the send so that an answer arriving at once is left for WaitReply
    // instead of being announced with CMD_DATA_ARRIVED. It must be released on the way out;
    // several tests check that LockCount is back to 0.
    link->LockMailbox();
    CPbxPacket p(command, ADDR_LOCAL);
    for (uint8_t b : params)
      p.PutByte(b);
    p.Finish();
    link->SendPacket(p);
    int r = reply.WaitReply();
    link->UnlockMailbox();
    return r;
  }
  int ReadVersion(CPbxFrame& reply) { return Request(CMD_READ_VERSION, {1}, reply); }
  // Takes m_dataLength bytes from m_cursor on, so it gives the whole text only while the cursor
  // still stands at the start of the data.
  std::string DataText(const CPbxFrame& f) {
    return std::string(f.Bytes().begin() + f.m_cursor,
                       f.Bytes().begin() + f.m_cursor + f.m_dataLength);
  }
  void Fast() {
    // Static because setClock is given a pointer that stays in use after this function returns; a
    // plain local would leave it dangling.
    static zb::ScaledClock fast(100);
    zb::setClock(&fast);
  }
};

TEST_F(LinkPtyTest, VersionReadOverThePseudoTerminal) {
  CPbxFrame reply;
  ASSERT_EQ(ReadVersion(reply), LINK_OK);
  EXPECT_EQ(reply.m_command, CMD_READ_VERSION);
  EXPECT_EQ(reply.m_status, 0);
  EXPECT_EQ(DataText(reply), "Q301ZB470  /1.00");
  ASSERT_EQ(sim.RequestCount(), 1u);
  EXPECT_EQ(sim.Requests()[0], (Bytes{0x00, 0x04, 0x00, 0x04, 0x01, 0x05}));
  EXPECT_EQ(Link()->LockCount(), 0);
  EXPECT_EQ(bridge.Count(CMD_DATA_ARRIVED), 0) << "a locked mailbox posts nothing";
}

TEST_F(LinkPtyTest, ResultsOfTheWaitByFault) {
  // The wait's result and the frame's status are separate answers: a bad checksum still returns
  // LINK_OK and shows only as STATUS_DAMAGED, so a caller has to look at both.
  struct Case {
    const char* name;
    SimFault fault;
    int param;
    int result;
    int status;
  } cases[] = {
      {"error answer", SIM_FAULT_ERROR_ANSWER, 5, LINK_ERROR_ANSWER, 5},
      {"bad checksum", SIM_FAULT_BAD_CHECKSUM, 0, LINK_OK, STATUS_DAMAGED},
      {"split in three", SIM_FAULT_SPLIT, 3, LINK_OK, 0},
      {"notice before", SIM_FAULT_NOTICE_BEFORE, 7, LINK_OK, 0},
      {"notice after", SIM_FAULT_NOTICE_AFTER, 7, LINK_OK, 0},
      {"late but within the wait", SIM_FAULT_DELAY, 300, LINK_OK, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the status texts of the case before, so that the notice check below sees exactly one
    // line from its own case.
    bridge.Reset();
    sim.SetFault(1, c.fault, c.param);
    CPbxFrame reply;
    EXPECT_EQ(ReadVersion(reply), c.result);
    EXPECT_EQ(reply.m_status, c.status);
    if (c.status == 0) {
      EXPECT_EQ(DataText(reply), "Q301ZB470  /1.00");
    }
    if (c.fault == SIM_FAULT_NOTICE_BEFORE || c.fault == SIM_FAULT_NOTICE_AFTER) {
      EXPECT_EQ(bridge.Status(), std::vector<std::string>{"<31017>: <31008>"});
    }
    // Whatever happened, the next request is answered cleanly.
    CPbxFrame next;
    EXPECT_EQ(ReadVersion(next), LINK_OK);
    EXPECT_EQ(DataText(next), "Q301ZB470  /1.00");
    EXPECT_EQ(Link()->LockCount(), 0);
  }
}

TEST_F(LinkPtyTest, AProgressReportInAReadOfItsOwnIsHandedOnAndTheWaitGoesOn) {
  // Keeps kind, done and total of every frame handed to listeners. The two words are read in the
  // order in which the frame carries them.
  struct Recorder : CPbxListener {
    void OnFrame(CPbxFrame& frame) override {
      uint16_t done = 0, all = 0;
      frame.GetWord(done);
      frame.GetWord(all);
      frames.push_back({frame.m_kind, done, all});
    }
    std::vector<std::array<int, 3>> frames;
  } listener; // registered while it lives
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    // The parameter n comes back as the progress value: 1 of 100 in the first round, 2 of 100 in
    // the second. The report goes to the listener, while the same wait goes on to return the
    // version reply.
    sim.SetFault(1, SIM_FAULT_PROGRESS_BEFORE, n);
    CPbxFrame reply;
    EXPECT_EQ(ReadVersion(reply), LINK_OK);
    EXPECT_FALSE(reply.IsDamaged());
    EXPECT_EQ(reply.m_command, CMD_READ_VERSION);
    EXPECT_EQ(DataText(reply), "Q301ZB470  /1.00");
  }
  EXPECT_EQ(listener.frames,
            (std::vector<std::array<int, 3>>{{KIND_PROGRESS, 1, 100}, {KIND_PROGRESS, 2, 100}}));
}

TEST_F(LinkPtyTest, SilenceGivesNoReply) {
  // Without the scaled clock this test would sit through the full 30 s wait.
  Fast();
  sim.SetSilent(true);
  CPbxFrame reply;
  EXPECT_EQ(ReadVersion(reply), LINK_NO_REPLY);
  EXPECT_EQ(reply.GetErrorText(LINK_NO_REPLY), "<31001>");
}

TEST_F(LinkPtyTest, GarbageBeforeAReplyIsReportedAndTheNextRequestStartsClean) {
  for (Bytes garbage : {Bytes{0xFF, 0xFF, 0x13}, Bytes{0x00, 0x01}}) {
    // The damaged reply still ends the wait with LINK_OK. The request that follows uses another
    // command, so leftover bytes of the version reply could not pass for its answer.
    sim.SetFault(1, SIM_FAULT_GARBAGE, 0, garbage);
    CPbxFrame reply;
    EXPECT_EQ(ReadVersion(reply), LINK_OK);
    EXPECT_TRUE(reply.IsDamaged());
    EXPECT_EQ(reply.m_status, STATUS_DAMAGED);
    std::this_thread::sleep_for(milliseconds(50)); // let any rest of the reply arrive
    CPbxFrame next;
    ASSERT_EQ(Request(CMD_READ_ITEM, {0, 10, 0, 0, 0, 1, 0, 0}, next), LINK_OK);
    EXPECT_EQ(next.m_command, CMD_READ_ITEM);
    EXPECT_FALSE(next.IsDamaged());
  }
}

TEST_F(LinkPtyTest, ReplyAfterItsTimeOutIsNotTakenForTheNextOne) {
  Fast(); // the 30 s wait takes 0.3 s
  sim.SetFault(1, SIM_FAULT_DELAY, 800);
  CPbxFrame reply;
  EXPECT_EQ(ReadVersion(reply), LINK_NO_REPLY);
  // Real time, not scaled: the wait gave up after about 0.3 s, and 0.9 s more takes the test past
  // the 0.8 s delay, so the stale reply is in before the next request goes out.
  std::this_thread::sleep_for(milliseconds(900)); // the late version reply lands
  // The next request gets its normal waiting time again; at 100 times the speed a slow machine
  // could time out.
  zb::setClock(nullptr);
  CPbxFrame next;
  ASSERT_EQ(Request(CMD_READ_ITEM, {0, 10, 0, 0, 0, 1, 0, 0}, next), LINK_OK);
  EXPECT_EQ(next.m_command, CMD_READ_ITEM);
  EXPECT_EQ(next.m_dataLength, 2);
}

TEST_F(LinkPtyTest, DroppedLineGivesLineLostAndOneNotice) {
  CPbxFrame first;
  ASSERT_EQ(ReadVersion(first), LINK_OK);
  sim.SetFault(1, SIM_FAULT_DROP_LINE);
  // Three seconds is far below the 30 s reply time-out, so passing shows that the wait noticed the
  // lost line and did not just run out.
  auto start = steady_clock::now();
  CPbxFrame reply;
  EXPECT_EQ(ReadVersion(reply), LINK_LOST);
  EXPECT_LT(steady_clock::now() - start, seconds(3)) << "the wait ends at its next pass";
  EXPECT_FALSE(Link()->IsCtsOn());
  // The notice may come after the wait has returned, so allow it up to a second; the loop also
  // ends early if the reader has stopped.
  for (int i = 0; i < 100 && ReaderRunning() && bridge.Count(CMD_LINK_LOST) == 0; ++i)
    std::this_thread::sleep_for(milliseconds(10));
  EXPECT_EQ(bridge.Count(CMD_LINK_LOST), 1);
  EXPECT_EQ(Link()->LockCount(), 0);
}

TEST_F(LinkPtyTest, ALineDroppedAfterTheReplyKeepsTheReplyAndGivesOneNotice) {
  sim.SetFault(1, SIM_FAULT_DROP_AFTER, 20);
  CPbxFrame reply;
  EXPECT_EQ(ReadVersion(reply), LINK_OK);
  for (int i = 0; i < 100 && bridge.Count(CMD_LINK_LOST) == 0; ++i)
    std::this_thread::sleep_for(milliseconds(10));
  EXPECT_EQ(bridge.Count(CMD_LINK_LOST), 1);
  EXPECT_FALSE(Link()->IsCtsOn());
}

TEST_F(LinkPtyTest, SendOnALostLineReturnsLineLostAtOnce) {
  CCommLink* link = Link();
  ASSERT_TRUE(link->IsCtsOn());
  sim.DropLine();
  // Wait until the link itself has seen the drop; only then does the request test sending on a
  // line already known to be lost.
  for (int i = 0; i < 100 && link->IsCtsOn(); ++i)
    std::this_thread::sleep_for(milliseconds(10));
  auto start = steady_clock::now();
  CPbxFrame reply;
  EXPECT_EQ(ReadVersion(reply), LINK_LOST);
  EXPECT_LT(steady_clock::now() - start, seconds(1));
}

TEST_F(LinkPtyTest, PortThatCannotOpenReportsNoClearToSend) {
  // Has to be written before Link(), which opens the device. A failed open still gives a link
  // object, and the failure shows only as clear-to-send off and LINK_LOST.
  zb::profile().writeString("CommDevices", "COM1", "/nonexistent/zb470-port");
  CCommLink* link = Link();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->m_kind, LINK_SERIAL);
  EXPECT_FALSE(link->IsCtsOn());
  CPbxFrame reply;
  EXPECT_EQ(reply.WaitReply(), LINK_LOST);
}

// A port index outside the port settings' range opens no device, whatever "CommDevices" maps.
TEST_F(LinkPtyTest, PortIndexOutsideTheSettingsRangeOpensNothing) {
  struct Case {
    int port;
    // The name is the index plus one: 4 gives COM5 and -1 gives COM0. INT_MAX plus one wraps round
    // to -2147483648.
    const char* key; // the "COM%d" name the index would have
  } cases[] = {{4, "COM5"}, {-1, "COM0"}, {INT_MAX, "COM-2147483648"}, {INT_MIN, "COM-2147483647"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    // Each odd name is mapped to the working simulator, so a missing range check would open the
    // port and turn clear-to-send on.
    zb::profile().writeString("CommDevices", c.key, sim.DevicePath());
    SaveCommParam(c.port, 9600, 8, 0, 0, 0);
    EXPECT_EQ(CommDevicePath(c.port), "");
    CCommLink* link = Link();
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->IsCtsOn());
    CPbxFrame reply;
    EXPECT_EQ(reply.WaitReply(), LINK_LOST);
    // GetCommLink returns an existing link unchanged, so without this the next case would test the
    // old port.
    DeleteCommLink();
  }
}

TEST_F(LinkPtyTest, ReceiveFlowControlIsXoffOnlyAndFollowsTheXonFlag) {
  CCommLink* link = Link();
  link->SetSpeed(1); // a login speed clears the XON flag, whatever ran before
  ASSERT_FALSE(CommXonFlag());
  termios t{};
  // Fd() is asked for again before each look, since a speed change reopens the port and an earlier
  // descriptor may be stale.
  ASSERT_EQ(tcgetattr(link->Fd(), &t), 0);
  EXPECT_EQ(t.c_iflag & IXOFF, 0u) << "off while the XON flag is clear";
  EXPECT_EQ(t.c_iflag & IXON, 0u);
  link->ClearDtr(); // back to the saved settings with the XON flag set
  ASSERT_EQ(tcgetattr(link->Fd(), &t), 0);
  EXPECT_NE(t.c_iflag & IXOFF, 0u);
  // With IXON set the terminal driver would act on received XON and XOFF bytes and swallow them;
  // IXOFF only governs what the driver sends to throttle the other side.
  EXPECT_EQ(t.c_iflag & IXON, 0u) << "the exchange's XON must reach the login";
  link->SetSpeed(1);
  ASSERT_EQ(tcgetattr(link->Fd(), &t), 0);
  EXPECT_EQ(t.c_iflag & IXOFF, 0u);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B115200));
  // The link still talks after reopening.
  CPbxFrame reply;
  EXPECT_EQ(ReadVersion(reply), LINK_OK);
}

TEST_F(LinkPtyTest, SpeedSwitchesAndTimeOuts) {
  CCommLink* link = Link();
  EXPECT_EQ(link->m_speedToken, "RMT");
  EXPECT_EQ(link->m_speedCode, 31);
  EXPECT_EQ(link->ActiveLineSettings().speed, 9600);
  link->SetSpeed(2);
  EXPECT_EQ(link->ActiveLineSettings().speed, 57600);
  EXPECT_EQ(link->m_timeouts.readInterval, 60);
  EXPECT_EQ(link->m_timeouts.readConstant, 400);
  EXPECT_EQ(link->m_timeouts.writePerByte, 4);
  EXPECT_EQ(link->m_speedToken, "RMT");
  link->SetSpeed(9); // any other code keeps the settings, reopening the port
  EXPECT_EQ(link->ActiveLineSettings().speed, 57600);
  link->SetSpeed(0);
  EXPECT_EQ(link->ActiveLineSettings().speed, 9600);

  // From 19200 up there is a fixed constant and no per-byte part. The slower rates fit 10000 /
  // speed + 1 in whole numbers: 1200 gives 8 + 1 = 9 and 150 gives 66 + 1 = 67. Speed 5 does not
  // follow this and gets the 9600 values.
  struct {
    int speed, interval, perByte, constant, writePerByte;
  } table[] = {{115200, 30, 0, 200, 2},   {57600, 60, 0, 400, 4}, {38400, 80, 0, 600, 6},
               {19200, 160, 0, 1200, 12}, {9600, 30, 2, 0, 2},    {1200, 30, 9, 0, 9},
               {150, 30, 67, 0, 67},      {100, 30, 101, 0, 101}, {5, 30, 2, 0, 2}};
  for (auto c : table) {
    CommTimeouts t = CCommLink::TimeoutsFor(c.speed);
    EXPECT_EQ(t.readInterval, c.interval) << c.speed;
    EXPECT_EQ(t.readPerByte, c.perByte) << c.speed;
    EXPECT_EQ(t.readConstant, c.constant) << c.speed;
    EXPECT_EQ(t.writePerByte, c.writePerByte) << c.speed;
  }
}

TEST_F(LinkPtyTest, FirstRunWritesDefaultsAndStoredSettingsAreRead) {
  for (const char* key : {"port", "speed", "dbits", "sbits", "parity", "crcode"})
    zb::profile().writeString("CommParam", key, "");
  SaveCommParam(0, 9600, 8, 0, 0, 0);
  for (const char* key : {"port", "speed", "dbits", "sbits", "parity", "crcode"})
    zb::profile().writeString("CommParam", key, "");
  // The keys were blanked just before, so the values read back below were written while the link
  // was being created.
  ASSERT_NE(Link(), nullptr);
  EXPECT_EQ(zb::profile().getInt("CommParam", "port", -1), 0);
  EXPECT_EQ(zb::profile().getInt("CommParam", "speed", -1), 9600);
  EXPECT_EQ(zb::profile().getInt("CommParam", "dbits", -1), 8);
  EXPECT_EQ(zb::profile().getInt("CommParam", "crcode", -1), 0);
  DeleteCommLink();

  zb::profile().writeString("CommDevices", "COM3", sim.DevicePath());
  // The stored port counts from 0, so 2 opens COM3.
  zb::profile().writeInt("CommParam", "port", 2);
  zb::profile().writeString("CommParam", "speed", "");
  zb::profile().writeString("CommParam", "dbits", "");
  CCommLink* link = Link();
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->IsCtsOn()) << "COM3 opened";
  EXPECT_EQ(link->ActiveLineSettings().speed, 100);
  // Follows from the speed of 100: 10000 / 100 + 1 = 101.
  EXPECT_EQ(link->m_timeouts.writePerByte, 101);
  int port, speed, dbits, sbits, parity, crcode;
  GetCommParam(port, speed, dbits, sbits, parity, crcode);
  EXPECT_EQ(port, 2);
  EXPECT_EQ(speed, 100);
  EXPECT_EQ(dbits, 100); // a key missing while "port" exists reads as 100
}

TEST_F(LinkPtyTest, GetCommLinkKeepsTheExistingLinkWhateverItsKind) {
  CCommLink* serial = Link();
  // Kind and second argument count only when a link is created; to change kind, the current link
  // has to be deleted first.
  EXPECT_EQ(GetCommLink(LINK_MODEM, 42), serial);
  EXPECT_EQ(CurrentCommLink(), serial);
  DeleteCommLink();
  EXPECT_EQ(CurrentCommLink(), nullptr);
  StopComm(); // with no reader running: nothing
  EXPECT_FALSE(ReaderRunning());
}

TEST_F(LinkPtyTest, ReaderStopsPromptlyEvenWhileWaitingForRoom) {
  CCommLink* link = Link();
  // Nothing reads the mailbox during this test, so it fills to kCapacity and the reader is left
  // waiting for room. DeleteCommLink must end that wait, or it would hang on the reader.
  link->LockMailbox();
  sim.SendRaw(Bytes(3000, 0x00)); // more than the mailbox holds: the reader waits for room
  for (int i = 0; i < 200 && link->Mailbox().ByteCount() < CommMailbox::kCapacity; ++i)
    std::this_thread::sleep_for(milliseconds(5));
  EXPECT_EQ(link->Mailbox().ByteCount(), CommMailbox::kCapacity);
  auto start = steady_clock::now();
  DeleteCommLink();
  EXPECT_LT(steady_clock::now() - start, seconds(1));
  EXPECT_FALSE(ReaderRunning());
}

TEST_F(LinkPtyTest, UnlockedMailboxPostsDataArrivedAndKeepsTheBytes) {
  CCommLink* link = Link();
  sim.SendErrorNotice(7);
  for (int i = 0; i < 200 && bridge.Count(CMD_DATA_ARRIVED) == 0; ++i)
    std::this_thread::sleep_for(milliseconds(5));
  // At least one, not exactly one, because a notice arriving in pieces may be announced more than
  // once.
  EXPECT_GE(bridge.Count(CMD_DATA_ARRIVED), 1);
  CPbxFrame f;
  EXPECT_EQ(link->ReadFrame(f), 6);
  // ReadFrame only delivers the bytes; the kind and status are looked at after ParseHeader has
  // run.
  f.ParseHeader();
  EXPECT_TRUE(f.IsErrorNotice());
  EXPECT_EQ(f.m_status, 7);
  sim.SendProgress({3, 9});
  CPbxFrame raw;
  // The frame may arrive in pieces, so keep reading until seven bytes are there, for at most about
  // a second.
  for (int i = 0; i < 200 && raw.Size() < 7; ++i) {
    link->ReadRaw(raw);
    std::this_thread::sleep_for(milliseconds(5));
  }
  EXPECT_EQ(raw.Bytes(), CZbSim::MakeFrame(0x40, 0, 3, {9}));
}

} // namespace

namespace {

// An in-memory channel: the test puts bytes into incoming and looks at sent. The link's reader
// calls Receive while the test runs, so the test must hold m whenever it touches these members.
class FakeIsdn : public IIsdnChannel {
public:
  int Receive(uint8_t* buf, int size, int) override {
    std::lock_guard<std::mutex> lock(m);
    // A negative result is how the channel reports a lost connection; the link answers it with
    // CMD_LINK_LOST.
    if (gone)
      return -9999;
    // Hands over at most size bytes and keeps the rest for the next call. With nothing queued it
    // returns 0 at once, ignoring the third argument.
    int n = std::min(size, static_cast<int>(incoming.size()));
    std::copy(incoming.begin(), incoming.begin() + n, buf);
    incoming.erase(incoming.begin(), incoming.begin() + n);
    return n;
  }
  int Send(const uint8_t* bytes, int count) override {
    std::lock_guard<std::mutex> lock(m);
    sent.insert(sent.end(), bytes, bytes + count);
    return 0;
  }
  std::mutex m;
  std::vector<uint8_t> incoming, sent;
  bool gone = false;
};

TEST_F(LinkPtyTest, IsdnLinkWorksThroughItsChannel) {
  FakeIsdn isdn;
  // The channel must be in place before the ISDN link is created.
  SetIsdnChannel(&isdn);
  CCommLink* link = GetCommLink(LINK_ISDN, -1);
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->IsCtsOn()) << "no line at all, still true";
  link->ClearDtr(); // nothing on an ISDN link
  CPbxPacket p(CMD_READ_VERSION, ADDR_LOCAL);
  p.PutByte(1);
  p.Finish();
  EXPECT_EQ(link->SendPacket(p), 6);
  {
    // The inner block frees the lock before WaitReply; if it were still held, Receive would block
    // and the answer could never reach the mailbox.
    std::lock_guard<std::mutex> lock(isdn.m);
    EXPECT_EQ(isdn.sent, (Bytes{0x00, 0x04, 0x00, 0x04, 0x01, 0x05}));
    Bytes answer = CZbSim::MakeFrame(1, 4, 0, Bytes(16, 'v'));
    isdn.incoming = answer;
  }
  CPbxFrame reply;
  link->LockMailbox();
  EXPECT_EQ(reply.WaitReply(), LINK_OK);
  link->UnlockMailbox();
  EXPECT_EQ(reply.m_dataLength, 16);
  {
    std::lock_guard<std::mutex> lock(isdn.m);
    isdn.gone = true;
  }
  for (int i = 0; i < 200 && bridge.Count(CMD_LINK_LOST) == 0; ++i)
    std::this_thread::sleep_for(milliseconds(5));
  EXPECT_EQ(bridge.Count(CMD_LINK_LOST), 1);
  // The link goes first, because its reader may still be calling the channel, and isdn is a local
  // that ends with this test.
  DeleteCommLink();
  SetIsdnChannel(nullptr);
}

} // namespace
