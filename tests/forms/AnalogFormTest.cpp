// The analog line forms as a new user meets them: command 1901 opens the analog trunk, whose
// Handling button asks the main frame for the call handling table and keeps the trunk's edits;
// the analog numbers, which no command opens, commit screen 48; both drop a value still being
// typed when cancelled, and jump to an item's row or column.

#include "tests/forms/FormTestSupport.h"

#include "app/core/FormOpeners.h"
#include "forms/extension/ExtensionForms.h"
#include "forms/system/AnalogForms.h"

using formtest::FormFixture;

namespace {

const char* const kPause = "adb_lvrtime[D_MAX_TRGRPNO*2].m_pause";
const char* const kCpc = "adb_trkdat[D_MAX_COPORTA].m_cpc";
const char* const kNumberCount = "adb_autpnum[40].m_autpnum";

std::string KeyItem(const std::string& caption, const std::string& key) {
  return formtest::KeyItem(caption, key, "num1");
}

// The trunk: one setting per row (the pause and the CPC time of the analog line, entry 3 and
// trunk 6). The numbers: one per column, the same number list in three columns.
std::string AnalogScreens() {
  return "<Section Analog Co>\n<direction vertical>\n<header>\n<staticitem>\n=Item\n"
         "</staticitem>\n" +
         KeyItem("Pause", "Analog_lvrtime.pause") + KeyItem("Cpc", "Analog_trkdat.cpc6") +
         KeyItem("Hook", "Analog_lvrtime.hktime3") +
         "</header>\n<item>\nS,\"Setting\"\n</item>\n</Section>\n"
         "<Section Analog Ext>\n<header>\n<staticitem>\n=No\n</staticitem>\n" +
         KeyItem("A", "Analog_autpnum") + KeyItem("B", "Analog_autpnum") +
         KeyItem("C", "Analog_autpnum") + "</header>\n<item>\nM,1,4,\"%d\"\n</item>\n</Section>\n" +
         formtest::FixtureSection("CO ISDN Call Handling Table", "adb_intrcpt[D_MAX_ICPTLOC].m_irnaday",
                                  "adb_intrcpt[D_MAX_ICPTLOC].m_irnaday");
}

// Records the update hints the document sends.
class HintSpy : public IDocView {
public:
  void OnUpdate(IDocView*, int hint) override { hints.push_back(hint); }
  std::vector<int> hints;
};

class AnalogFormTest : public FormFixture {
protected:
  void SetUp() override {
    RegisterExtensionForms();
    Open(AnalogScreens());
    profile->writeString("Systemdata", "ButtonHandling", "Handling");
    folder.write("M/L/L.LNG", "BEGIN\tSystemdataCommon\r\n\tOK\t\"Ok!\"\r\n\tHandling\t\"Calls!\"\r\n"
                              "END\r\n");
    main->LoadLanguageFile(AppPaths().LanguageFilePath());
    main->m_bDataLoaded = 1;
  }
  CViewAnalogCo* Trunk() {
    EXPECT_TRUE(main->OnCommand(1901));
    QApplication::processEvents();
    return qobject_cast<CViewAnalogCo*>(FormOf("CViewAnalogCo"));
  }
  CSettingForm* Numbers() {
    EXPECT_EQ(doc->OpenView("CChildFrame", "CViewAnalogExt", "Analog Ext"), 0);
    QApplication::processEvents();
    return FormOf("CViewAnalogExt");
  }
};

} // namespace

TEST_F(AnalogFormTest, CommandOpensTheTrunkEditOkCommitsCancelDiscards) {
  CViewAnalogCo* form = Trunk();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetParentFrame()->windowTitle().toStdString(), FormCaption(1901));
  EXPECT_EQ(form->m_grid.m_title, "Analog Co");
  ASSERT_NE(form->m_btnhandling, nullptr);
  EXPECT_EQ(form->m_btnhandling->text(), "Calls!");
  EXPECT_EQ(form->m_btnhandling->geometry(), form->Controls().mapRect(160, 0, 40, 15));
  EXPECT_TRUE(form->m_btnhandling->isVisible());
  EXPECT_EQ(form->m_grid.GetSafeWidget()->geometry(),
            QRect(0, 50, form->width(), form->height() - 50));
  EXPECT_TRUE(main->OnCommand(1901));
  EXPECT_EQ(Frames(), 1u) << "a second command activates the open form";

  Type(form, 1, 1, "77"); // the second row: the CPC time of trunk 6
  Click(form->m_btnok);
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(Committed(kCpc, 6), 77);

  form = Trunk();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Cell(form, 1, 1), "77");
  Store(form, kPause, 3, 5);
  Click(form->m_btncancel); // the default answer discards
  EXPECT_EQ(Frames(), 0u);
  EXPECT_EQ(Work(kPause, 3), 0);
  EXPECT_EQ(Committed(kPause, 3), 0);
}

