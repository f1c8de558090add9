// The SMDR monitor's state machine: lines assembled from the bytes as they arrive, the list of
// the last 200, the capture states and the capture file, the capture asked for at the start,
// an uncreatable capture file; and against the simulated exchange printing its call records over
// a pseudo-terminal, a flood of 1 MB taken without the loss of a byte.
#include "smdrmonitor/SmdrMonitor.h"
#include "shell/MessageText.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <thread>

namespace {

using zbtest::TempFolder;

class ListView : public CSmdrMonitor::IView {
public:
  void AppendLine(const std::string& text) override { lines.push_back(text); }
  void RemoveFirstLine() override { lines.erase(lines.begin()); }
  void SelectLastLine() override { selected = static_cast<int>(lines.size()) - 1; }
  void SetCaptureMenu(int state) override { menu = state; }
  void UpdateCaptureItems(int state) override { items = state; }
  std::string ChooseCaptureFile() override {
    ++choices;
    return choose;
  }
  void EndDialog(int r) override { result = r; }

  std::vector<std::string> lines;
  int selected = -1;
  int menu = -1, items = -1;
  std::string choose; // empty: the choice is cancelled
  int choices = 0;
  int result = 0;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Take(CSmdrMonitor& m, const std::string& bytes) {
  m.TakeBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

class SmdrMonitorTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetUiBridge(&boxes);
    SetMessageTextSource(&NumberedMessage);
  }
  void TearDown() override {
    SetMessageTextSource(nullptr);
    SetUiBridge(nullptr);
  }
  BoxBridge boxes;
  TempFolder dir;
  ListView view;
  CSmdrMonitor monitor{&view};
};

TEST_F(SmdrMonitorTest, ACarriageReturnEndsALineAndALineFeedIsDropped) {
  monitor.OnInitDialog(nullptr);
  EXPECT_EQ(view.menu, CSmdrMonitor::STATE_IDLE);
  Take(monitor, "AB");
  EXPECT_TRUE(view.lines.empty());
  Take(monitor, "C\r\nD");
  EXPECT_EQ(view.lines, std::vector<std::string>{"ABC"});
  EXPECT_EQ(monitor.PendingLine(), "D");
  EXPECT_EQ(view.selected, 0);
  Take(monitor, "\r\r");
  EXPECT_EQ(view.lines, (std::vector<std::string>{"ABC", "D", ""}));
  EXPECT_EQ(view.selected, 2);
}

TEST_F(SmdrMonitorTest, TheListKeepsTheLast200LinesWithTheNewestSelected) {
  for (int i = 0; i < 200; ++i)
    Take(monitor, "line " + std::to_string(i) + "\r\n");
  ASSERT_EQ(view.lines.size(), 200u);
  Take(monitor, "line 200\r\n");
  ASSERT_EQ(view.lines.size(), 200u);
  EXPECT_EQ(view.lines.front(), "line 1");
  EXPECT_EQ(view.lines.back(), "line 200");
  EXPECT_EQ(view.selected, 199);
  EXPECT_EQ(monitor.Lines().size(), 200u);
}

TEST_F(SmdrMonitorTest, PausedBytesAreListedButNotCaptured) {
  view.choose = dir.file("capture.txt");
  monitor.OnCaptureStart();
  EXPECT_EQ(monitor.State(), CSmdrMonitor::STATE_CAPTURING);
  EXPECT_EQ(view.menu, CSmdrMonitor::STATE_CAPTURING);
  EXPECT_EQ(view.items, CSmdrMonitor::STATE_CAPTURING);
  Take(monitor, "one\r\n");
  monitor.OnCapturePause();
  EXPECT_EQ(view.items, CSmdrMonitor::STATE_PAUSED);
  Take(monitor, "two\r\n");
  monitor.OnCaptureRestart();
  Take(monitor, "three\r\n");
  EXPECT_EQ(view.lines, (std::vector<std::string>{"one", "two", "three"}));
  monitor.OnCaptureStop();
  EXPECT_EQ(view.menu, CSmdrMonitor::STATE_IDLE);
  EXPECT_FALSE(monitor.FileOpen());
  Take(monitor, "four\r\n");
  EXPECT_EQ(ReadAll(dir.file("capture.txt")), "one\r\nthree\r\n");
  // A new capture into the same file starts it empty.
  monitor.OnCaptureStart();
  Take(monitor, "five\r\n");
  monitor.OnExit();
  EXPECT_EQ(view.result, ID_OK);
  EXPECT_EQ(ReadAll(dir.file("capture.txt")), "five\r\n");
}

TEST_F(SmdrMonitorTest, ACancelledChoiceAfterCaptureWasAskedForAtTheStartEndsTheMonitor) {
  monitor.m_capturestart = 1;
  monitor.OnInitDialog(nullptr);
  EXPECT_EQ(view.choices, 1);
  EXPECT_EQ(view.result, ID_OK);
  EXPECT_EQ(monitor.State(), CSmdrMonitor::STATE_IDLE);

  // Started with a file, stopped, and a later Capture cancelled: it ends too.
  ListView later;
  CSmdrMonitor second(&later);
  second.m_capturestart = 1;
  later.choose = dir.file("c.txt");
  second.OnInitDialog(nullptr);
  EXPECT_EQ(later.result, 0);
  second.OnCaptureStop();
  later.choose.clear();
  second.OnCaptureStart();
  EXPECT_EQ(later.result, ID_OK);

  // Without the request a cancelled choice only leaves the capture off.
  ListView plain;
  CSmdrMonitor third(&plain);
  third.OnInitDialog(nullptr);
  third.OnCaptureStart();
  EXPECT_EQ(plain.result, 0);
  EXPECT_EQ(plain.menu, CSmdrMonitor::STATE_IDLE);
}

TEST_F(SmdrMonitorTest, AnUncreatableCaptureFileIsReportedAndCaptureIsOfferedAgain) {
  view.choose = dir.file("no such folder/capture.txt");
  monitor.OnCaptureStart();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].find("no such folder/capture.txt"), std::string::npos) << boxes.boxes[0];
  EXPECT_EQ(boxes.icons[0], MsgIcon::Exclamation);
  EXPECT_EQ(monitor.State(), CSmdrMonitor::STATE_IDLE);
  EXPECT_EQ(view.menu, CSmdrMonitor::STATE_IDLE);
  EXPECT_FALSE(monitor.FileOpen());
}

