// The simulated exchange's program memory and maintenance commands, and the request queue's
// edge cases against it over a pseudo-terminal.
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "maintenance/RequestQueue.h"
#include "maintenance/SRecordWriter.h"
#include "platform/core/DueTimers.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/maintenance/RomFileBuilder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

// Checks two things over one link: how the simulated exchange answers single requests, and how
// CRequestQueue sends, times, repeats and matches them. Exchange sends one packet and waits for
// its answer, leaving the queue out. For the queue's tests the fixture is the queue's owner, so
// the timers the queue asks for land in a list that the test runs itself, on a scaled clock.
// Control goes from a due timer to Pump or OnTimeOut and from there back into SetTimer. A request
// sits in the send list first, then awaits its answer under a timer id.
std::unique_ptr<CPbxPacket> Packet(uint8_t command, const std::vector<uint8_t>& params) {
  auto p = std::make_unique<CPbxPacket>(command, ADDR_LOCAL);
  for (uint8_t b : params)
    p->PutByte(b);
  p->Finish();
  return p;
}

std::unique_ptr<CPbxPacket> WritePacket(uint32_t address, const std::vector<uint8_t>& data) {
  auto p = std::make_unique<CPbxPacket>(CMD_WRITE_FLASH, ADDR_LOCAL);
  p->PutWord(static_cast<uint16_t>(data.size()));
  p->PutDword(address);
  for (uint8_t b : data)
    p->PutByte(b);
  p->Finish();
  return p;
}

// The default timeout of 60000 is far above the limit of 5000 in WaitRequests, so request timers
// do not run out while a test waits for traffic.
std::unique_ptr<CQueuedRequest> Request(std::unique_ptr<CPbxPacket> p, uint32_t timeout = 60000) {
  return std::make_unique<CQueuedRequest>(std::move(p), timeout);
}

class MaintSimTest : public SimFixture {
protected:
  // Sends one request and waits for its answer: the link result (0 or 144).
  int Exchange(std::unique_ptr<CPbxPacket> p, CPbxFrame& reply) {
    CCommLink* link = Link();
    // The lock is held from before the send until the wait is over, so nobody taking the same lock
    // can come between a request and its answer.
    link->LockMailbox();
    link->SendPacket(*p);
    int r = reply.WaitReply();
    link->UnlockMailbox();
    return r;
  }
  // EXPECT is used because the ASSERT macros return without a value, which a function returning
  // one cannot do. A refusal comes back as a status with a link result of 0.
  uint8_t Status(uint8_t command, const std::vector<uint8_t>& params) {
    CPbxFrame reply;
    EXPECT_EQ(Exchange(Packet(command, params), reply), 0);
    return reply.m_status;
  }
};

TEST_F(MaintSimTest, MaintenanceModeGuardsEraseWriteAndSum) {
  auto before = sim.SoftwareSystem(1);
  struct Step {
    const char* name;
    std::unique_ptr<CPbxPacket> request;
    uint8_t status;
  };
  // The order matters, as the steps work on the state earlier ones left. Two bytes at 0x27FFFF
  // would reach 0x280000, one past the last address, while two at 0x27FFFE just fit. The erase
  // between them wipes the 1, 2, 3 at 0x010000, which is why that address reads 0xFF at the end.
  Step steps[] = {
      {"erase refused outside", Packet(CMD_ERASE, {0xFF}), CSimFlash::kRefused},
      {"write refused outside", WritePacket(0x010000, {1, 2, 3}), CSimFlash::kRefused},
      {"sum refused outside", Packet(CMD_END_FLASH_WRITE, {2}), CSimFlash::kRefused},
      {"enter", Packet(CMD_MAINTENANCE_MODE, {'r'}), 'r'},
      {"erase", Packet(CMD_ERASE, {0xFF}), 0},
      {"write", WritePacket(0x010000, {1, 2, 3}), 0},
      {"write past the end", WritePacket(0x27FFFF, {1, 2}), CSimFlash::kBadRequest},
      {"erase after a failed check", Packet(CMD_ERASE, {0xFD}), 0},
      {"write again", WritePacket(0x27FFFE, {7, 8}), 0},
      {"leave", Packet(CMD_MAINTENANCE_MODE, {0}), 0},
  };
  for (Step& s : steps) {
    SCOPED_TRACE(s.name);
    CPbxFrame reply;
    // Command and address are read before the request is moved into Exchange, since s.request is
    // null afterwards.
    bool write = s.request->m_command == CMD_WRITE_FLASH;
    uint32_t address = 0;
    WriteRequestAddress(*s.request, address);
    ASSERT_EQ(Exchange(std::move(s.request), reply), 0);
    EXPECT_EQ(reply.m_status, s.status);
    if (write) {
      ASSERT_EQ(reply.m_dataLength, 4);
      uint32_t echoed;
      reply.GetDword(echoed);
      EXPECT_EQ(echoed, address);
    }
  }
  EXPECT_FALSE(sim.InMaintenanceMode());
  auto standby = sim.SoftwareSystem(2);
  EXPECT_EQ(standby[0x010000], 0xFF) << "erased by 7 0xFD";
  EXPECT_EQ(standby[0x27FFFE], 7);
  EXPECT_EQ(sim.SoftwareSystem(1), before) << "the running system is never written";
}

