// The built-in voice message information against the simulated exchange, through its registered
// dialog class: the blocks of a load and a save, the .vmi file, a file of the wrong size, refused
// reads and writes, an area answer for a third area, an error answer, no connection, a button
// pressed while a transfer runs, an exchange that falls silent left by Escape or the close box.
#include "maintenance/messages/ui/VoiceMsgInfoDlg.h"
#include "maintenance/messages/ui/MessageDialogs.h"
#include "shell/DialogRegistry.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/maintenance/FrameBridge.h"
#include "tests/maintenance/messages/MemoryRequests.h"
#include "tests/support/CommandTable.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

using namespace zbtest;
using VoiceDlg = CVoiceMsgInfoDlg;
using Bytes = std::vector<uint8_t>;

// Both areas lie inside the 0x2000 bytes that SetUp installs at 0x800000. With 1000 bytes area 0
// ends at offset 0x4E8, well below area 1 at 0x1000, so a write that runs over cannot hide in the
// other area.
constexpr uint32_t kArea0 = 0x800100;
constexpr uint32_t kArea1 = 0x801000;
// Exactly 16 characters, the length of the header in front of the area bytes in a .vmi file; the
// expected sizes below count on it.
const std::string kVersion = "Q301ZB470L /1.20";

class VoiceMsgInfoDlgTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    SetUiBridge(&gui);
    frame.current = frame.requested = CONN_LOCAL;
    frame.localVersion = kVersion;
    ASSERT_NE(Link(), nullptr);
    // RunDialogClass finds the dialog by its class name, so the registration must come before the
    // first run.
    zbtest::RegisterAfresh(RegisterMessageDialogs);
    SetAreas(1000, 300);
    Bytes memory(0x2000);
    // Since 7 is odd, any 256 bytes in a row hold each value once. Data shifted by fewer than 256
    // bytes therefore fails the comparison.
    for (size_t i = 0; i < memory.size(); ++i)
      memory[i] = static_cast<uint8_t>(i * 7 + 3);
    sim.SetDataMemory(0x800000, memory);
    // Request positions and counts in the tests start from here, so whatever was sent while the
    // link was set up must not be among them.
    sim.ClearRequests();
  }
  void TearDown() override {
    // Lets events that are still queued run while the fixture is whole.
    QApplication::processEvents();
    FrameFixture::TearDown();
  }
  // An answerArea of -1 leaves the area answers alone; 2 makes the exchange answer for an area the
  // dialog did not ask about.
  void SetAreas(uint32_t length0, uint32_t length1, int answerArea = -1) {
    CSimVoiceMessages voice;
    voice.areas[0] = {kArea0, length0};
    voice.areas[1] = {kArea1, length1};
    voice.answerArea = answerArea;
    sim.SetVoiceMessages(voice);
  }
  // The range must lie within 0x800000 to 0x802000, as nothing is checked here. The result is a
  // copy, so one taken before a transfer can be compared with the memory after it.
  Bytes Memory(uint32_t address, uint32_t length) const {
    const Bytes all = sim.DataMemory();
    const auto at = all.begin() + (address - 0x800000);
    return Bytes(at, at + length);
  }
  // Runs the registered dialog, presses button with path as the chosen file, waits for the
  // first message box and closes the dialog with Escape unless it closed itself.
  int Press(int button, const std::string& path,
            const std::function<void(VoiceDlg&)>& meanwhile = {}) {
    // RunDialogClass blocks until the dialog closes, so the steps are queued first and run inside
    // the dialog's own event loop. The captured references stay valid because this frame waits
    // there too.
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<VoiceDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      // Takes the place of the file dialog, which would otherwise wait for a user. The flag is
      // ignored: a load and a save get the same path.
      dlg->m_chooseFile = [&](bool) { return path; };
      dlg->Controls().button(button)->click();
      // Comes before the waiting loop below, so the transfer just started is still under way.
      if (meanwhile)
        meanwhile(*dlg);
      // The limit turns a message that never comes into a failed comparison instead of a hang.
      // qWait keeps events flowing, without which the transfer could not go on.
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (gui.boxes.empty() && std::chrono::steady_clock::now() < end)
        QTest::qWait(2);
      // After an error answer the dialog has already closed itself, and there is nothing left to
      // press Escape on.
      if (dlg->isVisible())
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    return RunDialogClass("CVoiceMsgInfoDlg");
  }
  // The (command, length, address) of every read or write sent.
  std::vector<std::tuple<int, int, uint32_t>> Blocks() const { return MemoryBlocks(sim); }
  std::string Path(const char* name) const { return dir.path() + "/" + name; }

  WithQtApp m_app;
  FrameBridge gui;
  TempFolder dir;
};

