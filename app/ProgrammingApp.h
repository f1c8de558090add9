#pragma once
// The application object: start-up (InitInstance) in the order the program needs it, and
// shut-down (ExitInstance). It holds the folder names every data and text path is built from
// (they live in AppPaths(), which plain code reads), the program's recent-file list and the
// main frame.
//
// A later part adds a start-up step where its order belongs: menus and the tool bar are the
// main frame's LoadMenus/CreateToolBar/BuildMainMenu/ApplyMenuTexts/ApplyToolBarTexts, which
// InitInstance already calls in order; other steps go into InitInstance at their place.

#include "app/QtUiBridge.h"
#include "app/core/InstanceLock.h"
#include "app/core/RecentFiles.h"
#include "shell/AppPaths.h"

#include <functional>
#include <memory>

#include <QApplication>
#include <string>

class CMainFrame;
class CPC470Doc;

// The application's event dispatch: a file error thrown out of a handler is shown and the
// program goes on (CProgrammingApp::ProcessWndProcException).
class CZbApplication : public QApplication {
public:
  CZbApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

class CProgrammingApp {
public:
  CProgrammingApp();
  ~CProgrammingApp();
  CProgrammingApp(const CProgrammingApp&) = delete;
  CProgrammingApp& operator=(const CProgrammingApp&) = delete;

  // True when the program is ready for the message loop; false when start-up ended (the main
  // frame, when made, is gone again by then).
  bool InitInstance();
  // Saves the recent-file list; the exit code.
  int ExitInstance();
  // The message box of a file error (cause as FileErrorCause) that reached a window handler:
  // 1 when shown, 0 for the causes that have none.
  int ProcessFileException(int cause, const std::string& fileName);
  // A file error thrown out of an event handler (delivered by deliver): its message is shown
  // and true returned, as if the event was handled; a cause without a text and any other
  // exception go on to the default handling.
  static bool ProcessWndProcException(const std::function<bool()>& deliver);
  // Help ▸ About: the About box, modal, without a parent window.
  void OnAppAbout();
  void SetHelpFilePath();
  void CreateDocTemplate();
  // Runs the model/language dialog; true on OK.
  bool RunModelLanguageDlg();

  // The folder names (references into AppPaths()).
  std::string& m_strModel;
  std::string& m_strLanguage;
  std::string& m_strInstallDir;
  std::unique_ptr<CRecentFileList> m_pUsedFiles;
  CMainFrame* m_pMainFrame = nullptr; // owned: deleted by ExitInstance or a failed start-up
  std::string m_strHelpFilePath;

  // Set by tests before InitInstance: keep the bridge they installed; the lock file to use.
  bool m_bInstallBridge = true;
  std::string m_strLockPath;

private:
  bool ChooseModelLanguage();
  void DestroyMainFrame();

  CInstanceLock m_lock;
  CQtUiBridge m_bridge;
};

// The application object, or null outside its life.
CProgrammingApp* theApp();
