#pragma once
// Command ids of the main frame: menu items, the form commands of the System Program Menu,
// the program list and the tool-bar panel, and the commands other parts post to the frame.

enum CommandId {
  // Posted by the telephony layer, the link and the tool-bar panel.
  ID_CALL_ENDED = 108,
  ID_LINE_LOST = 109,
  ID_DATA_ARRIVED = 110,
  ID_LANGUAGE_SETTING = 111,

  // Posted by the tool-bar panel's pages: a data set to PC from a file, the local exchange, a
  // relayed remote one or one the PC dials; from PC to the same four; the ISDN configuration.
  ID_TOOLBAR_FILE_TO_PC = 1261,
  ID_TOOLBAR_LOCAL_TO_PC = 1262,
  ID_TOOLBAR_REMOTE_TO_PC = 1263,
  ID_TOOLBAR_DIRECT_TO_PC = 1264,
  ID_TOOLBAR_PC_TO_FILE = 1265,
  ID_TOOLBAR_PC_TO_LOCAL = 1266,
  ID_TOOLBAR_PC_TO_REMOTE = 1267,
  ID_TOOLBAR_PC_TO_DIRECT = 1268,
  ID_TOOLBAR_ISDN_AUTO_CONFIG = 1269,

  // Forms: limited level, then the full-level blocks.
  ID_FORM_LIMITED_FIRST = 1231,
  ID_FORM_LIMITED_LAST = 1243,
  ID_FORM_SYSTEM_FIRST = 1301,
  ID_FORM_SYSTEM_TIMERS = 1310,
  ID_FORM_SYSTEM_LAST = 1314,
  ID_FORM_ISDN_PORT = 1401,
  ID_FORM_ISDN_CO_FIRST = 1402,
  ID_FORM_ISDN_EXT_FIRST = 1404,
  ID_FORM_EXTENSION_FIRST = 1501,
  ID_FORM_HUNTING_GROUP_FIRST = 1601,
  ID_FORM_ARS_FIRST = 1701,
  ID_FORM_TRS_FIRST = 1704,
  ID_FORM_LCR_FIRST = 1801,
  ID_FORM_ANALOG_CO_FIRST = 1901,
  ID_FORM_PAUSE_INSERTION = 1902, // no form opens
  ID_FORM_CALLER_ID = 1903,       // on popup 210 only; nothing handles it

  // System Data.
  ID_SYSDATA_NEW = 2101,
  ID_SYSDATA_OPEN = 2102,
  ID_SYSDATA_SAVE = 2103,
  ID_SYSDATA_SAVE_AS = 2104,
  ID_SYSDATA_LOAD_FROM_PBX = 2105,
  ID_SYSDATA_SAVE_TO_PBX = 2106,
  ID_SYSDATA_INTERACTIVE = 2107,
  ID_SYSDATA_PROGRAM_LIST = 2108,
  ID_SYSDATA_CLOSE_FORM = 2109,
  ID_SYSDATA_CLOSE_ALL_FORMS = 2110,
  ID_SYSDATA_EXIT = 2111,
  ID_TOGGLE_UNMASK_CELLS = 2112,

  // Connect.
  ID_CONNECT_LOCAL = 2201,
  ID_CONNECT_REMOTE = 2202,
  ID_CONNECT_INDIRECT = 2203,
  ID_DISCONNECT = 2204,
  ID_SYSTEM_CLOCK = 2205,
  ID_SMDR_MONITOR = 2206,
  ID_PARAMETER_SET = 2207,

  // View.
  ID_VIEW_LANGUAGE_MODEL = 2301,
  ID_VIEW_SYSTEM_PROGRAM_MAIN = 2302,
  ID_VIEW_TOOL_BAR = 2303,
  ID_VIEW_USER_PASSWORD = 2304,
  ID_VIEW_DISPLAY_INIT_PASSWORD = 2305,

  // Software Update.
  ID_SOFT_PC_TO_PBX = 2401,
  ID_SOFT_PBX_TO_PC = 2402,
  ID_SOFT_PBX_TO_PBX = 2403,
  ID_SOFT_LCD_SMDR_MESSAGES = 2404,
  ID_SOFT_SYSTEM_CHANGE = 2405,
  ID_SOFT_COPY = 2406,
  ID_SOFT_PBX_RESET = 2407,
  ID_SOFT_CLEAR_ALL = 2408,
  ID_SOFT_CLEAR_EXCEPT_ISDN = 2409,

  // Maintenance.
  ID_MAINT_MEMORY_READ_WRITE = 2501,
  ID_MAINT_ISDN_TRACE = 2502,
  ID_MAINT_ALARM_INFORMATION = 2503,
  ID_MAINT_DIAGNOSTIC = 2504,
  ID_MAINT_GAIN_CONTROL = 2505,
  ID_MAINT_OGM_ALL_CLEAR = 2507,

  // Screen Editor.
  ID_EDITOR_SCREEN = 2601,
  ID_EDITOR_HELP_FILE = 2602,
  ID_EDITOR_SUB_MESSAGE = 2603,
  ID_EDITOR_SYSTEM_DATA = 2604,

  // The first entry of the recent-file list.
  ID_FILE_MRU_FIRST = 32797, // the used files of the System Data menu, four in a row

  // The framework's Window and Help commands.
  ID_WINDOW_CASCADE = 57650,
  ID_WINDOW_TILE_HORZ = 57651,
  ID_WINDOW_TILE_VERT = 57652,
  ID_APP_ABOUT = 57664,
  ID_HELP_TOPICS = 57667,
};

// How many used files the System Data menu lists (ID_FILE_MRU_FIRST and the three after it).
constexpr int kRecentFileItems = 4;
