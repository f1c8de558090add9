#pragma once
// What the setting form tests share: the main frame with its document over a model/language
// folder of their own (a screen description with one small section per form, messages and a
// language file), the grid control registered for the dialog templates, and a few ways to look
// at an open form.

#include "app/MainFrame.h"
#include "app/core/FormOpeners.h"
#include "fieldmap/FieldMapper.h"
#include "forms/base/PagedForm.h"
#include "forms/base/SettingForm.h"
#include "forms/system/SystemForms.h"
#include "link/CommLink.h"
#include "link/LinkTypes.h"
#include "screens/ChildFrame.h"
#include "screens/ColumnFuncGrid.h"
#include "tests/ui/UiTestUtil.h"
#include "tools/zbsim/ZbSim.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

extern "C" int32_t DllRegisterServer(); // the grid control library's registration

namespace formtest {

// Runs what an opened, resized or clicked form has asked for: the posted events, then the grid's
// one-shot timers (a size change's editor re-placing and header widths, a closed list's
// reopening, a refusal's notice) until none is pending. False when one is still pending after
// 10 s, which no form does.
inline bool Settle(CSettingForm* form) {
  const int timers[] = {TIMER_REPLACE, TIMER_HEADERS, TIMER_REFUSAL, TIMER_COMBOCLOSED};
  auto idle = [form, &timers] {
    for (int id : timers)
      if (form->m_grid.IsTimerSet(id))
        return false;
    return true;
  };
  QApplication::processEvents();
  const bool settled = QTest::qWaitFor(idle, 10000);
  QApplication::processEvents();
  return settled;
}

// The field a fixture section shows for each form, in three columns over four rows; Quick Dial
// also shows the first flexible number, as the real form does.
struct FormField {
  const char* viewClass;
  const char* field;
  int maxValue;
};

inline const std::vector<FormField>& FormFields() {
  static const std::vector<FormField> fields = {
      {"CViewSysMiscell", "adb_opext[DDB_SZOPEXT]", 9},
      {"CViewSysEmergDial", "adb_emerdil[DDB_SZEMERDIL].m_emerlen", 9},
      {"CViewSysQuickDial", "adb_qikdial[DDB_SZQIKDIAL].m_emerlen", 9},
      {"CViewSysAbsMsg", "adb_sysmsg[DDB_SZSYSMSG].m_msgflx", 9},
      {"CViewSysClsSvc", "adb_extcos[D_MAX_COS].m_trlday", 7},
      {"CViewSysChargeSet", "adb_chginf.m_decpoint", 9},
      {"CViewSysActCode", "adb_acctcod[D_MAX_ACCTCOD].m_cod1", 9},
      {"CViewSysDayNight", "adb_daynig[DDB_SZDAYNIG].m_min01", 9},
      {"CViewSysTimers", "adb_systime.m_trnscal", 9},
      {"CViewSysFlexNum", "adb_flxno[DDB_SZFLXNO].m_feno1", 9},
      {"CViewSysUCDTimTbl", "adb_ucdtimtbl[DDB_SZUCDTIMTBL].m_seq1", 9},
      {"CViewSysAddFunc", "adb_sysadd.m_trnston", 1},
      {"CViewSysSpeedDial", "adb_numhand[D_MAX_SPDDIAL].m_dayhndno", 9},
      {"CViewSysResources", "adb_disacod[D_MAX_USRCD].m_dscosno", 9},
  };
  return fields;
}

inline const char* kFlexField = "adb_flxno[DDB_SZFLXNO].m_feno1";

// A field of the timers form: a plain value the commit tests store and read back.
inline const char* const kTimer = "adb_systime.m_trnscal";

inline std::string EditItem(const std::string& caption, const std::string& field) {
  return "<edititem>\n=" + caption + "\n<db:" + field +
         "\">\n<opt num2 minmax[0-99]>\n</edititem>\n";
}

// An edit item of a fixture section whose cells go through a key of the key table.
inline std::string KeyItem(const std::string& caption, const std::string& key,
                           const std::string& opt) {
  return "<edititem>\n=" + caption + "\n<type=" + key + "\">\n<opt " + opt + ">\n</edititem>\n";
}

// One section: "No." and three columns of the field (Quick Dial: its field, the flexible
// number, its field), rows "1" to "4".
inline std::string FixtureSection(const std::string& title, const std::string& field,
                                  const std::string& second) {
  return "<Section " + title + ">\n<header>\n<staticitem>\n=No.\n</staticitem>\n" +
         EditItem("A", field) + EditItem("B", second) + EditItem("C", field) +
         "</header>\n<item>\nM,1,4,\"%d\"\n</item>\n</Section>\n";
}

inline std::string FixtureScreens() {
  std::string text;
  for (const FormField& f : FormFields()) {
    const SettingFormDef* def = FindSystemFormDef(f.viewClass);
    const bool quick = std::string(f.viewClass) == "CViewSysQuickDial";
    text += FixtureSection(def->title, f.field, quick ? kFlexField : f.field);
  }
  return text;
}

// The main frame over the model/language folder of AppPaths, shown, with its document made and
// bridge installed as the user-interface bridge.
inline std::unique_ptr<CMainFrame> MakeMainFrame(IUiBridge& bridge, QSize size) {
  auto main = std::make_unique<CMainFrame>();
  main->LoadLanguageFile(AppPaths().LanguageFilePath());
  SetFrameState(main.get());
  SetUiBridge(&bridge);
  main->m_pDocTemplate = [](CMainFrame&) { return std::make_unique<CPC470Doc>(); };
  main->resize(size);
  main->show();
  main->GetSysDataDoc();
  return main;
}

// A view class that exists (it can be created by its name) while no form command opens it.
inline void ExpectOpenedByNoCommand(const char* viewClass) {
  EXPECT_TRUE(IsViewClassRegistered(viewClass)) << viewClass;
  for (const CFormCommand& c : FormCommands()) {
    if (c.viewClass != nullptr) {
      EXPECT_STRNE(c.viewClass, viewClass) << c.id;
    }
  }
}

// Puts the main frame in Interactive mode on a local serial connection to the started simulated
// exchange (COM1 of profile names its pseudo-terminal).
inline void GoOnline(CMainFrame& main, zb::Profile& profile, CZbSim& sim) {
  profile.writeString("CommDevices", "COM1", sim.DevicePath());
  SaveCommParam(0, 9600, 8, 0, 0, 0);
  ASSERT_NE(GetCommLink(LINK_SERIAL, -1), nullptr);
  main.m_bInteractive = 1;
  main.m_connKind = CONN_LOCAL;
  main.m_localVersion = "Q101ZB470  /1.00";
  sim.SetVersion(main.m_localVersion);
}

// The grids of a form by its layout: the header bands from top on, h + 1 pixels apart (h the
// height of row 1 of the data grid unless given), each as high as its own top plus h (h alone
// in a form whose row says so); the data grid under the last band shown down to the bottom; the
// bands the page does not show hidden; Copy enabled or not.
inline void ExpectGridShape(CSettingForm* form, int top, int bands, bool copy, int h = 0) {
  const int cx = form->width(), cy = form->height();
  if (h == 0)
    h = form->m_grid.GetRowHeightPixels(1);
  ASSERT_GT(h, 0);
  QWidget* headers[] = {form->m_hdrgrid.GetSafeWidget(), form->m_hdrgrid2.GetSafeWidget()};
  int y = top;
  for (int b = 0; b < 2; ++b) {
    if (headers[b] == nullptr) {
      EXPECT_GE(b, bands) << "band " << b << " missing";
      continue;
    }
    EXPECT_EQ(headers[b]->isVisible(), b < bands) << "band " << b;
    if (b < bands) {
      const bool rowHigh = form->Def().headerHeight == HeaderBandHeight::Row;
      EXPECT_EQ(headers[b]->geometry(), QRect(0, y, cx, rowHigh ? h : y + h)) << "band " << b;
      y += h + 1;
    }
  }
  EXPECT_EQ(form->m_grid.GetSafeWidget()->geometry(), QRect(0, y, cx, cy - y));
  ASSERT_NE(form->m_btncopy, nullptr);
  EXPECT_EQ(form->m_btncopy->isEnabled(), copy);
}

// How a layout case reaches its page from the opened form: by tab (page 2), by a jump to the
// second page's section, or back to the first page by tab or by jump.
enum class Reach { Open, Tab, Jump, TabThenTabBack, TabThenJumpBack };

inline void ClickTab(CPagedForm* form, int index) {
  QTest::mouseClick(form->m_tab, Qt::LeftButton, {}, form->m_tab->tabRect(index).center());
  QApplication::processEvents();
}

inline void ReachPage(CPagedForm* form, Reach reach) {
  if (reach == Reach::Open)
    return;
  ASSERT_NE(form, nullptr);
  if (reach == Reach::Jump) {
    form->GoToItem(form->Pages()[1], 1);
    return;
  }
  ClickTab(form, 1);
  if (reach == Reach::TabThenTabBack)
    ClickTab(form, 0);
  else if (reach == Reach::TabThenJumpBack)
    form->GoToItem(form->Pages()[0], 1);
}

inline void RegisterGridControl() {
  static const int32_t registered = DllRegisterServer();
  ASSERT_EQ(registered, 0) << "the grid control library did not register";
}

// The texts of speed-dial entry e in the working image: name, number, day, night.
inline std::vector<std::string> SpeedDialEntry(CPC470Doc& doc, int e) {
  std::vector<std::string> out;
  using Getter = int (CFieldMapper::*)(const CSysData&, int, char*);
  for (Getter g : {&CFieldMapper::GetSpdName, &CFieldMapper::GetSpdDial,
                   &CFieldMapper::GetNumHandDay, &CFieldMapper::GetNumHandNight}) {
    char text[128] = {};
    (doc.m_mapper.get()->*g)(doc.m_workData, e, text);
    out.push_back(text);
  }
  return out;
}

// Opens the in-place editor on a cell of a form's data grid and types text into it (not yet
// ended).
inline void TypeInCell(CSettingForm* form, int row, int col, const std::string& text) {
  // A size change of the grid ends the open edit 50 ms later: let those of the opening pass.
  ASSERT_TRUE(Settle(form));
  form->m_grid.EndEdit(1, 0);
  form->m_grid.m_colFunc->m_currow = row;
  form->m_grid.m_colFunc->m_curcol = col;
  form->m_grid.OnKeyDown(0);
  ASSERT_TRUE(form->m_grid.m_edit) << "no editor on " << row << "," << col;
  form->m_grid.m_edit->setText(QString::fromStdString(text));
}

class FormFixture : public ::testing::Test, public uitest::ShellFixture {
protected:
  // extraScreens: more sections of the screen description; extraMessages: more Message.txt
  // lines.
  void Open(const std::string& extraScreens = "", const std::string& extraMessages = "") {
    RegisterGridControl();
    RegisterSystemForms();
    folder.write("M/L/test.dat", FixtureScreens() + extraScreens);
    folder.write("M/L/Message.txt", "20007\t\tThe resources do not add up.\r\n"
                                    "20195\t\tThe digit table is full.\r\n"
                                    "21601\t\tDiscard the changes?\r\n" +
                                        extraMessages);
    folder.write("M/L/L.LNG", "BEGIN\tSystemdataCommon\r\n\tOK\t\"Ok!\"\r\n"
                              "\tHELP\t\"Help!\"\r\nEND\r\n");
    AppPaths().Set(folder.path(), "M", "L");
    profile->writeString("Systemdata", "ButtonOk", "OK");
    profile->writeString("Systemdata", "ButtonCancel", "Cancel");
    profile->writeString("Systemdata", "ButtonHelp", "HELP");
    main = MakeMainFrame(bridge, QSize(1000, 800));
    doc = main->GetSysDataDoc();
    ASSERT_NE(doc, nullptr);
  }
  ~FormFixture() override {
    main.reset();
    SetFrameState(nullptr);
  }