// Area 0 needs two reads, 512 + 488 = 1000, the second at 0x800300; area 1 fits in one. The result
// is ID_CANCEL even after a good load, because the dialog stays open and Press leaves it with
// Escape.
TEST_F(VoiceMsgInfoDlgTest, LoadReadsBothAreasInBlocksIntoTheFile) {
  EXPECT_EQ(Press(VoiceDlg::IDC_LOAD, Path("a.vmi")), ID_CANCEL);
  EXPECT_EQ(gui.boxes, std::vector<std::string>{"Load End"});
  const std::vector<std::tuple<int, int, uint32_t>> blocks = {
      {6, 512, kArea0}, {6, 488, kArea0 + 512}, {6, 300, kArea1}};
  EXPECT_EQ(Blocks(), blocks);
  ASSERT_GE(sim.RequestCount(), 2u);
  // The two area questions go out before the first block; the fifth byte is the area number, 0 and
  // then 1.
  EXPECT_EQ(sim.Requests()[0], (Bytes{0, 4, ADDR_LOCAL, 31, 0, 31}));
  EXPECT_EQ(sim.Requests()[1], (Bytes{0, 4, ADDR_LOCAL, 31, 1, 32}));
  const std::string file = readFile(Path("a.vmi"));
  ASSERT_EQ(file.size(), 1316u);
  // The file is the version text and the two areas end to end, 16 + 1000 + 300 = 1316 bytes. No
  // lengths are stored, so a save has to learn from the exchange where area 0 stops.
  Bytes expected(kVersion.begin(), kVersion.end());
  for (const Bytes& area : {Memory(kArea0, 1000), Memory(kArea1, 300)})
    expected.insert(expected.end(), area.begin(), area.end());
  EXPECT_EQ(Bytes(file.begin(), file.end()), expected);
}

// The boundary case: 512 bytes fill one block and must not bring a further read of no bytes. Area
// 1 shows the smallest block, a single byte.
TEST_F(VoiceMsgInfoDlgTest, AnAreaOfExactlyOneBlockIsOneRead) {
  SetAreas(512, 1);
  Press(VoiceDlg::IDC_LOAD, Path("b.vmi"));
  EXPECT_EQ(gui.boxes, std::vector<std::string>{"Load End"});
  const std::vector<std::tuple<int, int, uint32_t>> blocks = {{6, 512, kArea0}, {6, 1, kArea1}};
  EXPECT_EQ(Blocks(), blocks);
  EXPECT_EQ(readFile(Path("b.vmi")).size(), 16u + 513u);
}

// The header here is sixteen times 'V' and not the exchange's version, and the save still ends
// well.
TEST_F(VoiceMsgInfoDlgTest, SaveWritesTheFileBackInBlocks) {
  Bytes file(16, 'V');
  // The values run from 255 down to 5 and repeat after 251 bytes. As 512 is no multiple of 251, a
  // block written from the wrong place in the file shows up.
  for (int i = 0; i < 1300; ++i)
    file.push_back(static_cast<uint8_t>(255 - i % 251));
  writeFile(Path("c.vmi"), std::string(file.begin(), file.end()));
  Press(VoiceDlg::IDC_SAVE, Path("c.vmi"));
  EXPECT_EQ(gui.boxes, std::vector<std::string>{"Save End"});
  const std::vector<std::tuple<int, int, uint32_t>> blocks = {
      {22, 512, kArea0}, {22, 488, kArea0 + 512}, {22, 300, kArea1}};
  EXPECT_EQ(Blocks(), blocks);
  EXPECT_EQ(Memory(kArea0, 1000), Bytes(file.begin() + 16, file.begin() + 1016));
  EXPECT_EQ(Memory(kArea1, 300), Bytes(file.begin() + 1016, file.end()));
}

struct FailCase {
  const char* name;
  int button;
  int fileBytes; // the .vmi file there before (0: none)
  SimFault fault;
  // nth counts the dialog's requests from 1: the first two ask for the areas, 3 is the first block
  // and 4 the second. param is handed to the simulator with the fault.
  int nth, param;
  int answerArea;
  std::string box;
  // The request that failed is counted too: a refusal of request 4 gives 2 blocks.
  int blocks; // reads or writes sent
  int result;
};

class VoiceMsgInfoFailTest : public VoiceMsgInfoDlgTest,
                             public ::testing::WithParamInterface<FailCase> {};

