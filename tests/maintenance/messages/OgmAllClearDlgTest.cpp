// The OGM all clear against the simulated exchange, through its registered dialog class: the
// clear, a refusal (with and without the language file's text), silence on a scaled clock, an
// error answer, the keys that do nothing while the answer is awaited and close the dialog
// otherwise, a late answer, no link.
#include "maintenance/messages/ui/OgmAllClearDlg.h"
#include "maintenance/messages/OgmAllClear.h"
#include "maintenance/messages/ui/MessageDialogs.h"
#include "shell/CommandIds.h"
#include "shell/CommandRegistry.h"
#include "shell/DialogRegistry.h"
#include "tests/link/FrameTestSupport.h"
#include "tests/maintenance/FrameBridge.h"
#include "tests/support/CommandTable.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using namespace zbtest;
using OgmDlg = COGMAllClearDlg;

// Runs the all-clear dialog modally against the simulated exchange and checks its result, the
// message boxes and the requests sent. Run queues the test's actions on a timer, so they take
// place inside the dialog's own event loop. Box texts collect in gui.boxes, while sim holds the
// requests and the state of the messages. Faults set on sim before a run delay, suppress or
// replace the answer. The last two tests leave the dialog out and drive COgmAllClear through a
// recording view.
class OgmAllClearDlgTest : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    SetUiBridge(&gui);
    frame.current = frame.requested = CONN_LOCAL;
    ASSERT_NE(Link(), nullptr);
    zbtest::RegisterAfresh(RegisterMessageDialogs);
    // Comes last, so that the request counts in the tests start from zero whatever the set-up has
    // sent.
    sim.ClearRequests();
  }
  void TearDown() override {
    // Lets Qt events still pending run while the link and the bridge exist, before the base class
    // takes its part down.
    QApplication::processEvents();
    FrameFixture::TearDown();
  }
  // Runs the registered dialog; act(dialog) runs once it shows.
  int Run(const std::function<void(OgmDlg&)>& act) {
    // The timer must be set before RunDialogClass, which does not return until the dialog closes.
    // With a delay of zero it fires once the event loop runs, when the dialog is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<OgmDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      act(*dlg);
    });
    return RunDialogClass("COGMAllClearDlg");
  }
  static bool Enabled(OgmDlg& dlg, int id) { return dlg.Controls().button(id)->isEnabled(); }
  // Waits in the dialog's event loop until pred holds (real-time guard for a loaded machine).
  static bool WaitFor(const std::function<bool()>& pred) {
    // The limit uses the real clock, not the scaled one. The condition is tested once more on
    // return, so the result tells whether it holds and not merely that time ran out.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!pred() && std::chrono::steady_clock::now() < end)
      QTest::qWait(5);
    return pred();
  }

  // Declared before gui, so the application is constructed first and destroyed after it.
  WithQtApp m_app;
  FrameBridge gui;
};

TEST_F(OgmAllClearDlgTest, OkClearsAndClosesWithOk) {
  EXPECT_TRUE(IsDialogClassRegistered("COGMAllClearDlg"));
  EXPECT_EQ(Run([&](OgmDlg& dlg) {
              EXPECT_EQ(dlg.windowTitle(), "OGM All Clear");
              EXPECT_EQ(dlg.Controls().controlText(OgmDlg::IDC_QUESTION),
                        "All OGM and Voice Message data will be cleared. OK?");
              // Besides the checks, a picture of the dialog is saved in the build folder.
              const std::filesystem::path out = std::filesystem::path(ZB_BINARY_DIR) / "forms-png";
              std::filesystem::create_directories(out);
              EXPECT_TRUE(
                  dlg.grab().save(QString::fromStdString((out / "COGMAllClearDlg.png").string())));
              // The Return key alone must start the clear. Nothing here closes the dialog: it ends
              // with ID_OK by itself after the exchange has answered.
              QTest::keyClick(&dlg, Qt::Key_Return);
            }),
            ID_OK);
  EXPECT_EQ(gui.boxes, std::vector<std::string>{"<10045>"});
  ASSERT_EQ(sim.RequestCount(), 1u);
  EXPECT_EQ(sim.Requests()[0], (std::vector<uint8_t>{0, 3, ADDR_LOCAL, 26, 26}));
  EXPECT_FALSE(sim.VoiceMessages().outgoingMessages);
}

