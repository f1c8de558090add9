// The setting form shape on the System forms: opening, OK, Apply, Cancel and the close
// question, the update hints between forms, the item jumps, the window size and Help.

#include "tests/forms/FormTestSupport.h"

#include "app/core/FormOpeners.h"
#include "platform/core/Profile.h"
#include "shell/FrameState.h"

#include <QLabel>
#include <set>

using formtest::FormFixture;
using formtest::kTimer;

namespace {

// Flexible Numbering shows this field in column 1 and Quick Dial in column 2, so an edit made in
// one form reveals whether the other reloaded.
const char* const kFlex = "adb_flxno[DDB_SZFLXNO].m_feno1";
const char* const kQuick = "adb_qikdial[DDB_SZQIKDIAL].m_emerlen";

class SettingFormTest : public FormFixture {
protected:
  void SetUp() override { Open(); }
};

// A stand-in of the help form.
class CViewEasyHelp : public QWidget {
  Q_OBJECT
};

} // namespace

TEST(SystemFormTable, FourteenFormsWithTheirScreensAndCommands) {
  const auto& defs = SystemFormDefs();
  ASSERT_EQ(defs.size(), 14u);
  std::set<std::string> classes;
  for (const SettingFormDef& d : defs) {
    classes.insert(d.viewClass);
    // For example, screen 32 has the id 10031 and the command 1310. The screen id is also the hint
    // that a commit of the form sends to the other views.
    EXPECT_EQ(d.screenId, 9999 + d.screen) << d.viewClass;
    EXPECT_EQ(d.command, 1278 + d.screen) << d.viewClass; // 1301 for screen 23 onwards
    // Comparing addresses shows that the lookup returns the table's own row. It would also fail if
    // two forms had the same title.
    EXPECT_EQ(FindSystemFormDef(d.title), &d);
    // Only the forms with a header grid have the taller template.
    EXPECT_EQ(d.headerId != 0, d.templateCy == 37) << d.viewClass;
  }
  // The set drops duplicates, so 14 entries mean that no view class occurs twice.
  EXPECT_EQ(classes.size(), 14u);
  // The quick setup form has no screen and no command.
  EXPECT_EQ(FindSystemFormDef("CViewQuickSetup"), nullptr);
}

// The form table and the frame's table of form commands name the same view class and screen for
// every command, and the shipped language file captions each command.
TEST(SystemFormTable, AgreesWithTheCommandTableOnEveryRow) {
  CFrameState state;
  ASSERT_EQ(state.LoadLanguageFile(std::string(ZB_DATA_DIR) + "/QM-ZB470NE(G)/English/English.LNG"),
            0);
  CFrameState& before = FrameState();
  // FormCaption takes no state argument, so the loaded language has to be the global one during
  // the loop. The new state is a local object, hence the earlier one is put back before the test
  // ends.
  SetFrameState(&state);
  for (const SettingFormDef& d : SystemFormDefs()) {
    const CFormCommand* c = FindFormCommand(d.command);
    ASSERT_NE(c, nullptr) << d.viewClass;
    ASSERT_NE(c->viewClass, nullptr) << d.viewClass;
    EXPECT_STREQ(c->viewClass, d.viewClass);
    EXPECT_EQ(c->screen, d.screen) << d.viewClass;
    const std::string caption = FormCaption(d.command);
    // Searching backwards from position 0 can only match at the start, so this is a test for the
    // prefix. The size check after it makes sure that a name follows.
    EXPECT_EQ(caption.rfind("SYSTEM - ", 0), 0u) << caption;
    EXPECT_GT(caption.size(), std::string("SYSTEM - ").size()) << d.viewClass;
  }
  SetFrameState(&before == &state ? nullptr : &before);
}