// Pins down that a load which fails halfway leaves no trace on disk: an older file keeps its
// bytes, and where there was none, none appears.
TEST_P(VoiceMsgInfoFailTest, EndsAsItShouldAndKeepsTheFile) {
  const FailCase& c = GetParam();
  SetAreas(1000, 300, c.answerArea);
  const std::string older(static_cast<size_t>(c.fileBytes), 'o');
  if (c.fileBytes > 0)
    writeFile(Path("d.vmi"), older);
  if (c.fault != SIM_FAULT_NONE)
    sim.SetFault(c.nth, c.fault, c.param);
  const Bytes before = Memory(kArea0, 1000);
  EXPECT_EQ(Press(c.button, Path("d.vmi")), c.result);
  // Removes the text wherever it occurs and does nothing where it is absent, so one comparison
  // serves all cases.
  std::erase(gui.boxes, "<10007>"); // an error answer's fall-back to the local connection
  EXPECT_EQ(gui.boxes, std::vector<std::string>{c.box});
  EXPECT_EQ(Blocks().size(), static_cast<size_t>(c.blocks));
  if (c.fileBytes > 0) {
    EXPECT_EQ(readFile(Path("d.vmi")), older) << "the file is as it was";
  } else {
    EXPECT_FALSE(std::filesystem::exists(Path("d.vmi")));
  }
  // Holds for size_error and missing_file, which end before the first write. refused_write has
  // already sent one and is left out.
  if (c.button == VoiceDlg::IDC_SAVE && c.blocks == 0) {
    EXPECT_EQ(Memory(kArea0, 1000), before) << "nothing written";
  }
}

// The areas take 16 + 1000 + 300 = 1316 bytes, so size_error's file of 1317 is one byte too long
// and is turned down before a block is sent.
const FailCase kFails[] = {
    {"refused_read", VoiceDlg::IDC_LOAD, 40, SIM_FAULT_REFUSE, 4, 3, -1, "Load Error", 2,
     ID_CANCEL},
    {"short_read", VoiceDlg::IDC_LOAD, 0, SIM_FAULT_WRONG_LENGTH, 3, 0, -1, "Load Error", 1,
     ID_CANCEL},
    {"third_area", VoiceDlg::IDC_LOAD, 40, SIM_FAULT_NONE, 0, 0, 2, "Load Error", 0, ID_CANCEL},
    {"size_error", VoiceDlg::IDC_SAVE, 16 + 1300 + 1, SIM_FAULT_NONE, 0, 0, -1, "Size Error", 0,
     ID_CANCEL},
    {"refused_write", VoiceDlg::IDC_SAVE, 16 + 1300, SIM_FAULT_REFUSE, 3, 3, -1, "Save Error", 1,
     ID_CANCEL},
    {"missing_file", VoiceDlg::IDC_SAVE, 0, SIM_FAULT_NONE, 0, 0, -1, "File Open Error", 0,
     ID_CANCEL},
    {"error_answer_closes", VoiceDlg::IDC_LOAD, 40, SIM_FAULT_ERROR_ANSWER, 3, 6, -1,
     "<31017>: <31007>", 1, ID_CANCEL},
};

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, VoiceMsgInfoFailTest, ::testing::ValuesIn(kFails),
                         [](const auto& info) { return std::string(info.param.name); });

// The fault hits the very first request, an area question. Nothing here presses Escape, and the
// guard would also end in ID_CANCEL, so only the elapsed time tells the two apart: under 15
// seconds against the guard's 20.
TEST_F(VoiceMsgInfoDlgTest, AnErrorAnswerClosesTheDialogByItself) {
  sim.SetFault(1, SIM_FAULT_ERROR_ANSWER, 6);
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<VoiceDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->m_chooseFile = [&](bool) { return Path("e.vmi"); };
    dlg->Controls().button(VoiceDlg::IDC_LOAD)->click();
    // With dlg as its context the timer dies with the dialog and cannot call into a destroyed one.
    QTimer::singleShot(20000, dlg, [dlg] { dlg->reject(); }); // a guard only
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunDialogClass("CVoiceMsgInfoDlg"), ID_CANCEL);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15))
      << "closed by the answer, not by the guard";
  std::erase(gui.boxes, "<10007>");
  EXPECT_EQ(gui.boxes, std::vector<std::string>{"<31017>: <31007>"});
}