  // Opens (or activates) the form of a view class under the caption of the System opener.
  CSettingForm* OpenForm(const std::string& viewClass) {
    const SettingFormDef* def = FindSystemFormDef(viewClass);
    EXPECT_NE(def, nullptr) << viewClass;
    if (def == nullptr)
      return nullptr;
    EXPECT_EQ(doc->OpenView("CChildFrame", viewClass, Caption(*def)), 0);
    QApplication::processEvents(); // the shown frame lays its form out
    return FormOf(viewClass);
  }
  static std::string Caption(const SettingFormDef& def) {
    return std::string("SYSTEM - ") + def.title;
  }
  // Opens (or activates) a form through its command, as the menu and the tree do.
  CSettingForm* Command(int id) {
    EXPECT_TRUE(main->OnCommand(id)) << id;
    QApplication::processEvents();
    const CFormCommand* c = FindFormCommand(id);
    return c != nullptr ? FormOf(c->viewClass) : nullptr;
  }
  // Opens a form by its view class alone (also one that no command opens).
  CSettingForm* ByClass(const std::string& viewClass) {
    EXPECT_EQ(doc->OpenView("CChildFrame", viewClass, viewClass), 0);
    QApplication::processEvents();
    return FormOf(viewClass);
  }
  // The open form of a class, or null.
  CSettingForm* FormOf(const std::string& viewClass) {
    for (CChildFrame* f : main->ChildFrames())
      if (IsViewOfClass(f->widget(), viewClass))
        return qobject_cast<CSettingForm*>(f->widget());
    return nullptr;
  }
  size_t Frames() {
    QApplication::processEvents();
    return main->ChildFrames().size();
  }
  // The text a form's grid shows in a data row and column.
  static std::string Cell(CSettingForm* form, int dataRow, int col) {
    return form->m_grid.GetTextMatrix(dataRow + 1, col);
  }
  int Work(const std::string& field, int row) {
    int v = -1;
    doc->m_workData.GetValue(field, row, &v);
    return v;
  }
  int Committed(const std::string& field, int row) {
    int v = -1;
    doc->m_sysData.GetValue(field, row, &v);
    return v;
  }
  // Opens the in-place editor on a cell and types text into it (not yet ended).
  static void Type(CSettingForm* form, int row, int col, const std::string& text) {
    TypeInCell(form, row, col, text);
  }
  // An edit the way the grid stores one: into the working image, marking the frame modified.
  void Store(CSettingForm* form, const std::string& field, int row, int value) {
    ASSERT_TRUE(doc->m_workData.SetValue(field, row, value));
    form->GetParentFrame()->m_bModified = 1;
  }
  void Click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    button->click();
    QApplication::processEvents();
  }
  bool Shown(const std::string& text) const {
    for (const uitest::Shown& s : bridge.shown)
      if (s.text == text)
        return true;
    return false;
  }

  TempFolder folder;
  std::unique_ptr<CMainFrame> main;
  CPC470Doc* doc = nullptr;
};

} // namespace formtest