TEST_F(SettingFormTest, OpeningCopiesTheCommittedScreenAndCaptionsTheButtons) {
  // The two images start with different values, so the 42 found later in the working image and in
  // the grid must come from the committed image.
  doc->m_sysData.SetValue(kTimer, 0, 42);
  doc->m_workData.SetValue(kTimer, 0, 7); // a leftover of an earlier edit
  CSettingForm* form = OpenForm("CViewSysTimers");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->m_scrno, 32);
  EXPECT_EQ(form->m_scrid, 10031);
  EXPECT_EQ(form->m_section, "Systemdata\\System Timers");
  EXPECT_EQ(Work(kTimer, 0), 42);
  EXPECT_EQ(Cell(form, 0, 1), "42");
  // A caption key with a text in "SystemdataCommon", one without, one missing from the profile.
  EXPECT_EQ(form->m_btnok->text(), "Ok!");
  EXPECT_EQ(form->m_btncancel->text(), "Cancel");
  EXPECT_EQ(form->m_btnapply->text(), "");
  EXPECT_EQ(form->m_btnhelp->text(), "Help!");
  // The grid fills the form below the 50-pixel button band.
  EXPECT_EQ(form->m_grid.GetSafeWidget()->geometry(),
            QRect(0, 50, form->width(), form->height() - 50));
  EXPECT_EQ(form->GetParentFrame()->windowTitle(), "SYSTEM - System Timers");
}

TEST_F(SettingFormTest, EditAndOkCommitsAndClosesASecondOpenActivatesTheSameFrame) {
  CSettingForm* form = OpenForm("CViewSysTimers");
  ASSERT_NE(form, nullptr);
  OpenForm("CViewSysTimers");
  EXPECT_EQ(Frames(), 1u) << "the second open activated the open form";
  // Store changes the working image and marks the form as modified. The committed value is still 0
  // until OK copies it over.
  Store(form, kTimer, 0, 77);
  EXPECT_EQ(Committed(kTimer, 0), 0);
  Click(form->m_btnok);
  EXPECT_EQ(Committed(kTimer, 0), 77);
  EXPECT_EQ(Work(kTimer, 0), 77);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_TRUE(bridge.shown.empty()) << "the commit cleared the mark, so closing asked nothing";
  // The default of 0 stands for a missing key, so a positive width shows that OK saved the frame's
  // size.
  EXPECT_EQ(profile->getInt("Systemdata\\System Timers", "BeforeWindowWidth", 0) > 0, true);
}

TEST_F(SettingFormTest, CommandOpensTheFormAndASecondOneActivatesIt) {
  main->m_bDataLoaded = 1;
  // 1310 is 1278 plus screen 32, the command of System Timers.
  ASSERT_TRUE(main->OnCommand(1310));
  QApplication::processEvents();
  CSettingForm* form = FormOf("CViewSysTimers");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(main->ActiveChildFrame(), form->GetParentFrame());
  // A second form takes the activation away, so the repeated command has something to change. Two
  // frames afterwards mean that it opened no third one.
  OpenForm("CViewSysFlexNum");
  EXPECT_NE(main->ActiveChildFrame(), form->GetParentFrame());
  main->OnCommand(1310);
  EXPECT_EQ(Frames(), 2u);
  EXPECT_EQ(main->ActiveChildFrame(), form->GetParentFrame());
}

TEST_F(SettingFormTest, ATypedValueIsStoredByTheGridAndCommittedByOk) {
  CSettingForm* form = OpenForm("CViewSysTimers");
  ASSERT_NE(form, nullptr);
  // Typing leaves the cell's editor open, so at this point OK still has to take the value from the
  // editor before it can commit.
  Type(form, 0, 1, "64");
  Click(form->m_btnok); // ends the open edit first
  EXPECT_EQ(Committed(kTimer, 0), 64);
  EXPECT_EQ(Frames(), 0u);
}

