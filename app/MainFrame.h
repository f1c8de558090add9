#pragma once
// The one MDI main frame: menu bar, status bar with four panes, the MDI area with the forms,
// and the holder of the process-wide user-interface state (CFrameState: connection kinds, data
// flags, access level, language sections). It also is the user-interface bridge of the plain
// layers (message boxes, beep, posted commands, status text) and the view host of the document.
//
// Its commands are rows of the one command table (shell/CommandRegistry.h): when it is made it
// fills the table afresh with its own rows (RegisterFrameCommands, app/FrameCommands.h) and
// every feature's (RegisterFeatures), and when it goes it empties it. Its timers:
//   AddTimerHandler(id, handler)        a window timer branch; arm it with SetTimer(id, ms)
// Every timer is one-shot: OnTimer kills the timer it received before it runs the branch.

#include "app/SysDataProgressDlg.h"
#include "app/core/CommandEnabling.h"
#include "app/core/FontProfile.h"
#include "app/core/SysDataTransfer.h"
#include "link/ConnectionMemory.h"
#include "link/ZbTelephonyApi.h"
#include "platform/qt/TimerSet.h"
#include "screens/model/PC470Doc.h"
#include "shell/CommandRegistry.h"
#include "shell/FrameState.h"
#include "shell/LinkHost.h"
#include "shell/UiBridge.h"

#include <QDateTime>
#include <QFont>
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMdiArea;
class QMdiSubWindow;
class CChildFrame;
class CToolBarPanelDlg;
class QDockWidget;

// Status-bar panes.
enum {
  ID_INDICATOR_STATE = 59143,
  ID_INDICATOR_TIME = 59144,
  ID_INDICATOR_VERSION = 59145,
};