TEST_F(MaintSimTest, DiagnosticTextsAreAnsweredFromTheCodeTable) {
  struct Step {
    const char* text;
    const char* answer;
  };
  const Step steps[] = {
      {"M1 3", "OK 0"},    {"M2", "OK 0"},    {"IF 1,2", "OK 2,1"}, {"M6", "OK 1"},
      {"M2 1", "ER 0001"}, {"M1", "ER 0001"}, {"M8 3,", "ER 0001"}, {"M3 0A,FF,1", "ER 0001"},
      {"ZZ", "ER 0000"},   {"M", "ER 0000"},  {"I7 1,12", "OK"},
  };
  sim.SetDiagnosticAnswer("M6", "OK 0");
  sim.SetDiagnosticAnswer("M6", "");
  sim.SetDiagnosticAnswer("I7", "ER 0006");
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    std::vector<uint8_t> text(s.text, s.text + std::strlen(s.text));
    text.push_back(0x0D);
    CPbxFrame reply;
    ASSERT_EQ(Exchange(Packet(CMD_DIAGNOSTIC_TEXT, text), reply), 0);
    EXPECT_EQ(reply.m_command, CMD_DIAGNOSTIC_TEXT);
    EXPECT_EQ(reply.m_status, 0);
    const std::string answer(reply.Data() + reply.m_cursor,
                             reply.Data() + reply.m_cursor + reply.m_dataLength);
    EXPECT_EQ(answer, std::string(s.text) == "I7 1,12" ? "ER 0006" : s.answer);
  }
  EXPECT_EQ(sim.DiagnosticTexts().size(), std::size(steps));
  EXPECT_EQ(sim.DiagnosticTexts()[2], "IF 1,2");
  // A text without its carriage return is a bad request.
  CPbxFrame reply;
  EXPECT_NE(Exchange(Packet(CMD_DIAGNOSTIC_TEXT, {'M', '2'}), reply), 0);
}