TEST_F(SettingFormTest, OkAndApplyStopWhileTheOpenCellHoldsARefusedValue) {
  // A committed 8 rather than 0 lets the checks tell an untouched value from one that was emptied.
  doc->m_sysData.SetValue(kTimer, 0, 8);
  CSettingForm* form = OpenForm("CViewSysTimers");
  ASSERT_NE(form, nullptr);
  // Both buttons can be tried on the same form because a refused value must keep it open. Apply
  // and OK share the step that ends the open edit, and neither may go on when it fails.
  for (QAbstractButton* button : {form->m_btnapply.data(), form->m_btnok.data()}) {
    // After the first round the editor still holds "150". Putting back the stored 8 gives the
    // editor a value it accepts, so the next typing does not begin with a refusal.
    if (form->m_grid.m_edit) // the refused text of the round before goes
      form->m_grid.m_edit->setText("8");
    Type(form, 0, 1, "150"); // above the cell's 99
    // Messages from the typing are dropped, so the one counted below comes from the button.
    bridge.shown.clear();
    Click(button);
    EXPECT_EQ(bridge.shown.size(), 1u) << "the grid says why";
    EXPECT_EQ(Frames(), 1u);
    // A refused OK must not leave its own close mode behind, or a later close by the frame would
    // be handled as an OK.
    EXPECT_EQ(form->m_closemode, CLOSE_FRAME);
    EXPECT_EQ(Committed(kTimer, 0), 8);
    EXPECT_EQ(Work(kTimer, 0), 8);
    ASSERT_TRUE(form->m_grid.m_edit) << "the typed value is back in its cell's editor";
    EXPECT_EQ(form->m_grid.m_edit->text(), "150");
    EXPECT_EQ(form->m_grid.m_colFunc->m_currow, 0);
    EXPECT_EQ(form->m_grid.m_colFunc->m_curcol, 1);
  }
  // Mended, the same OK goes through.
  form->m_grid.m_edit->setText("15");
  Click(form->m_btnok);
  EXPECT_EQ(Committed(kTimer, 0), 15);
  EXPECT_EQ(Frames(), 0u);
}

TEST_F(SettingFormTest, ClosingByTheFrameStaysWhileTheOpenCellIsRefused) {
  CSettingForm* form = OpenForm("CViewSysTimers");
  ASSERT_NE(form, nullptr);
  Type(form, 0, 1, "150");
  // The frame reports false when the form refuses to close, and the form stays open with the value
  // still in its editor.
  EXPECT_FALSE(form->GetParentFrame()->close());
  EXPECT_EQ(Frames(), 1u);
  // Cancel drops the refused value with the other edits.
  bridge.shown.clear();
  Type(form, 0, 1, "150");
  // Cancel must not insist on a valid cell, otherwise a refused value would lock the user into the
  // form. The typed 150 never reaches the working image, which stays at 0.
  Click(form->m_btncancel);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(Work(kTimer, 0), 0);
}

TEST_F(SettingFormTest, CancelAsksAndDiscardsNoKeepsTheEdits) {
  doc->m_sysData.SetValue(kTimer, 0, 5);
  CSettingForm* form = OpenForm("CViewSysTimers");
  ASSERT_NE(form, nullptr);
  Store(form, kTimer, 0, 9);
  // Queued answers are used up one per question. The No here belongs to the first Cancel, and the
  // Yes queued further down to the second.
  bridge.answers.push_back(ID_NO);
  Click(form->m_btncancel);
  ASSERT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(bridge.shown[0].text, "Discard the changes?");
  EXPECT_EQ(bridge.shown[0].icon, MsgIcon::Question);
  EXPECT_EQ(Frames(), 1u);
  // The mode set by Cancel remains after a No, and the second Cancel must still work from there.
  EXPECT_EQ(form->m_closemode, CLOSE_CANCEL);
  EXPECT_EQ(Work(kTimer, 0), 9) << "No keeps the edits";

  bridge.answers.push_back(ID_YES);
  Click(form->m_btncancel);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(Work(kTimer, 0), 5) << "the committed value is back in the working image";
  EXPECT_EQ(Committed(kTimer, 0), 5);
}

TEST_F(SettingFormTest, ApplyCommitsStaysOpenAndALaterCancelAsksNothing) {
  CSettingForm* form = OpenForm("CViewSysTimers");
  ASSERT_NE(form, nullptr);
  Store(form, kTimer, 0, 12);
  Click(form->m_btnapply);
  EXPECT_EQ(Committed(kTimer, 0), 12);
  EXPECT_EQ(form->GetParentFrame()->m_bModified, 0);
  EXPECT_EQ(Frames(), 1u);
  // Apply cleared the modified mark, so nothing is asked. Cancel restores from the committed
  // image, which by now holds the 12 as well, so the applied value survives.
  Click(form->m_btncancel);
  EXPECT_TRUE(bridge.shown.empty());
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(Committed(kTimer, 0), 12) << "the applied value stays";
  EXPECT_EQ(Work(kTimer, 0), 12);
}

