// The enabling rules of the main frame's commands, the places of their menu texts, and the
// form commands with their captions.
#include "app/CommandEnabling.h"
#include "shell/AppPaths.h"
#include "shell/CommandIds.h"
#include "app/FormOpeners.h"
#include "shell/FrameState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using zbtest::TempFolder;

namespace {

// One state of the frame and the commands enabled in it (the others of the checked list are
// disabled).
struct StateCase {
  const char* name;
  int conn;
  bool loaded, interactive;
  int level;
  std::set<int> enabled;
};

// The commands whose rules depend on the connection and the data flags.
const int kChecked[] = {
    ID_SYSDATA_NEW,
    ID_SYSDATA_SAVE,
    ID_SYSDATA_SAVE_AS,
    ID_SYSDATA_LOAD_FROM_PBX,
    ID_SYSDATA_SAVE_TO_PBX,
    ID_SYSDATA_INTERACTIVE,
    ID_SYSDATA_PROGRAM_LIST,
    ID_SYSDATA_EXIT,
    ID_CONNECT_LOCAL,
    ID_CONNECT_REMOTE,
    ID_CONNECT_INDIRECT,
    ID_DISCONNECT,
    ID_SYSTEM_CLOCK,
    ID_SMDR_MONITOR,
    ID_PARAMETER_SET,
    ID_VIEW_SYSTEM_PROGRAM_MAIN,
    ID_SOFT_PC_TO_PBX,
    ID_SOFT_PBX_TO_PBX,
    ID_SOFT_LCD_SMDR_MESSAGES,
    ID_SOFT_CLEAR_ALL,
    ID_MAINT_DIAGNOSTIC,
    ID_MAINT_GAIN_CONTROL,
    ID_EDITOR_SCREEN,
    ID_TOGGLE_UNMASK_CELLS,
};

// Enabled whatever the state.
const std::set<int> kAlways = {ID_SYSDATA_NEW, ID_SYSDATA_EXIT, ID_EDITOR_SCREEN,
                               ID_TOGGLE_UNMASK_CELLS};
// Enabled exactly when connected (any kind).
const std::set<int> kWhenConnected = {
    ID_SYSDATA_LOAD_FROM_PBX, ID_SYSDATA_INTERACTIVE, ID_DISCONNECT,
    ID_SYSTEM_CLOCK,          ID_SOFT_PC_TO_PBX,      ID_SOFT_LCD_SMDR_MESSAGES,
    ID_SOFT_CLEAR_ALL,        ID_MAINT_DIAGNOSTIC,    ID_MAINT_GAIN_CONTROL};

std::set<int> join(std::initializer_list<std::set<int>> parts) {
  std::set<int> out;
  for (const auto& p : parts)
    out.insert(p.begin(), p.end());
  return out;
}

const std::set<int> kOffline = {ID_CONNECT_LOCAL, ID_CONNECT_REMOTE, ID_SMDR_MONITOR,
                                ID_PARAMETER_SET};
const std::set<int> kLoadedNotInteractive = {ID_SYSDATA_SAVE, ID_SYSDATA_SAVE_AS,
                                             ID_SYSDATA_PROGRAM_LIST, ID_VIEW_SYSTEM_PROGRAM_MAIN};

const StateCase kStates[] = {
    {"offline, nothing loaded", CONN_NONE, false, false, 2, join({kAlways, kOffline})},
    {"offline, limited level", CONN_NONE, false, false, 1, join({kAlways, kOffline})},
    {"offline, data loaded", CONN_NONE, true, false, 2,
     join({kAlways, kOffline, kLoadedNotInteractive})},
    {"local, nothing loaded", CONN_LOCAL, false, false, 2,
     join({kAlways, kWhenConnected, {ID_CONNECT_REMOTE}})},
    {"local, data loaded", CONN_LOCAL, true, false, 1,
     join({kAlways,
           kWhenConnected,
           kLoadedNotInteractive,
           {ID_CONNECT_REMOTE, ID_SYSDATA_SAVE_TO_PBX}})},
    {"local, Interactive", CONN_LOCAL, true, true, 2,
     join({kAlways,
           kWhenConnected,
           {ID_CONNECT_REMOTE, ID_SYSDATA_PROGRAM_LIST, ID_VIEW_SYSTEM_PROGRAM_MAIN}})},
    {"relayed remote", CONN_REMOTE, false, false, 2,
     join({kAlways, kWhenConnected, {ID_SOFT_PBX_TO_PBX}})},
    {"dialled remote, loaded", CONN_DIRECT, true, false, 2,
     join({kAlways, kWhenConnected, kLoadedNotInteractive, {ID_SYSDATA_SAVE_TO_PBX}})},
};

TEST(CommandEnabling, RulesOverConnectionDataInteractiveAndLevel) {
  for (const StateCase& c : kStates) {
    CCommandInputs in;
    in.connKind = c.conn;
    in.dataLoaded = c.loaded;
    in.interactive = c.interactive;
    in.accessLevel = c.level;
    for (int id : kChecked)
      EXPECT_EQ(CommandUi(id, in).enabled, c.enabled.count(id) == 1)
          << c.name << ": command " << id;
  }
}

TEST(CommandEnabling, IndirectRemoteNeedsATelephonyInterfaceAndNoConnection) {
  CCommandInputs in;
  EXPECT_FALSE(CommandUi(ID_CONNECT_INDIRECT, in).enabled);
  in.telephony = true;
  EXPECT_TRUE(CommandUi(ID_CONNECT_INDIRECT, in).enabled);
  in.connKind = CONN_LOCAL;
  EXPECT_FALSE(CommandUi(ID_CONNECT_INDIRECT, in).enabled);
}

TEST(CommandEnabling, CheckMarksAndWindowState) {
  CCommandInputs in;
  EXPECT_EQ(CommandUi(ID_SYSDATA_INTERACTIVE, in).check, 0);
  in.interactive = true;
  EXPECT_EQ(CommandUi(ID_SYSDATA_INTERACTIVE, in).check, 1);
  // System Program Main is checked only while it is enabled and the tree is shown.
  in.treeVisible = true;
  in.interactive = false;
  EXPECT_EQ(CommandUi(ID_VIEW_SYSTEM_PROGRAM_MAIN, in).check, 0);
  in.dataLoaded = true;
  EXPECT_EQ(CommandUi(ID_VIEW_SYSTEM_PROGRAM_MAIN, in).check, 1);
  EXPECT_EQ(CommandUi(ID_VIEW_TOOL_BAR, in).check, 0);
  in.dialogBarVisible = true;
  EXPECT_EQ(CommandUi(ID_VIEW_TOOL_BAR, in).check, 1);
  EXPECT_EQ(CommandUi(ID_VIEW_DISPLAY_INIT_PASSWORD, in).check, 1) << "login shown at start";
  in.passwdDialogDisplay = 1;
  EXPECT_EQ(CommandUi(ID_VIEW_DISPLAY_INIT_PASSWORD, in).check, 0);
  EXPECT_EQ(CommandUi(ID_SYSDATA_NEW, in).check, -1);

  for (int id : {ID_SYSDATA_CLOSE_FORM, ID_SYSDATA_CLOSE_ALL_FORMS})
    EXPECT_FALSE(CommandUi(id, in).enabled) << id;
  in.activeForm = true;
  EXPECT_TRUE(CommandUi(ID_SYSDATA_CLOSE_FORM, in).enabled);
  for (int id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT})
    EXPECT_FALSE(CommandUi(id, in).enabled) << id;
  in.anyChildWindow = true;
  EXPECT_TRUE(CommandUi(ID_WINDOW_TILE_VERT, in).enabled);
  EXPECT_FALSE(CommandUi(ID_FILE_MRU_FIRST, in).enabled);
  in.recentFile = true;
  EXPECT_TRUE(CommandUi(ID_FILE_MRU_FIRST, in).enabled);
}