// The dialog arms no time-out: an exchange that falls silent in the middle of a load or a save
// leaves the transfer waiting, and Escape or the close box still closes the dialog at once,
// with no message and the older file as it was.
struct SilentTransfer {
  const char* name;
  int button;
  uint8_t command; // silent from its second request on
  bool closeBox;   // else Escape
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const SilentTransfer& c, std::ostream* os) {
  *os << c.name;
}

class VoiceMsgInfoSilentTest : public VoiceMsgInfoDlgTest,
                               public ::testing::WithParamInterface<SilentTransfer> {};

TEST_P(VoiceMsgInfoSilentTest, EscapeOrTheCloseBoxEndsTheWait) {
  const SilentTransfer& c = GetParam();
  const std::string older(16 + 1300, 'o');
  writeFile(Path("s.vmi"), older);
  // The first block is still answered, so the transfer is really in its middle when the silence
  // begins.
  sim.SetSilentFrom(c.command, 2);
  bool waited = false, guarded = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<VoiceDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->m_chooseFile = [&](bool) { return Path("s.vmi"); };
    dlg->Controls().button(c.button)->click();
    // Two requests of this command mean that the first block was answered and the second is
    // hanging. Leaving any earlier would test another state.
    waited = QTest::qWaitFor(
        [&] {
          const auto blocks = Blocks();
          return std::count_if(blocks.begin(), blocks.end(),
                               [&](const auto& b) { return std::get<0>(b) == c.command; }) == 2;
        },
        10000);
    if (c.closeBox)
      dlg->close();
    else
      QTest::keyClick(dlg, Qt::Key_Escape);
    // Armed after the attempt to close, so it fires only if that attempt had no effect. It calls
    // done, which needs neither the key nor a close event to be accepted.
    QTimer::singleShot(20000, dlg, [dlg, &guarded] { // a guard only
      guarded = true;
      dlg->done(QDialog::Rejected);
    });
  });
  EXPECT_EQ(RunDialogClass("CVoiceMsgInfoDlg"), ID_CANCEL);
  EXPECT_FALSE(guarded) << "closed by the key, not by the guard";
  EXPECT_TRUE(waited) << "the second block was asked for";
  EXPECT_TRUE(gui.boxes.empty()) << ::testing::PrintToString(gui.boxes);
  EXPECT_EQ(readFile(Path("s.vmi")), older);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceMsgInfoSilentTest,
    ::testing::Values(SilentTransfer{"load_escape", VoiceDlg::IDC_LOAD, 6, false},
                      SilentTransfer{"save_close_box", VoiceDlg::IDC_SAVE, 22, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Not even the area questions go out: the message comes with a request count of 0.
TEST_F(VoiceMsgInfoDlgTest, WithoutAConnectionNothingIsSent) {
  frame.current = frame.requested = CONN_NONE;
  Press(VoiceDlg::IDC_LOAD, Path("f.vmi"));
  EXPECT_EQ(gui.boxes, std::vector<std::string>{"<31002>"});
  EXPECT_EQ(sim.RequestCount(), 0u);
}

TEST_F(VoiceMsgInfoDlgTest, AButtonPressedWhileATransferRunsIsIgnored) {
  // Holds back the answer to the first block, so that the clicks below meet a running transfer.
  sim.SetFault(3, SIM_FAULT_DELAY, 200);
  int chosen = 0;
  Press(VoiceDlg::IDC_LOAD, Path("g.vmi"), [&](VoiceDlg& dlg) {
    // The first click has already taken its path from the old function. A call to this one would
    // mean that a second transfer was started.
    dlg.m_chooseFile = [&](bool) {
      ++chosen;
      return Path("h.vmi");
    };
    dlg.Controls().button(VoiceDlg::IDC_SAVE)->click();
    dlg.Controls().button(VoiceDlg::IDC_LOAD)->click();
    QTest::keyClick(&dlg, Qt::Key_Return);
  });
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(gui.boxes, std::vector<std::string>{"Load End"});
  EXPECT_EQ(Blocks().size(), 3u);
}

// Leaves a picture of the dialog in the build folder. It is not compared with anything; the test
// checks the title and that the picture could be saved.
TEST_F(VoiceMsgInfoDlgTest, Picture) {
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<VoiceDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), "Built in Voice Message Information");
    const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(dlg->grab().save(QString::fromStdString((out / "CVoiceMsgInfoDlg.png").string())));
    QTest::keyClick(dlg, Qt::Key_Escape);
  });
  EXPECT_EQ(RunDialogClass("CVoiceMsgInfoDlg"), ID_CANCEL);
}

} // namespace