TEST_F(SettingFormTest, ClosingByTheFrameAsksAndDiscards) {
  doc->m_sysData.SetValue(kTimer, 0, 3);
  CSettingForm* form = OpenForm("CViewSysTimers");
  ASSERT_NE(form, nullptr);
  Store(form, kTimer, 0, 4);
  // No answer is queued, and the bridge's reply then counts as a Yes: the frame closes and the
  // working value goes from 4 back to 3.
  EXPECT_TRUE(form->GetParentFrame()->close());
  EXPECT_EQ(bridge.shown.size(), 1u);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(Work(kTimer, 0), 3);
}

TEST_F(SettingFormTest, CommittingFlexibleNumberingReloadsQuickDialAndNotItself) {
  // Both forms are opened before the edit, because opening copies the committed screen over the
  // working image and would wipe out a value stored earlier.
  CSettingForm* quick = OpenForm("CViewSysQuickDial");
  CSettingForm* flex = OpenForm("CViewSysFlexNum");
  ASSERT_NE(quick, nullptr);
  ASSERT_NE(flex, nullptr);
  EXPECT_EQ(Cell(quick, 1, 2), "0");
  // Stored behind the grids' backs: only a reload shows it.
  Store(flex, kFlex, 1, 6);
  Click(flex->m_btnapply);
  EXPECT_EQ(Committed(kFlex, 1), 6);
  EXPECT_EQ(Cell(quick, 1, 2), "6") << "Quick Dial shows item 8 and reloads";
  EXPECT_EQ(Cell(flex, 1, 1), "0") << "the sender does not receive its own hint";

  // OK in Quick Dial without an edit commits but tells nobody.
  doc->m_workData.SetValue(kFlex, 2, 3);
  Click(quick->m_btnok);
  EXPECT_EQ(Frames(), 1u);
  EXPECT_EQ(Cell(flex, 2, 1), "0");
}

TEST_F(SettingFormTest, CancelledFlexibleNumbersAreDiscardedBeforeQuickDialReloads) {
  doc->m_sysData.SetValue(kFlex, 0, 2);
  CSettingForm* quick = OpenForm("CViewSysQuickDial");
  CSettingForm* flex = OpenForm("CViewSysFlexNum");
  ASSERT_NE(quick, nullptr);
  ASSERT_NE(flex, nullptr);
  Store(flex, kFlex, 0, 8);
  // Quick Dial picks the uncommitted number up (say by its own reload) ...
  quick->OnUpdate(nullptr, 10032);
  EXPECT_EQ(Cell(quick, 0, 2), "8");
  // ... answering No keeps Flexible Numbering open and tells nobody ...
  bridge.answers.push_back(ID_NO);
  Click(flex->m_btncancel);
  EXPECT_EQ(Frames(), 2u);
  EXPECT_EQ(Cell(quick, 0, 2), "8");
  // ... and Yes puts the committed number back before Quick Dial reloads.
  Click(flex->m_btncancel);
  EXPECT_EQ(Frames(), 1u);
  // The order matters here. If the hint went out before the discard, Quick Dial would read the 8
  // from the working image and keep showing it.
  EXPECT_EQ(Cell(quick, 0, 2), "2");

  // Without an edit there is no question and Quick Dial reloads once more.
  flex = OpenForm("CViewSysFlexNum");
  ASSERT_NE(flex, nullptr);
  doc->m_sysData.SetValue(kFlex, 0, 4); // committed elsewhere, not yet shown
  const size_t asked = bridge.shown.size();
  // Even without an edit, Cancel copies the committed image over the working one and then sends
  // its hint. That is how the 4, set only in the committed image, reaches the Quick Dial grid.
  Click(flex->m_btncancel);
  EXPECT_EQ(bridge.shown.size(), asked);
  EXPECT_EQ(Cell(quick, 0, 2), "4");
}