TEST(CommandEnabling, AFormCommandNeedsItsViewClass) {
  CCommandInputs in;
  std::set<std::string> known = {"CViewSysTimers", "CViewUsOperator"};
  in.viewClassKnown = [&](const std::string& c) { return known.count(c) == 1; };
  EXPECT_TRUE(CommandUi(1310, in).enabled);
  EXPECT_TRUE(CommandUi(1237, in).enabled) << "no level check: the limited form opens too";
  EXPECT_FALSE(CommandUi(1311, in).enabled);
  EXPECT_TRUE(CommandUi(ID_FORM_PAUSE_INSERTION, in).enabled) << "opens nothing, harmless";
  in.viewClassKnown = nullptr;
  EXPECT_FALSE(CommandUi(1310, in).enabled);
}

TEST(CommandEnabling, MenuTextPlaces) {
  struct Case {
    int id;
    const char* section;
    int position;
  } cases[] = {
      {2101, "PopupSystemData", 0},     {2110, "PopupSystemData", 9},
      {2111, "PopupSystemData", 11},    {2203, "PopupConnectSub", 2},
      {2204, "PopupConnect", 1},        {2206, "PopupConnect", 3},
      {2207, "PopupConnect", 4},        {2301, "PopupView", 0},
      {2302, "PopupView", 2},           {2305, "PopupView", 5},
      {2403, "PopupSoftwareUpdate", 2}, {2404, "PopupSoftwareUpdate", 2},
      {2407, "PopupSoftwareUpdate", 5}, {2409, "PopupDefaultClear", 1},
      {2505, "PopupMaintenance", 4},    {2507, "PopupMaintenance", 5},
      {2604, "PopupScreenEditor", 3},   {57651, "PopupWindow", 0},
      {57652, "PopupWindow", 1},        {57650, "PopupWindow", 2},
      {57667, "PopupHelp", 0},          {57664, "PopupHelp", 1},
  };
  for (const Case& c : cases) {
    CCommandText t;
    ASSERT_TRUE(CommandTextPlace(c.id, t)) << c.id;
    EXPECT_STREQ(t.section, c.section) << c.id;
    EXPECT_EQ(t.position, c.position) << c.id;
    EXPECT_EQ(t.key, nullptr);
  }
  CCommandText used;
  ASSERT_TRUE(CommandTextPlace(ID_FILE_MRU_FIRST, used));
  EXPECT_STREQ(used.key, "UsedFile");
  EXPECT_STREQ(used.defaultText, "Used File");
  CCommandText none;
  EXPECT_FALSE(CommandTextPlace(1310, none));
  EXPECT_FALSE(CommandTextPlace(2506, none));
}