TEST_F(MaintSimTest, VersionsActiveSystemAndSum) {
  zbtest::RomFileBuilder b;
  b.Run(0x010000, zbtest::Bytes(64, 1))
      .Record(kRomVersionAddress, zbtest::TextBytes("Q101ZB470  /1.05"));
  zbtest::TempFolder dir;
  zbtest::writeFile(dir.file("s2.s"), b.Text());
  ASSERT_EQ(sim.LoadSoftwareFile(2, dir.file("s2.s")), 0);
  // The version read next still finds the loaded text, so a failed load leaves system 2 as it was.
  EXPECT_NE(sim.LoadSoftwareFile(2, dir.file("none.s")), 0);
  CPbxFrame reply;
  ASSERT_EQ(Exchange(Packet(CMD_READ_VERSION, {2}), reply), 0);
  EXPECT_EQ(std::string(reply.Data() + reply.m_cursor, reply.Data() + reply.m_cursor + 16),
            "Q101ZB470  /1.05");
  CPbxFrame active;
  ASSERT_EQ(Exchange(Packet(CMD_READ_VERSION, {1}), active), 0);
  EXPECT_EQ(std::string(active.Data() + active.m_cursor, active.Data() + active.m_cursor + 16),
            "Q301ZB470  /1.00");
  CPbxFrame system;
  ASSERT_EQ(Exchange(Packet(CMD_READ_ACTIVE_SYSTEM, {}), system), 0);
  uint8_t n;
  system.GetByte(n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(Status(CMD_MAINTENANCE_MODE, {'r'}), 'r');
  CPbxFrame sum;
  ASSERT_EQ(Exchange(Packet(CMD_END_FLASH_WRITE, {2}), sum), 0);
  uint16_t value;
  sum.GetWord(value);
  // Both sides must count the addresses the file leaves out as 0xFF for the sums to agree.
  EXPECT_EQ(value, b.Sum());
}

TEST_F(MaintSimTest, FaultsOnMaintenanceAnswers) {
  EXPECT_EQ(Status(CMD_MAINTENANCE_MODE, {'r'}), 'r');
  sim.SetFault(1, SIM_FAULT_REFUSE, 5);
  EXPECT_EQ(Status(CMD_ERASE, {0xFF}), 5);
  sim.SetFault(1, SIM_FAULT_ECHO_ADDRESS, 0x0103E8);
  CPbxFrame reply;
  ASSERT_EQ(Exchange(WritePacket(0x010000, {1}), reply), 0);
  uint32_t echoed;
  reply.GetDword(echoed);
  EXPECT_EQ(echoed, 0x0103E8u);
  sim.SetWriteEcho(false);
  CPbxFrame bare;
  ASSERT_EQ(Exchange(WritePacket(0x010000, {1}), bare), 0);
  EXPECT_EQ(bare.m_dataLength, 0);
}

// --- The queue ---

constexpr int kPump = 2;

// Acts as the queue's owner. Timers fire on the test's own thread, and only inside RunUntil, so a
// test that calls Pump by hand knows what was sent between two lines. WaitRequests and Answers go
// through RunUntil, so due timers fire inside them too.
class QueueTest : public MaintSimTest, public CRequestQueue::IOwner {
protected:
  void SetUp() override {
    MaintSimTest::SetUp();
    m_fast = std::make_unique<zb::ScaledClock>(50);
    zb::setClock(m_fast.get());
    ASSERT_NE(Link(), nullptr);
  }
  void SetTimer(int id, int ms) override {
    // armed is a history: re-arming adds an entry and KillTimer removes none. Whether a timer runs
    // now is asked of timers.IsArmed.
    armed.push_back({id, ms});
    timers.Set(id, ms);
  }
  void KillTimer(int id) override { timers.Kill(id); }
  CCommLink* Link() override { return noLink ? nullptr : MaintSimTest::Link(); }

  // Pump arms kPump again itself, so one start keeps it going. Other ids are taken for request
  // timers, and what OnTimeOut made of them is kept in order.
  void OnTimer(int id) {
    if (id == kPump) {
      queue.Pump();
      return;
    }
    results.push_back(queue.OnTimeOut(static_cast<uint32_t>(id)));
  }
  // Fires due timers until pred holds (true) or the clock's limit passes.
  bool RunUntil(const std::function<bool()>& pred, int limitMs) {
    // The limit is measured on the installed clock, which SetUp has scaled, while the sleep below
    // is real time. pred is tried before any timer runs, so a condition already met fires nothing.
    auto end = zb::clock().now() + std::chrono::milliseconds(limitMs);
    while (!pred()) {
      if (zb::clock().now() > end)
        return false;
      timers.RunDue();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // A request counted as sent may still be on its way through the pseudo-terminal, so tests wait
  // here before looking at what arrived.
  bool WaitRequests(size_t n) {
    return RunUntil([&] { return sim.RequestCount() >= n; }, 5000);
  }
  std::vector<int> RequestTimerIds() const {
    std::vector<int> ids;
    for (auto [id, ms] : armed)
      if (id != kPump)
        ids.push_back(id);
    return ids;
  }
  std::vector<uint8_t> Commands() const {
    std::vector<uint8_t> v;
    for (const auto& r : sim.Requests())
      v.push_back(r[3]);
    return v;
  }
  // The answers now in the mailbox.
  CPbxFrame Answers(size_t count) {
    CPbxFrame frames;
    // Walks the raw bytes frame by frame: two length bytes, high byte first, then that many more.
    // With 9 bytes and a first length of 4, at moves to 6 and one frame is whole; a next length of
    // 10 moves it to 18, past the end, and is not counted. Running out of time is not reported, so
    // the caller checks what it got.
    RunUntil(
        [&] {
          Link()->ReadRaw(frames);
          size_t whole = 0, at = 0;
          while (at + 2 <= frames.Size()) {
            at += 2 + (frames.Data()[at] << 8 | frames.Data()[at + 1]);
            if (at <= frames.Size())
              ++whole;
          }
          return whole >= count;
        },
        5000);
    return frames;
  }

  // Declared before queue and so destroyed after it, which lets KillTimer work for as long as the
  // queue exists.
  CDueTimers timers{[this](int id) { OnTimer(id); }};
  // 31 is the pause after a send; a pump that finds nothing to send comes back after 2 instead.
  CRequestQueue queue{this, kPump, 31};
  std::vector<std::pair<int, int>> armed;
  std::vector<int> results;
  bool noLink = false;
  std::unique_ptr<zb::ScaledClock> m_fast;
};

TEST_F(QueueTest, IdsAre16Then32AfterTheCounterIsClearedAndWrapPast0) {
  queue.m_timerCounter = 0;
  queue.Add(Request(Packet(CMD_READ_ACTIVE_SYSTEM, {})));
  queue.Add(Request(Packet(CMD_READ_ACTIVE_SYSTEM, {})));
  EXPECT_EQ(queue.Pump(), CRequestQueue::PUMP_SENT);
  EXPECT_EQ(queue.Pump(), CRequestQueue::PUMP_SENT);
  EXPECT_EQ(RequestTimerIds(), (std::vector<int>{16, 32}));
  EXPECT_EQ(armed.back(), (std::pair<int, int>{kPump, 31})) << "re-armed with the send interval";
  queue.m_timerCounter = CRequestQueue::kMaxCounter;
  queue.Add(Request(Packet(CMD_READ_ACTIVE_SYSTEM, {})));
  queue.Pump();
  EXPECT_EQ(RequestTimerIds().back(), 16);
  EXPECT_TRUE(WaitRequests(3));
}

// An owner tells request timers from its own by the number alone, so the two sets must not meet.
// Request ids go up in steps of 16, and the wrap is included because an id of 0 would mean no
// timer.
TEST_F(QueueTest, EveryRequestTimerIsOneAndNoOwnerTimerIs) {
  queue.m_timerCounter = CRequestQueue::kMaxCounter - 1;
  for (int i = 0; i < 3; ++i)
    queue.Add(Request(Packet(CMD_READ_ACTIVE_SYSTEM, {})));
  for (int i = 0; i < 3; ++i)
    queue.Pump();
  const std::vector<int> ids = RequestTimerIds(); // the last two ids before the wrap, then 16
  ASSERT_EQ(ids.size(), 3u);
  for (int id : ids)
    EXPECT_TRUE(CRequestQueue::IsRequestTimer(id)) << id;
  // The owners' own timers (1 to 5), no timer (0), and ids between the requests' ones.
  for (int id : {0, 1, 2, 3, 4, 5, 8, 15, 17, 24, 31, -16})
    EXPECT_FALSE(CRequestQueue::IsRequestTimer(id)) << id;
  EXPECT_TRUE(WaitRequests(3));
}

TEST_F(QueueTest, ARequestNeverAnsweredGoesOutThreeTimesWithNewIdsThenFails) {
  sim.SetSilent(true);
  queue.m_outstanding = 1;
  queue.Add(Request(Packet(CMD_ERASE, {0xFF}), 60000));
  timers.Set(kPump, 0);
  // Three timeouts of 60000 make 180000, which leaves 20000 of the limit for the pumps between
  // them.
  ASSERT_TRUE(RunUntil([&] { return queue.m_failed; }, 200000));
  EXPECT_EQ(RequestTimerIds(), (std::vector<int>{16, 32, 48}));
  EXPECT_EQ(results,
            (std::vector<int>{CRequestQueue::TIMEOUT_REQUEUED, CRequestQueue::TIMEOUT_REQUEUED,
                              CRequestQueue::TIMEOUT_FAILED}));
  EXPECT_EQ(queue.m_outstanding, 0);
  EXPECT_EQ(Commands(), (std::vector<uint8_t>{CMD_ERASE, CMD_ERASE, CMD_ERASE}));
  EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(QueueTest, ARepeatGoesBeforeRequestsAddedEarlier) {
  queue.Add(Request(Packet(CMD_MAINTENANCE_MODE, {'r'})));
  queue.Add(Request(Packet(CMD_READ_ACTIVE_SYSTEM, {})));
  queue.Pump();
  auto first = queue.TakeOldest(CMD_MAINTENANCE_MODE);
  ASSERT_NE(first, nullptr);
  // Retry puts the request at the front of the send list, ahead of the one that has waited there
  // since the start.
  EXPECT_TRUE(queue.Retry(std::move(first)));
  queue.Pump();
  queue.Pump();
  ASSERT_TRUE(WaitRequests(3));
  EXPECT_EQ(Commands(), (std::vector<uint8_t>{CMD_MAINTENANCE_MODE, CMD_MAINTENANCE_MODE,
                                              CMD_READ_ACTIVE_SYSTEM}));
}

TEST_F(QueueTest, RetryWithoutRetriesLeftDeletes) {
  auto r = Request(Packet(CMD_ERASE, {0xFF}));
  // With 1 left the last send is used up, so Retry refuses. Having been given ownership, it also
  // ends the request.
  r->m_retriesLeft = 1;
  EXPECT_FALSE(queue.Retry(std::move(r)));
  EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(QueueTest, AfterRequeueAllTheOldTimerIsIgnored) {
  sim.SetSilent(true);
  queue.Add(Request(Packet(CMD_ERASE, {0xFF})));
  queue.Pump();
  queue.RequeueAll();
  EXPECT_EQ(queue.AwaitingCount(), 0u);
  EXPECT_EQ(queue.SendCount(), 1u);
  queue.Pump();
  EXPECT_EQ(RequestTimerIds(), (std::vector<int>{16, 32}));
  // A timeout for 16 can still come in after the request went out again under 32. Acting on it
  // would repeat a request whose new timer is running.
  EXPECT_EQ(queue.OnTimeOut(16), CRequestQueue::TIMEOUT_IGNORED);
  EXPECT_EQ(queue.AwaitingCount(), 1u);
  EXPECT_TRUE(WaitRequests(2));
}

TEST_F(QueueTest, AnEchoedAddressTakesItsOwnWrite) {
  EXPECT_EQ(Status(CMD_MAINTENANCE_MODE, {'r'}), 'r');
  sim.ClearRequests();
  // The first answer echoes the second write's address.
  sim.SetFault(1, SIM_FAULT_ECHO_ADDRESS, 0x0103E8);
  queue.SendNow(Request(WritePacket(0x010000, zbtest::Bytes(1000, 1))));
  queue.SendNow(Request(WritePacket(0x0103E8, zbtest::Bytes(1000, 2))));
  CPbxFrame answers = Answers(1);
  answers.ParseHeader();
  ASSERT_EQ(answers.m_command, CMD_WRITE_FLASH);
  uint32_t echoed;
  answers.GetDword(echoed);
  EXPECT_EQ(echoed, 0x0103E8u);
  // Matching goes by address, not age: the oldest request awaiting is the write for 0x010000.
  auto taken = queue.TakeByAddress(echoed);
  ASSERT_NE(taken, nullptr);
  uint32_t address;
  ASSERT_TRUE(WriteRequestAddress(*taken->m_packet, address));
  EXPECT_EQ(address, 0x0103E8u);
  EXPECT_EQ(taken->m_timerId, 32u);
  EXPECT_EQ(queue.AwaitingCount(), 1u) << "the write for 0x010000 still awaits";
  EXPECT_FALSE(timers.IsArmed(32));
  EXPECT_TRUE(timers.IsArmed(16));
  EXPECT_EQ(queue.TakeByAddress(0x0103E8), nullptr) << "counted once";
}

TEST_F(QueueTest, ALateAnswerTakesAWriteMovedBackAndNoneOtherwise) {
  queue.SendNow(Request(WritePacket(0x010000, {1})));
  queue.Add(Request(WritePacket(0x020000, {1}))); // never sent
  queue.RequeueAll();
  EXPECT_EQ(queue.TakeByAddress(0x020000), nullptr) << "a write never sent is not answered";
  // RequeueAll put the sent write back in the send list, where its answer can still find it.
  // Taking it from there saves a second send, but it must work just for writes that have gone out
  // before.
  auto late = queue.TakeByAddress(0x010000);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(queue.SendCount(), 1u);
  EXPECT_EQ(queue.TakeByAddress(0x010000), nullptr);
  EXPECT_EQ(queue.TakeOldest(CMD_WRITE_FLASH), nullptr) << "nothing awaits";
}

TEST_F(QueueTest, AnAnswerTakesTheOldestRequestOfItsOwnCommand) {
  queue.SendNow(Request(Packet(CMD_MAINTENANCE_MODE, {'r'})));
  queue.SendNow(Request(Packet(CMD_ERASE, {0xFF})));
  queue.SendNow(Request(Packet(CMD_MAINTENANCE_MODE, {0})));
  EXPECT_EQ(queue.TakeOldest(CMD_END_FLASH_WRITE), nullptr) << "none of its command awaits";
  auto erase = queue.TakeOldest(CMD_ERASE);
  ASSERT_NE(erase, nullptr);
  EXPECT_EQ(erase->m_timerId, 32u);
  EXPECT_FALSE(timers.IsArmed(32));
  auto first = queue.TakeOldest(CMD_MAINTENANCE_MODE);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_packet->m_params.at(0), 'r');
  EXPECT_TRUE(timers.IsArmed(48)) << "the other request still awaits";
  EXPECT_EQ(queue.AwaitingCount(), 1u);
}

TEST_F(QueueTest, WithAnEmptySendListNothingIsSent) {
  EXPECT_EQ(queue.Pump(), CRequestQueue::PUMP_IDLE);
  EXPECT_EQ(armed.back(), (std::pair<int, int>{kPump, 2}));
  // Goes to timers directly and not through SetTimer, so this start adds no entry to armed, where
  // the loop below expects {kPump, 2} throughout.
  timers.Set(kPump, 0);
  ASSERT_TRUE(RunUntil([&] { return armed.size() > 5; }, 60000));
  for (auto [id, ms] : armed)
    EXPECT_EQ((std::pair<int, int>{id, ms}), (std::pair<int, int>{kPump, 2}))
        << "the pump goes on every 2 ms";
  EXPECT_EQ(sim.RequestCount(), 0u);
}

TEST_F(QueueTest, WithoutALinkTheQueueIsPurged) {
  queue.Add(Request(Packet(CMD_ERASE, {0xFF})));
  queue.Add(Request(Packet(CMD_ERASE, {0xFF})));
  // Leaves one request awaiting under timer 16 and one in the send list, so the purge has to clear
  // both.
  queue.Pump();
  noLink = true;
  EXPECT_EQ(queue.Pump(), CRequestQueue::PUMP_NO_LINK);
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_FALSE(timers.IsArmed(kPump));
  EXPECT_FALSE(timers.IsArmed(16));
}

} // namespace