TEST_F(OgmAllClearDlgTest, ARefusalShowsTheTextAndGivesTheButtonsBack) {
  CSimVoiceMessages voice;
  // A nonzero status makes the exchange refuse, although the link works and an answer does arrive.
  voice.clearStatus = 5;
  sim.SetVoiceMessages(voice);
  struct {
    const char* language;
    std::string shown;
  } const kCases[] = {
      {nullptr, "The exchange refused to clear the messages."},
      {"BEGIN\tOGMAllClear\r\n\tTitle\t\"Ansagen\"\r\nEND\r\n",
       "The exchange refused to clear the messages."},
      {"BEGIN\tOGMAllClear\r\n\tErrMsg\t\"Nicht geloescht\"\r\nEND\r\n", "Nicht geloescht"},
  };
  TempFolder dir;
  for (const auto& c : kCases) {
    gui.boxes.clear();
    if (c.language) {
      writeFile(dir.path() + "/German.LNG", c.language);
      ASSERT_EQ(frame.LoadLanguageFile(dir.path() + "/German.LNG"), 0);
    }
    EXPECT_EQ(Run([&](OgmDlg& dlg) {
                dlg.Controls().button(OgmDlg::IDC_OK)->click();
                // Both buttons are off as soon as the click returns, before the answer can be
                // handled, which prevents a second request.
                EXPECT_FALSE(Enabled(dlg, OgmDlg::IDC_OK));
                EXPECT_FALSE(Enabled(dlg, OgmDlg::IDC_CANCEL));
                ASSERT_TRUE(WaitFor([&] { return !gui.boxes.empty(); }));
                EXPECT_TRUE(Enabled(dlg, OgmDlg::IDC_OK));
                EXPECT_TRUE(Enabled(dlg, OgmDlg::IDC_CANCEL));
                EXPECT_TRUE(dlg.isVisible());
                // A refusal leaves the dialog open for another try, so the test has to close it
                // with Cancel.
                dlg.Controls().button(OgmDlg::IDC_CANCEL)->click();
              }),
              ID_CANCEL);
    EXPECT_EQ(gui.boxes, std::vector<std::string>{c.shown});
  }
  // Still set after three refused attempts, so none of them cleared the messages.
  EXPECT_TRUE(sim.VoiceMessages().outgoingMessages);
}

TEST_F(OgmAllClearDlgTest, WithTheSectionTheQuestionIsTheMessage) {
  TempFolder dir;
  writeFile(dir.path() + "/German.LNG",
            "BEGIN\tOGMAllClear\r\n\tTitle\t\"Ansagen\"\r\n\tYes\t\"Ja\"\r\nEND\r\n");
  ASSERT_EQ(frame.LoadLanguageFile(dir.path() + "/German.LNG"), 0);
  OgmDlg dlg;
  // Called directly, as the texts can be checked without showing the dialog.
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.windowTitle(), "Ansagen");
  EXPECT_EQ(dlg.Controls().controlText(OgmDlg::IDC_OK), "Ja");
  // Once the section exists, a missing entry gives an empty text and not the English default. The
  // question does not come from the section but from message 10042.
  EXPECT_EQ(dlg.Controls().controlText(OgmDlg::IDC_CANCEL), "");
  EXPECT_EQ(dlg.Controls().controlText(OgmDlg::IDC_QUESTION), "<10042>");
}

TEST_F(OgmAllClearDlgTest, EscapeAndTheCloseBoxDoNothingWhileTheAnswerIsAwaited) {
  // The delayed answer keeps the clear busy while the keys and clicks below arrive. The run still
  // ends with ID_OK, because the answer closes the dialog later, and the single request shows that
  // the second click sent nothing.
  sim.SetFault(1, SIM_FAULT_DELAY, 400);
  EXPECT_EQ(Run([&](OgmDlg& dlg) {
              dlg.Controls().button(OgmDlg::IDC_OK)->click();
              QTest::keyClick(&dlg, Qt::Key_Escape);
              dlg.close();
              dlg.Controls().button(OgmDlg::IDC_OK)->click(); // disabled: nothing
              EXPECT_TRUE(dlg.isVisible());
              EXPECT_TRUE(dlg.Clear().IsBusy());
            }),
            ID_OK);
  EXPECT_EQ(sim.RequestCount(), 1u);
}

