#pragma once
// The state of the main frame that the plain layers read and set: the connection kinds, the
// flags of the loaded system data, the access level, the exchange's software versions and the
// language sections. CMainFrame derives from CFrameState and installs itself as the one in use;
// tests install one of their own.

#include "shell/ConnKinds.h"
#include "shell/LngTable.h"

#include <string>

class CPC470Doc;

// Access levels.
enum AccessLevel { LEVEL_LIMITED = 1, LEVEL_FULL = 2 };

class CFrameState {
public:
  CFrameState() = default;
  CFrameState(const CFrameState&) = delete;
  CFrameState& operator=(const CFrameState&) = delete;
  virtual ~CFrameState() = default;

  // Reads the language file at path, then convert.txt, into the frame's sections: 0, or -1
  // when the language file cannot be read (the sections stay as they were).
  int LoadLanguageFile(const std::string& path) { return m_lngTable.LoadLanguageFile(path); }
  // The loaded language section of exactly that name (the first when several carry it), or null.
  CLngSection* FindLngSection(const std::string& name) { return m_lngTable.FindLngSection(name); }

  // What the features reach of the main frame: its system data document (null in the default
  // state), and a command run at once as its command handler runs it (dropped while the command
  // is disabled; false when nothing ran).
  virtual CPC470Doc* SysDataDocument() { return nullptr; }
  virtual bool SendCommand(int) { return false; }
  // Applies the language texts again where the frame shows them (its title, menus, tool bar and
  // pop-up menus), after an editor changed them.
  virtual void RefreshFrameTexts() {}

  int m_bInteractive = 0;          // Interactive mode is on
  int m_bDataLoaded = 0;           // a system data set is loaded
  int m_bUnmaskCells = 0;          // hidden display mode of masked combo cells
  int m_connRequested = CONN_NONE; // the kind a Connect command is setting up
  int m_connKind = CONN_NONE;      // the current connection kind
  std::string m_localVersion;      // software version of the local exchange; empty when offline
  std::string m_remoteVersion;     // software version of the remote exchange
  int m_accessLevel = LEVEL_LIMITED;
  std::string m_strLevelText; // the access-level text that begins every window title
  std::string m_strDataFile;  // .DMA file the loaded data came from or went to
  CLngTable m_lngTable;       // language-file sections, then those of convert.txt
  int m_editHelpIndex = 0;    // the help list's entry (number - 1) for the help editor it opens
  int m_editScreenIndex = 0;  // the screen list's section (table index) for the editor it opens
};

// The frame state in use: the main frame once it exists, else a default one.
CFrameState& FrameState();
// Installs s (not owned); null returns to the default.
void SetFrameState(CFrameState* s);

// The language section of that name in the frame state in use, or null.
CLngSection* FindLngSection(const std::string& name);

// The model text of window titles: the model folder name cut before its first '(', empty
// when it has none ("QM-ZB470NE(G)" gives "QM-ZB470NE").
std::string ModelTitleText(const std::string& model);
// The short window title: level text, " - " and the model text.
std::string ShortTitle(const std::string& levelText, const std::string& model);
// The long window title: the short title, " - " and name.
std::string LongTitle(const std::string& levelText, const std::string& model,
                      const std::string& name);

// The text of a file error of cause (FileErrorCause) on fileName, made of the file-error
// messages: empty for the causes that have none (7, 11, 12, and outside 1 to 13).
// messages: 20402-20416
std::string FileErrorText(int cause, const std::string& fileName);
