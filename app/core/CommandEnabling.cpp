// sections: "PopupSystemData" "PopupConnectSub" "PopupConnect" "PopupView" "PopupSoftwareUpdate"
// sections: "PopupDefaultClear" "PopupMaintenance" "PopupScreenEditor" "PopupWindow" "PopupHelp"
#include "app/core/CommandEnabling.h"

#include "app/core/FormOpeners.h"
#include "shell/CommandIds.h"

namespace {

bool connected(const CCommandInputs& in) {
  return in.connKind != CONN_NONE;
}

CCommandUi enabledIf(bool on) {
  CCommandUi ui;
  ui.enabled = on;
  return ui;
}

// The place of an item's text: a section and a pair position.
struct TextPlace {
  int first, last;
  const char* section;
  int firstPosition;
};

// Positions follow the entries of each menu as the language file lists them.
const TextPlace kTextPlaces[] = {
    {2101, 2110, "PopupSystemData", 0},
    {2111, 2111, "PopupSystemData", 11}, // position 10 is the recent-file entry
    {2201, 2203, "PopupConnectSub", 0},
    {2204, 2206, "PopupConnect", 1},
    {2207, 2207, "PopupConnect", 4},
    {2301, 2301, "PopupView", 0},
    {2302, 2305, "PopupView", 2}, // position 1 is a separator
    {2401, 2403, "PopupSoftwareUpdate", 0},
    {2404, 2407, "PopupSoftwareUpdate", 2}, // 2404 shares position 2
    {2408, 2409, "PopupDefaultClear", 0},
    {2501, 2505, "PopupMaintenance", 0},
    {2507, 2507, "PopupMaintenance", 5},
    {2601, 2604, "PopupScreenEditor", 0},
    {57651, 57652, "PopupWindow", 0},
    {57650, 57650, "PopupWindow", 2},
    {57667, 57667, "PopupHelp", 0},
    {57664, 57664, "PopupHelp", 1},
};

} // namespace

CCommandUi CommandUi(int id, const CCommandInputs& in) {
  if (const CFormCommand* form = FindFormCommand(id)) {
    // A form opens on whatever the working image holds, at any level; only a form that cannot
    // be made is refused.
    if (form->viewClass == nullptr)
      return enabledIf(true);
    return enabledIf(in.viewClassKnown && in.viewClassKnown(form->viewClass));
  }
  const bool C = connected(in);
  const bool L = in.dataLoaded;
  const bool I = in.interactive;
  switch (id) {
  case ID_SYSDATA_SAVE:
  case ID_SYSDATA_SAVE_AS:
    return enabledIf(L && !I);
  case ID_SYSDATA_LOAD_FROM_PBX:
    return enabledIf(C);
  case ID_SYSDATA_SAVE_TO_PBX:
    return enabledIf(C && L && !I);
  case ID_SYSDATA_INTERACTIVE: {
    CCommandUi ui = enabledIf(C);
    ui.check = I ? 1 : 0;
    return ui;
  }
  case ID_SYSDATA_PROGRAM_LIST:
    return enabledIf(L || I);
  case ID_SYSDATA_CLOSE_FORM:
  case ID_SYSDATA_CLOSE_ALL_FORMS:
    return enabledIf(in.activeForm);
  case ID_FILE_MRU_FIRST:
    return enabledIf(in.recentFile);
  case ID_CONNECT_LOCAL:
    return enabledIf(in.connKind == CONN_NONE);
  case ID_CONNECT_REMOTE:
    return enabledIf(in.connKind == CONN_LOCAL || in.connKind == CONN_NONE);
  case ID_CONNECT_INDIRECT:
    return enabledIf(in.connKind == CONN_NONE && in.telephony);
  case ID_DISCONNECT:
  case ID_SYSTEM_CLOCK:
    return enabledIf(C);
  case ID_SMDR_MONITOR:
  case ID_PARAMETER_SET:
    return enabledIf(in.connKind == CONN_NONE);
  case ID_VIEW_SYSTEM_PROGRAM_MAIN: {
    CCommandUi ui = enabledIf(L || I);
    ui.check = ui.enabled && in.treeVisible ? 1 : 0;
    return ui;
  }
  case ID_VIEW_TOOL_BAR: {
    CCommandUi ui;
    ui.check = in.dialogBarVisible ? 1 : 0;
    return ui;
  }
  case ID_VIEW_DISPLAY_INIT_PASSWORD: {
    CCommandUi ui;
    ui.check = in.passwdDialogDisplay == 0 ? 1 : 0;
    return ui;
  }
  case ID_SOFT_PC_TO_PBX:
  case ID_SOFT_PBX_TO_PC:
  case ID_SOFT_LCD_SMDR_MESSAGES:
  case ID_SOFT_SYSTEM_CHANGE:
  case ID_SOFT_COPY:
  case ID_SOFT_PBX_RESET:
  case ID_SOFT_CLEAR_ALL:
  case ID_SOFT_CLEAR_EXCEPT_ISDN:
    return enabledIf(C);
  case ID_SOFT_PBX_TO_PBX:
    return enabledIf(in.connKind == CONN_REMOTE);
  case ID_MAINT_MEMORY_READ_WRITE:
  case ID_MAINT_ISDN_TRACE:
  case ID_MAINT_ALARM_INFORMATION:
  case ID_MAINT_DIAGNOSTIC:
  case ID_MAINT_GAIN_CONTROL:
  case ID_MAINT_OGM_ALL_CLEAR:
    return enabledIf(C);
  case ID_WINDOW_CASCADE:
  case ID_WINDOW_TILE_HORZ:
  case ID_WINDOW_TILE_VERT:
    return enabledIf(in.anyChildWindow);
  default:
    // New, Open, Exit, the View items without a mark, the Screen Editor and Help items, the
    // toggle of the hidden display mode and everything without a rule.
    return enabledIf(true);
  }
}

bool CommandTextPlace(int id, CCommandText& place) {
  place = CCommandText();
  if (id == ID_FILE_MRU_FIRST) {
    place.section = "PopupSystemData";
    place.key = "UsedFile";
    place.defaultText = "Used File";
    return true;
  }
  for (const TextPlace& t : kTextPlaces)
    if (id >= t.first && id <= t.last) {
      place.section = t.section;
      place.position = t.firstPosition + (id - t.first);
      return true;
    }
  return false;
}

CToolBarButtonState ToolBarButtonStates(const CCommandInputs& in) {
  // Enabled by connection kind: local, relayed remote, dialled, none (-1: the telephony).
  struct Row {
    int page;
    int button;
    int byKind[4];
  };
  static const Row kRows[] = {
      {0, 1274, {1, 0, 0, 1}}, {0, 1276, {1, 0, 0, 1}},  {1, 1205, {1, 0, 0, 1}},
      {1, 1206, {1, 1, 0, 1}}, {1, 1207, {0, 0, 1, -1}}, {2, 1266, {1, 0, 0, 1}},
      {2, 1267, {1, 1, 0, 1}}, {2, 1268, {0, 0, 1, -1}},
  };
  CToolBarButtonState st;
  const int kind = in.connKind >= CONN_LOCAL && in.connKind <= CONN_NONE ? in.connKind : CONN_NONE;
  for (const Row& r : kRows) {
    const int v = r.byKind[kind];
    st.buttons.push_back({r.page, r.button, v < 0 ? in.telephony : v != 0});
  }
  st.fromPcTab = in.dataLoaded && !in.interactive;
  st.basicSetting = in.dataLoaded || in.interactive;
  return st;
}