TEST(FormCommands, EveryBlockHasItsClassesAndScreens) {
  int full = 0, limited = 0;
  std::set<int> screens;
  for (const CFormCommand& c : FormCommands()) {
    (IsLimitedFormCommand(c.id) ? limited : full)++;
    if (c.viewClass != nullptr) {
      EXPECT_TRUE(screens.insert(c.screen).second) << "screen " << c.screen << " twice";
    }
  }
  EXPECT_EQ(full, 46);
  EXPECT_EQ(limited, 13);
  EXPECT_EQ(screens.size(), 58u);
  ASSERT_NE(FindFormCommand(1310), nullptr);
  EXPECT_STREQ(FindFormCommand(1310)->viewClass, "CViewSysTimers");
  EXPECT_STREQ(FindFormCommand(1312)->viewClass, "CViewSysUCDTimTbl");
  EXPECT_EQ(FindFormCommand(1902)->viewClass, nullptr);
  EXPECT_EQ(FindFormCommand(1903), nullptr);
  EXPECT_EQ(FindFormCommand(1315), nullptr);
}

// Captions from a language file of the test's own.
class FormCaptionTest : public ::testing::Test {
protected:
  void load(const std::string& lng) {
    m_dir.write("M/L/L.LNG", lng);
    AppPaths().Set(m_dir.path(), "M", "L");
    ASSERT_EQ(m_state.LoadLanguageFile(AppPaths().LanguageFilePath()), 0);
    SetFrameState(&m_state);
  }
  void TearDown() override { SetFrameState(nullptr); }
  TempFolder m_dir;
  CFrameState m_state;
};

TEST_F(FormCaptionTest, CaptionsOfBothLevels) {
  std::string system = "BEGIN\tSystem\r\n";
  for (int i = 0; i < 12; ++i)
    system += "\tK" + std::to_string(i) + "\t\"Label " + std::to_string(i) + "\"\r\n";
  system += "END\r\n";
  load(system + "BEGIN\tAnalogCoLine\r\n\tCOLineData\t\"CO Line Data\"\r\nEND\r\n"
                "BEGIN\tISDNExt\r\n\tA\t\"Port\"\r\n\tWindowCaption\t\"ISDN X\"\r\nEND\r\n"
                "BEGIN\tLIMTExtension\r\n\tExtensionSetting\t\"Nebenstelle\"\r\nEND\r\n");
  struct Case {
    int id;
    const char* caption;
  } cases[] = {
      // No "WindowCaption": the group's default, then the label by position.
      {1310, "SYSTEM - Label 9"},
      {1312, "SYSTEM - Label 11"},
      {1313, "SYSTEM - "}, // past the end: empty label
      // Missing "ISDNCo": the opener's own text, not the group's default.
      {1403, "ISDN - "},
      {1404, "ISDN X - Port"},
      {1901, "AnalogCoLine - CO Line Data"},
      {1601, "HUNTING GROUP - "},
      {1236, "Nebenstelle"},
      {1237, "Operator"},   // key missing: the default, no " - "
      {1241, "PT Setting"}, // section missing
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormCaption(c.id), c.caption) << c.id;
}

TEST_F(FormCaptionTest, AnalogCoLineWithoutItsSection) {
  load("BEGIN\tSystem\r\nEND\r\n");
  EXPECT_EQ(FormCaption(1901), "Analog CO Line - ");
  EXPECT_EQ(FormCaption(1902), "Analog CO Line - ");
  EXPECT_EQ(FormCaption(1310), "SYSTEM - ");
}

TEST(FormCaptionShipped, ShippedTextsGiveTheTreeLabels) {
  AppPaths().Set(ZB_DATA_DIR, "QM-ZB470NE(G)", "English");
  CFrameState state;
  ASSERT_EQ(state.LoadLanguageFile(AppPaths().LanguageFilePath()), 0);
  SetFrameState(&state);
  EXPECT_EQ(FormCaption(1310), "SYSTEM - Timers");
  EXPECT_EQ(FormCaption(1403), "ISDN CO - DDI/MSN");
  EXPECT_EQ(FormCaption(1804), "LCR - Time & Fee");
  EXPECT_EQ(FormCaption(1232), "SpeedDial & Call Handling");
  SetFrameState(nullptr);
}

} // namespace