// --- against the simulated exchange --------------------------------------------------------

class SmdrMonitorSimTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    SetMessageTextSource(&NumberedMessage);
    frame.current = frame.requested = CONN_NONE;
    link = Link();
    ASSERT_NE(link, nullptr);
    link->LockMailbox();
    link->ClearDtr();
  }
  void TearDown() override {
    if (CCommLink* l = CurrentCommLink())
      l->UnlockMailbox();
    SetMessageTextSource(nullptr);
    FrameFixture::TearDown();
  }
  // Takes what arrives until pred holds, as the monitor window does on each notice.
  bool TakeUntil(CSmdrMonitor& m, const std::function<bool()>& pred) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end)
        return false;
      if (link->Mailbox().ByteCount() > 0)
        m.OnDataArrived(link);
      else
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
  }
  CCommLink* link = nullptr;
  TempFolder dir;
  ListView view;
};

TEST_F(SmdrMonitorSimTest, TheExchangesCallRecordsAreListedAndAFloodIsCapturedWhole) {
  CSmdrMonitor monitor(&view);
  monitor.m_capturestart = 1;
  view.choose = dir.file("smdr.txt");
  monitor.OnInitDialog(link);
  // The exchange sees the raised DTR when its line watcher next looks.
  EXPECT_TRUE(TakeUntil(monitor, [&] { return sim.DtrRises() >= 1; }));
  std::vector<std::string> records;
  std::string expected;
  size_t bytes = 0;
  for (int i = 0; bytes < (1u << 20); ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "%05d 17/12 15:04 EXT%03d CO%02d 00:%02d:%02d 0301234%04d", i,
                  i % 200, i % 16, i % 60, (i * 7) % 60, i % 10000);
    records.push_back(line);
    expected += std::string(line) + "\r\n";
    bytes += std::strlen(line) + 2;
  }
  // The exchange prints on a thread of its own while the monitor takes what arrives.
  std::thread printer([&] { sim.PrintSmdrLines(records); });
  const bool whole = TakeUntil(
      monitor, [&] { return view.lines.size() == 200u && view.lines.back() == records.back(); });
  printer.join();
  ASSERT_TRUE(whole);
  monitor.OnCaptureStop();
  EXPECT_EQ(monitor.Lines().front(), records[records.size() - 200]);
  EXPECT_EQ(monitor.PendingLine(), "");
  EXPECT_EQ(ReadAll(dir.file("smdr.txt")), expected);
  EXPECT_EQ(sim.RequestCount(), 0u) << "the monitor sends nothing";
}

} // namespace