TEST_F(SettingFormTest, EachFormReloadsOnTheHintsOfScreensThatEditWhatItShows) {
  // A hint is the screen id of the form that changed something. A form has to reload on its own id
  // and on the ids of screens that edit an item it displays: Flexible Numbering, 10032, also
  // follows Quick Dial's 10025.
  struct Case {
    const char* viewClass;
    std::vector<int> reload; // hints whose screens edit an item the form edits or shows
    std::vector<int> keep;   // other hints
  } cases[] = {
      {"CViewSysMiscell", {10022, 10013, 10041, 10028}, {0, 10031, 9999, 10061}},
      {"CViewSysEmergDial", {10024}, {0, 10031, 10025}},
      {"CViewSysQuickDial", {10025, 10032}, {0, 10031, 10024}},
      {"CViewSysAbsMsg", {10026}, {0, 10032, 10031}},
      {"CViewSysClsSvc", {10027, 10035}, {0, 10031, 10028}},
      {"CViewSysChargeSet", {10028, 10022}, {0, 10031}},
      {"CViewSysActCode", {10029}, {0, 10022, 10031}},
      {"CViewSysDayNight", {10030}, {0, 10031, 10032}},
      {"CViewSysTimers", {10031}, {0, 10032, 10060, 10001}},
      {"CViewSysFlexNum", {10032, 10025, 10018}, {0, 10031, 10024}},
      {"CViewSysUCDTimTbl", {10033}, {0, 10031, 10032}},
      {"CViewSysAddFunc", {10035, 10027}, {0, 10031, 10026}},
      {"CViewSysSpeedDial", {10023}, {0, 10031, 10024}},
      {"CViewSysResources", {10034, 10022}, {0, 10031, 10024}},
  };
  for (const Case& c : cases) {
    const formtest::FormField* field = nullptr;
    for (const formtest::FormField& f : formtest::FormFields())
      if (std::string(f.viewClass) == c.viewClass)
        field = &f;
    ASSERT_NE(field, nullptr);
    CSettingForm* form = OpenForm(c.viewClass);
    ASSERT_NE(form, nullptr) << c.viewClass;
    int value = 0;
    // Steps through 1 up to the field's maximum and then starts again: with a maximum of 3 the
    // values are 1, 2, 3, 1. It never gives 0, and as long as the maximum is above 1 each value
    // differs from the one before. Only the working image changes, so the grid can show the value
    // only after a reload.
    auto changeBehindTheGrid = [&] {
      value = value % field->maxValue + 1;
      ASSERT_TRUE(doc->m_workData.SetValue(field->field, 0, value));
    };
    // The hints to be ignored come first, while the cell still shows its text from the opening.
    // After a reload a small maximum could bring the value round to the text on show: with a
    // maximum of 2 and a 1 displayed, the second step gives 1 again.
    for (int hint : c.keep) {
      changeBehindTheGrid();
      // The sender is null, so no view is left out of the update.
      doc->UpdateAllViews(nullptr, hint);
      EXPECT_NE(Cell(form, 0, 1), std::to_string(value)) << c.viewClass << " hint " << hint;
    }
    for (int hint : c.reload) {
      changeBehindTheGrid();
      doc->UpdateAllViews(nullptr, hint);
      EXPECT_EQ(Cell(form, 0, 1), std::to_string(value)) << c.viewClass << " hint " << hint;
    }
    // The form is closed before the next case, whose own opening then brings the committed values
    // back into the working image.
    form->GetParentFrame()->CloseWithoutQuestion();
    QApplication::processEvents();
  }
}