TEST_F(AnalogFormTest, HandlingAsksForTheCallHandlingTableAndKeepsTheEdits) {
  CViewAnalogCo* form = Trunk();
  ASSERT_NE(form, nullptr);
  Store(form, kPause, 3, 4);
  form->m_btnok->setFocus();
  Click(form->m_btnhandling);
  EXPECT_EQ(bridge.posted, (std::vector<int>{kCallHandlingCommand}));
  EXPECT_EQ(kCallHandlingCommand, 1403);
  EXPECT_TRUE(form->m_grid.GetSafeWidget()->hasFocus()) << "the focus is back in the grid";
  EXPECT_EQ(Frames(), 1u);
  EXPECT_EQ(Work(kPause, 3), 4);
  EXPECT_EQ(form->GetParentFrame()->m_bModified, 1);

  // The main frame runs the posted command: the call handling table opens, and a second
  // Handling activates it instead of opening another.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) {
      main->MdiArea()->setActiveSubWindow(form->GetParentFrame());
      QApplication::processEvents();
    }
    bridge.posted.clear();
    Click(form->m_btnhandling);
    ASSERT_EQ(bridge.posted, (std::vector<int>{kCallHandlingCommand}));
    EXPECT_TRUE(main->OnCommand(bridge.posted.front()));
    QApplication::processEvents();
    CSettingForm* table = FormOf("CViewIsdnCoDDIMSN");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(main->ActiveChildFrame(), table->GetParentFrame());
    EXPECT_EQ(Frames(), 2u);
  }
  EXPECT_EQ(FormOf("CViewAnalogCo"), form);
  EXPECT_EQ(Work(kPause, 3), 4) << "the trunk keeps its edit";
  EXPECT_EQ(form->GetParentFrame()->m_bModified, 1);
}

TEST_F(AnalogFormTest, CancelDropsAValueStillBeingTypedWithoutAsking) {
  struct Case {
    const char* name;
    bool trunk;
    int row, col;
    const char* field;
    int record;
  };
  const Case cases[] = {{"Analog Co", true, 0, 1, kPause, 3},
                        {"Analog Ext", false, 2, 1, kNumberCount, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSettingForm* form = c.trunk ? static_cast<CSettingForm*>(Trunk()) : Numbers();
    ASSERT_NE(form, nullptr);
    Type(form, c.row, c.col, "6");
    bridge.shown.clear();
    Click(form->m_btncancel);
    EXPECT_EQ(Frames(), 0u);
    EXPECT_TRUE(bridge.shown.empty()) << "nothing was stored: no question";
    EXPECT_EQ(Work(c.field, c.record), 0);

    // A value stored before is asked about; No keeps the form and its edit.
    form = c.trunk ? static_cast<CSettingForm*>(Trunk()) : Numbers();
    ASSERT_NE(form, nullptr);
    Store(form, c.field, c.record, 1);
    bridge.answers.push_back(ID_NO);
    Click(form->m_btncancel);
    ASSERT_EQ(bridge.shown.size(), 1u);
    EXPECT_EQ(bridge.shown[0].text, "Discard the changes?");
    EXPECT_EQ(Frames(), 1u);
    EXPECT_EQ(Work(c.field, c.record), 1);
    form->GetParentFrame()->CloseWithoutQuestion();
    QApplication::processEvents();
    doc->m_workData.SetValue(c.field, c.record, 0);
  }
}

TEST_F(AnalogFormTest, JumpsGoToTheRowOfTheTrunkAndTheColumnOfTheNumbers) {
  struct Jump {
    const char* title;
    bool trunk;
    int row, col; // after the jump to item 3, from row 0 (trunk) or 2 (numbers), column 1
  };
  for (const Jump& j : {Jump{"Analog Co", true, 2, 1}, Jump{"Analog Ext", false, 2, 3}}) {
    SCOPED_TRACE(j.title);
    CSettingForm* form = j.trunk ? static_cast<CSettingForm*>(Trunk()) : Numbers();
    ASSERT_NE(form, nullptr);
    form->m_grid.m_colFunc->m_currow = j.trunk ? 0 : 2;
    form->m_grid.m_colFunc->m_curcol = 1;
    form->GoToItem(j.title, 3);
    EXPECT_EQ(form->m_grid.m_colFunc->m_currow, j.row);
    EXPECT_EQ(form->m_grid.m_colFunc->m_curcol, j.col);
    form->GetParentFrame()->CloseWithoutQuestion();
    QApplication::processEvents();
  }
}

TEST_F(AnalogFormTest, TheNumbersExistWithoutACommandAndCommitScreen48) {
  formtest::ExpectOpenedByNoCommand("CViewAnalogExt");
  EXPECT_EQ(FindFormCommand(1902)->viewClass, nullptr) << "1902 opens nothing";

  CSettingForm* form = Numbers();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Def().screen, 48);
  HintSpy spy;
  doc->AddView(&spy);
  Type(form, 1, 1, "0123");
  Click(form->m_btnapply);
  EXPECT_EQ(Committed(kNumberCount, 1), 4);
  EXPECT_EQ(spy.hints, (std::vector<int>{10047}));
  Click(form->m_btnhelp);
  EXPECT_EQ(doc->m_helpTopic, "Analog Ext");
  doc->RemoveView(&spy);
}