TEST_F(OgmAllClearDlgTest, EscapeAndTheCloseBoxCloseWithCancelWhileNothingIsAwaited) {
  for (bool closeBox : {false, true}) {
    EXPECT_EQ(Run([&](OgmDlg& dlg) {
                if (closeBox)
                  dlg.close();
                else
                  QTest::keyClick(&dlg, Qt::Key_Escape);
                // Without this a dialog that ignored the key would keep the modal loop running and
                // hang the test instead of failing it.
                if (dlg.isVisible())
                  dlg.done(QDialog::Accepted); // left open: ends with OK, which fails
              }),
              ID_CANCEL)
        << (closeBox ? "the close box" : "Escape");
  }
  EXPECT_EQ(sim.RequestCount(), 0u);
  EXPECT_TRUE(gui.boxes.empty());
}

TEST_F(OgmAllClearDlgTest, SilenceEndsWith10099AfterNinetySeconds) {
  Fast(2000); // 90 s in 45 ms
  sim.SetFault(1, SIM_FAULT_SILENCE);
  // The action only clicks OK, so the ID_CANCEL comes from the time-out itself, which shows 10099
  // and closes the dialog.
  EXPECT_EQ(Run([&](OgmDlg& dlg) { dlg.Controls().button(OgmDlg::IDC_OK)->click(); }), ID_CANCEL);
  EXPECT_EQ(gui.boxes, std::vector<std::string>{"<10099>"});
}

TEST_F(OgmAllClearDlgTest, AnErrorAnswerShowsItsTextAndCloses) {
  // An error answer differs from a refusal: the dialog shows the error and closes with ID_CANCEL
  // instead of giving the buttons back.
  sim.SetFault(1, SIM_FAULT_ERROR_ANSWER, 6);
  EXPECT_EQ(Run([&](OgmDlg& dlg) { dlg.Controls().button(OgmDlg::IDC_OK)->click(); }), ID_CANCEL);
  // Removed wherever it stands in the list, so the comparison does not depend on whether it came
  // before or after the dialog's own box.
  std::erase(gui.boxes, "<10007>"); // the connection's own
  EXPECT_EQ(gui.boxes, std::vector<std::string>{"<31017>: <31007>"});
}

// Records what COgmAllClear asks of its dialog. The results are kept in a list so that a second
// EndDialog would be noticed.
class ClearView : public COgmAllClear::IView {
public:
  void EnableButtons(bool on) override { enabled = on; }
  void EndDialog(int result) override { ends.push_back(result); }
  bool enabled = true;
  std::vector<int> ends;
};

TEST_F(OgmAllClearDlgTest, AnAnswerAfterTheTimeOutIsIgnored) {
  Fast(2000);
  // The scaled 90 seconds pass in 45 ms, before the delayed answer arrives.
  sim.SetFault(1, SIM_FAULT_DELAY, 300);
  ClearView view;
  COgmAllClear clear(&view);
  clear.OnOK();
  // No dialog is there to drive the timers, so they are run by hand on each pass; otherwise the
  // time-out would never be noticed.
  ASSERT_TRUE(RunFrameUntil([&] { return !view.ends.empty(); }, [&] { clear.RunDueTimers(); }));
  EXPECT_EQ(view.ends, std::vector<int>{ID_CANCEL});
  // The answer comes, and goes to nothing.
  ASSERT_TRUE(RunFrameUntil([&] { return sim.VoiceMessages().clears == 1; }));
  // Waits a full second for something that must not happen: a second end or a second box. The wait
  // starts after the exchange has counted the clear, so the late answer has time to arrive.
  ASSERT_FALSE(RunFrameUntil([&] { return view.ends.size() > 1 || gui.boxes.size() > 1; }, {},
                             std::chrono::seconds(1)));
  EXPECT_EQ(gui.boxes, std::vector<std::string>{"<10099>"});
}

TEST_F(OgmAllClearDlgTest, WithoutAConnectionNothingIsSentAndTheLineIsLost) {
  frame.current = frame.requested = CONN_NONE;
  ClearView view;
  COgmAllClear clear(&view);
  // The failure is reported before OnOK returns, with no event loop needed. The clear must not
  // stay busy or leave the buttons off, or the user could neither retry nor close the dialog.
  clear.OnOK();
  EXPECT_EQ(gui.boxes, std::vector<std::string>{"<31002>"});
  EXPECT_FALSE(clear.IsBusy());
  EXPECT_TRUE(view.enabled);
  EXPECT_EQ(sim.RequestCount(), 0u);
}

} // namespace