TEST_F(SettingFormTest, ItemJumpsByRowOrColumnAsTheFormSays) {
  for (const SettingFormDef& def : SystemFormDefs()) {
    CSettingForm* form = OpenForm(def.viewClass);
    ASSERT_NE(form, nullptr) << def.viewClass;
    CColumnFunc* f = form->m_grid.m_colFunc;
    ASSERT_NE(f, nullptr);
    // The cursor starts at row 1, column 2, so a jump to position 3 changes exactly one of the
    // two.
    f->m_currow = 1;
    f->m_curcol = 2;
    form->GoToItem(def.title, 3);
    // Position 3 means row 2, as rows count from 0, or else column 3. The expectation follows the
    // table's own setting, so the loop cannot notice a wrong entry in the table; the two fixed
    // checks after it can.
    if (def.jump == ItemJump::Row) {
      EXPECT_EQ(f->m_currow, 2) << def.viewClass;
      EXPECT_EQ(f->m_curcol, 2) << def.viewClass;
    } else {
      EXPECT_EQ(f->m_currow, 1) << def.viewClass;
      EXPECT_EQ(f->m_curcol, 3) << def.viewClass;
    }
    form->GetParentFrame()->CloseWithoutQuestion();
    QApplication::processEvents();
  }
  // The two the program list names.
  EXPECT_EQ(FindSystemFormDef("CViewSysTimers")->jump, ItemJump::Row);
  EXPECT_EQ(FindSystemFormDef("CViewSysActCode")->jump, ItemJump::Column);
}

TEST_F(SettingFormTest, StoredSizeIsRestoredAndSavedOnOk) {
  const std::string section = "Systemdata\\System Timers";
  // The width is stored under one kind of key and the height under the other, so the restore has
  // to look at both the plain and the "Before" keys. OK writes the "Before" ones.
  profile->writeInt(section, "WindowWidth", 520);
  profile->writeInt(section, "BeforeWindowHeight", 410);
  profile->writeInt("Systemdata", "Maximized", 1);
  CSettingForm* form = OpenForm("CViewSysTimers");
  ASSERT_NE(form, nullptr);
  QWidget* frame = form->GetParentFrame();
  EXPECT_EQ(frame->size(), QSize(520, 410));
  EXPECT_FALSE(frame->isMaximized()) << "the restore cleared Maximized before it was read";
  // The default of -1 tells a key that was set to 0 from one that is missing.
  EXPECT_EQ(profile->getInt("Systemdata", "Maximized", -1), 0);
  EXPECT_EQ(form->m_desc->width(), form->width() - form->m_desc->x()) << "to the form's right edge";
  frame->resize(600, 450);
  QApplication::processEvents();
  Click(form->m_btnok);
  EXPECT_EQ(profile->getInt(section, "BeforeWindowWidth", 0), 600);
  EXPECT_EQ(profile->getInt(section, "BeforeWindowHeight", 0), 450);
}

TEST_F(SettingFormTest, WithoutStoredSizesTheFrameTakesTheFormsOwnSize) {
  CSettingForm* form = OpenForm("CViewSysTimers");
  ASSERT_NE(form, nullptr);
  QWidget* frame = form->GetParentFrame();
  EXPECT_FALSE(frame->isMaximized());
  // The frame encloses the form, so it may be larger than the template size but not smaller.
  EXPECT_GE(frame->width(), form->property("templateSize").toSize().width());
  EXPECT_GE(frame->height(), form->property("templateSize").toSize().height());
}

TEST_F(SettingFormTest, HelpOpensTheHelpFormOnTheTitle) {
  // The class has to be registered under this name before the click, because the Help button opens
  // its form by view class name.
  RegisterViewClass("CViewEasyHelp", [](CPC470Doc*) { return new CViewEasyHelp; });
  CSettingForm* form = OpenForm("CViewSysTimers");
  ASSERT_NE(form, nullptr);
  Click(form->m_btnhelp);
  EXPECT_EQ(doc->m_helpTopic, "System Timers");
  ASSERT_NE(main->ActiveChildFrame(), nullptr);
  // The title is put together from the Help button's caption, "Help!", and the title of the form's
  // frame, "SYSTEM - System Timers".
  EXPECT_EQ(main->ActiveChildFrame()->windowTitle(), "Help! - SYSTEM - System Timers");
  EXPECT_EQ(Frames(), 2u);
}

#include "SettingFormTest.moc"