class CMainFrame : public QMainWindow,
                   public CFrameState,
                   public IUiBridge,
                   public IDocViewHost,
                   public ILinkHost,
                   public CSysDataTransfer::IView {
  Q_OBJECT
public:
  using TimerHandler = std::function<void()>;
  // Makes the one system data document (the document template's part).
  using DocFactory = std::function<std::unique_ptr<CPC470Doc>(CMainFrame&)>;

  // Builds the members and reads profile section "Main"; then creates the window parts
  // (OnCreate). No window is shown.
  CMainFrame();
  // Writes section "Main" back and releases what the frame owns.
  ~CMainFrame() override;

  // --- Services every part calls ---
  // The system data document: the one that exists, else a new one made by the template.
  CPC470Doc* GetSysDataDoc();
  CPC470Doc* SysDataDocument() override { return GetSysDataDoc(); }
  bool HasSysDataDoc() const { return m_pDoc != nullptr; }
  void ResetDataLoaded() { m_bDataLoaded = 0; }
  void SetStatusMessage(const std::string& text);
  void SetInputErrorText(const std::string& text) { SetStatusMessage(text); }
  std::string StatusPaneText(int id) const; // 0 or one of the ID_INDICATOR_ ids
  void SetPaneText(int id, const std::string& text);

  // --- Titles and status texts ---
  // Sets m_strLevelText from section "MainFrame" (pair 0 full level, pair 1 limited level);
  // keeps it when the section is missing or too short.
  void SetFrameTitle();
  void SetShortTitle();                       // "<level> - <model>"
  void SetLongTitle(const std::string& name); // "<level> - <model> - <name>"
  // Reloads the blink and state texts from Message.txt and shows the state of m_connKind.
  void RefreshStatusTexts();
  // Menus and the tool bar: their parts fill these in.
  bool LoadMenus();
  bool CreateToolBar();
  void BuildMainMenu();
  void ApplyMenuTexts();
  void ApplyToolBarTexts();
  void RestoreWindowMenu();
  void RecalcLayout();
  // The tool-bar panel's buttons and tabs by the connection and the data (its page's
  // EnableButton); nothing before the panel exists.
  void UpdateToolBarPanel();
  // 2303: shows or hides the tool bar.
  void OnViewToolBar();
  // 1261 to 1269, posted by the tool-bar pages: the discard check, connecting first, then the
  // frame's own Open, Save as, Load from PBX, Save to PBX or the ISDN configuration dialog.
  void OnToolBarCommand(int id);
  // The frame's size handling of the tool bar: the panel at 2, 2 in the bar, 4 pixels narrower
  // and 5 lower than the bar's client.
  void FitToolBarPanel();
  // Docks bar beside the bar beside: on beside's side of the frame, just right of it. When
  // beside is docked nowhere, bar goes to the first side it may dock on (top, bottom, left,
  // right).
  void DockControlBarBeside(QDockWidget* bar, QDockWidget* beside);
  CToolBarPanelDlg* ToolBarPanel() const { return m_pToolBarPanel; }
  QDockWidget* DialogBar() const { return m_pDialogBar; }

  // --- Forms ---
  // True when the document has a view that is not the System Program Menu tree.
  bool AreFormsOpen() const;
  // Shows (opening it when needed) or hides the System Program Menu; hiding clears
  // m_bDataLoaded. Always 0.
  int ShowSystemProgramMenu(bool show);
  int OpenView(CPC470Doc& doc, const std::string& frameClass, const std::string& viewClass,
               const std::string& caption) override;
  std::vector<CChildFrame*> ChildFrames() const;
  CChildFrame* ActiveChildFrame() const;
  QMdiArea* MdiArea() const { return m_mdiArea; }

  // --- Commands and timers ---
  // Whether id is served: it has a row in the command table.
  bool HasCommand(int id) const;
  // Runs the row of id when it exists and is enabled; false when nothing ran.
  bool OnCommand(int id);
  // Runs the row of id without asking its enabling (a command's inner steps); false when id
  // has none.
  bool RunHandler(int id);
  bool SendCommand(int id) override { return OnCommand(id); }
  // The title, menus, tool-bar and pop-up menu texts again from the language sections.
  void RefreshFrameTexts() override;
  void SetTimer(int id, int milliseconds);
  bool KillTimer(int id);
  bool IsTimerActive(int id) const;
  void AddTimerHandler(int id, TimerHandler handler);
  void OnTimer(int id);

  // --- IUiBridge ---
  int MessageBox(const std::string& text, MsgIcon icon, int buttons) override;
  void Beep() override;
  void PostCommand(int id) override; // any thread
  void SetStatusText(const std::string& text) override { SetStatusMessage(text); }

  // --- ILinkHost: what the link asks of the frame ---
  bool HasMainWindow() const override { return true; }
  // Queues "data arrived" (110) for the SMDR monitor window, when one is registered; its
  // OnCommand(int) slot receives it on the user-interface thread.
  void PostToSmdrMonitor() override;
  void SetSmdrMonitor(QWidget* window) override { m_pSmdrMonitor = window; }

  // Fonts: the frame's font from section "Font", else 8-point "MS Sans Serif"; 8-point
  // "Courier New" for fixed texts. Windows face names map to the metric-compatible fonts here.
  static QFont MakeFont(const std::string& faceName, int pointSize);
  static QFont FontFromLogFont(const CLogFont& lf);
  static void InstallFontSubstitutes();

  // --- Members (see the design of the main frame) ---
  int m_bHideEditorMenu = 1;
  std::string m_managerPwd;  // the remembered or typed login (plain, in memory only)
  std::string m_userPwd;     // the limited-level password's stored form (a hash)
  DocFactory m_pDocTemplate; // set by start-up
  QFont m_fontFrame;
  QFont m_fontFixed;
  int m_bPasswdDialogDisplay = 0;
  int m_bStartCancelled = 0;
  std::vector<std::string> m_blinkTexts; // Message.txt texts 8, 10, 9, 11
  std::string m_strBlink;
  std::string m_strStateDirect;
  std::string m_strStateRemote;
  std::string m_strStateLocal;
  std::string m_strStateOffline;
  // The connections' saved passwords, telephone number and dial history: read with section
  // "Main", written back with it, installed for the link while the frame lives.
  CConnectionMemory m_connection;
  QDateTime m_connectTime;
  int m_capiSelect = 0;    // telephony: CAPI chosen for calls ("CapiSelect")
  int m_usedDeviceId = -1; // telephony: the line device in use ("UsedDeviceID")
  // The telephony manager of the PC's own calls, for the frame's life.
  std::unique_ptr<CTelephonyApi> m_pTelephony;
  CSysDataProgressDlg m_progressDlg;
  // The step machine of Load from PBX and Save to PBX; its step timer is the frame's timer 5.
  CSysDataTransfer m_transfer{this};
  uint8_t m_restartCode = 0;
  QWidget* m_pSmdrMonitor = nullptr;

  // ===== System data: Load/Save with the exchange, file commands, frame timers 1 to 3 and =====
  // ===== Interactive mode (MainFrameTransfer, MainFrameFile, MainFrameTimers,             =====
  // ===== MainFrameInteractive)                                                           =====
  // Registers the timer branches 1, 2, 3 and 5.
  void AddDataTimers();
  // Load from PBX (2105) and Save to PBX (2106): check, confirm, and start the transfer's step
  // machine (m_transfer), whose step timer is timer 5.
  void OnLoadFromPbx();
  void OnSaveToPbx();
  // CSysDataTransfer::IView: the progress dialog, the loaded data's menu and title, timer 5.
  void OpenProgress(bool load, const std::string& status, int total) override;
  CProgressStep* ProgressBar() override { return &m_progressDlg; }
  bool TakeCancel() override;
  void CloseProgress() override { m_progressDlg.DestroyWindow(); }
  void ShowLoadedData(const std::string& name) override;
  void TimersChanged() override;
  // System Data file commands: New (2101), Open (2102), Save (2103), Save as (2104), the recent
  // files (32797 to 32800), Close Form (2109), Close All Form (2110), Exit (2111).
  void OnFileNew();
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  void OnRecentFile(int id);
  void OnCloseForm();
  void OnCloseAllForms();
  void OnExit();
  // Interactive (2107): switches the online editing of the exchange on or off.
  void OnInteractive();
  // Frame timers: 1 blinks m_strBlink in the message pane, 2 stops it, 3 shows the connected
  // time.
  void OnBlinkTimer();
  void OnStopBlinkTimer();
  void OnClockTimer();
  // A transfer acted out for its looks (nothing calls them): a progress dialog of their own
  // titled "SystemData Upload" or "SystemData Download" with status, advanced by 10 every
  // 100 ms of the clock in use up to 100. False at once when Cancel is pressed. The upload shows
  // Cancel and first ends Interactive mode and forgets the data file name; the download hides
  // Cancel.
  bool SimulateUpload(const std::string& status);
  bool SimulateDownload(const std::string& status);
  // Before a command replaces the loaded data: with data loaded, refuses (10021) while a form
  // other than the System Program Menu is open and otherwise asks 10019; Yes drops the data.
  // False when the command must end.
  bool DiscardLoadedData();
  // Closes every form of the document, the System Program Menu included, without questions.
  void CloseAllFrames();

  // The file dialogs of Open (save false) and of Save/Save as (save true): the chosen path, or
  // empty when cancelled. Tests replace it.
  std::function<std::string(bool save)> m_fileDialog;

private:
  // Whether a Load from PBX or Save to PBX runs (its progress window is up or its step is due).
  bool TransferRunning() const;
  void EndInteractiveAfterTransfer();
  // Loads the .DMA file at path into the committed image and shows it under name (New, Open,
  // the recent files); false, with the data no longer loaded, when it failed.
  bool LoadDataFile(const std::string& path, const std::string& name, bool reportOpenError);
  void OpenDataFile(const std::string& path);
  // Writes the committed image to path; reports a failure and then changes nothing.
  void SaveDataFile(const std::string& path);
  std::string ShowFileDialog(bool save);
  // ===== end of the system data block =====

public:
  // ===== Menus, command enabling, form openers, connect commands (MainFrameMenus.cpp,
  // MainFrameForms.cpp, MainFrameConnect.cpp) =====
  // Top-level entries of the menu bar, in their order on a full bar.
  enum MenuEntry {
    MENU_SYSTEM_DATA,
    MENU_CONNECT,
    MENU_VIEW,
    MENU_SOFTWARE_UPDATE,
    MENU_MAINTENANCE,
    MENU_SCREEN_EDITOR,
    MENU_WINDOW,
    MENU_HELP,
    MENU_ENTRIES
  };
  // The drop-down menu of an entry, whether the bar shows it or not; null before LoadMenus.
  QMenu* MenuOf(int entry) const;
  // The drop-down menus the bar shows now, in order.
  std::vector<QMenu*> MenuBarEntries() const;
  // The popup menus 202 to 210 (they list the form commands; nothing shows them).
  QMenu* PopupMenu(int resource) const;
  QMenu* ConnectSubMenu() const { return m_connectSub; }
  QMenu* DefaultClearSubMenu() const { return m_defaultClearSub; }
  // The item of command id in the bar's menus, or null.
  QAction* MenuAction(int id) const;
  void ApplyPopupMenuTexts();
  // Qt puts no system-menu entry of a maximised form on the bar: always false.
  bool HasChildSystemMenu() const { return false; }
  // Sets the enabling, check marks and language texts of a drop-down menu's items, as each
  // time it opens.
  void UpdateMenu(QMenu* menu);
  // The frame's state as the enabling rules read it.
  CCommandInputs CommandInputs() const;
  // Whether command id can run now: it has a row, its rule allows it and so does the row's own
  // condition.
  bool IsCommandEnabled(int id) const;
  // The System Program Menu's frame, or null when the form does not exist.
  CChildFrame* SysMainTreeFrame() const;
  // Its caption: "SystemDataTree"/"Title" of the language file, "System Program Menu" without.
  std::string SysMainTreeCaption();
  // 2112: toggles the hidden display mode of masked cells.
  void OnToggleUnmaskCells();
  // The used-file items of a menu that holds the first: one item a name of the recent-file
  // list, "&1 " and the first name for the first; the single item when the list is empty.
  void UpdateRecentFileItems(QMenu* menu);
  // 2302: hides the System Program Menu when it shows, shows it when hidden, opens it when it
  // does not exist.
  void OnViewSystemProgramMain();
  // 2305: switches the login box at the next start-up on or off.
  void OnViewLanguageModel();
  void OnViewUserPassword();
  void OnViewDisplayInitPassword();
  // The form openers: opens or activates the form of a form command.
  void OnOpenForm(int id);
  // Opens (or activates) viewClass as the form of command id.
  void OpenFormView(int id, const std::string& viewClass);
  // A command's row (shell/CommandRegistry.h): whether its own condition holds (its class
  // registered, its handler set, its `available`), and running it.
  static bool IsCommandRowAvailable(const CCommandRow& row);
  void RunCommandRow(int id, const CCommandRow& row);
  void OnDisconnect();
  // The Window menu: cascade, tile one above another, tile side by side.
  void OnWindowArrange(int id);

  // ILinkHost: the restart code the frame keeps; its timers, blink text, connection clock and
  // Interactive mode for the link's connect and notice handlers.
  void MarkConnectTime() override;
  void EndInteractiveMode() override { EndInteractiveAfterTransfer(); }
  void SetBlinkText(const std::string& text) override { m_strBlink = text; }
  void SetFrameTimer(int id, int milliseconds) override { SetTimer(id, milliseconds); }
  void KillFrameTimer(int id) override { KillTimer(id); }
  int RestartCode() const override { return m_restartCode; }
  void SetRestartCode(int code) override { m_restartCode = static_cast<uint8_t>(code); }
  // The frame repaints meanwhile but takes no input.
  void PauseWithoutInput(int milliseconds) override;

private:
  QAction* AddMenuItem(QMenu* menu, int id, const char* text, bool checkable = false);
  QMenu* m_menus[MENU_ENTRIES] = {};
  QMenu* m_menuPopups[9] = {};
  QMenu* m_connectSub = nullptr;
  QMenu* m_defaultClearSub = nullptr;

public:
  // ===== end of menus, command enabling, form openers, connect commands =====

signals:
  void commandPosted(int id);
  void smdrDataPosted();

protected:
  void closeEvent(QCloseEvent* e) override;
  // Closes the forms, asks before dropping loaded data or a connection, writes the window
  // placement; false when the close was abandoned.
  bool OnClose();
  void WriteWindowPlacement();

private:
  void OnCreate();
  void ReadMainProfile();
  void WriteMainProfile();

  std::map<int, TimerHandler> m_timerHandlers;
  std::unique_ptr<zb::TimerSet> m_timers;
  QMdiArea* m_mdiArea = nullptr;
  std::map<int, QLabel*> m_panes;
  std::unique_ptr<CPC470Doc> m_pDoc;
  bool m_bClosing = false;
  QDockWidget* m_pDialogBar = nullptr;
  CToolBarPanelDlg* m_pToolBarPanel = nullptr;
};

// The main frame, or null before start-up made it.
CMainFrame* MainFrame();
