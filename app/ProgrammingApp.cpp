/*
 * Takes the program from process start to a shown main window and down again. InitInstance runs
 * its steps strictly in order, because each one uses what the step before it set up: message
 * bridge, instance lock, language folder, main frame, login, document, menus. A step that fails
 * after the frame was made destroys the frame before returning false. The chosen model and
 * language live in AppPaths(), so the dialogs, the file checks and the later path building see the
 * same values. Event delivery also passes through here, which turns file errors thrown by handlers
 * into message boxes.
 */
#include "app/ProgrammingApp.h"

#include "app/AboutDlg.h"
#include "shell/FileError.h"

#include "app/MainFrame.h"
#include "app/ModelLanguageDlg.h"
#include "app/PasswordDlg.h"
#include "platform/core/FileNoCase.h"
#include "platform/core/Profile.h"
#include "platform/core/Trace.h"
#include "shell/FrameState.h"

#include <QApplication>
#include <QScreen>
#include <clocale>

#include "platform/qt/TextEdge.h"
#include "shell/LoadProgress.h"
// The progress dialog as the window the screen description loader drives.
class CScreenLoadProgress : public IProgressWindow {
public:
  explicit CScreenLoadProgress(CSysDataProgressDlg& dlg) : m_dlg(dlg) {}
  // The null parent makes Create use the window registered with SetMainWindow as the owner it
  // disables.
  bool Create(bool showCancel) override { return m_dlg.Create(nullptr, showCancel); }
  void SetTitle(const std::string& text) override { m_dlg.setWindowTitle(zb::toQString(text)); }
  void SetStatus(const std::string& text) override { m_dlg.SetStatus(text); }
  void SetRange(int lower, int upper) override { m_dlg.SetRange(lower, upper); }
  int SetPos(int pos) override { return m_dlg.SetPos(pos); }
  bool CheckCancelButton() override { return m_dlg.CheckCancelButton(); }
  void DestroyWindow() override { m_dlg.DestroyWindow(); }

private:
  // Not owned: the dialog is a member of the main frame and has to outlive this adapter.
  CSysDataProgressDlg& m_dlg;
};

namespace {

// Set by the constructor and cleared by the destructor, but only while it still points to the
// object being destroyed.
CProgrammingApp* g_app = nullptr;

constexpr const char* kSelect = "Model and Language Select";

// "<model>/<language> Not Supported"
void showNotSupported() {
  UiBridge().MessageBox(AppPaths().m_strModel + "/" + AppPaths().m_strLanguage + " Not Supported",
                        MsgIcon::Information, MB_OK_ONLY);
}

bool languageFileExists() {
  const CAppPaths& p = AppPaths();
  return zb::fileExistsNoCase(p.ModelLanguageFolder(), p.m_strLanguage + ".LNG");
}

} // namespace

CProgrammingApp* theApp() {
  return g_app;
}

// The three string members are references into AppPaths(), so assigning m_strModel or
// m_strLanguage also changes the path that languageFileExists checks.
CProgrammingApp::CProgrammingApp()
    : m_strModel(AppPaths().m_strModel), m_strLanguage(AppPaths().m_strLanguage),
      m_strInstallDir(AppPaths().m_strInstallDir) {
  g_app = this;
}

CProgrammingApp::~CProgrammingApp() {
  // The frame goes while g_app is still set, so code run by its destructor can still call
  // theApp().
  DestroyMainFrame();
  if (g_app == this)
    g_app = nullptr;
}

bool CProgrammingApp::RunModelLanguageDlg() {
  CModelLanguageDlg dlg;
  return dlg.DoModal() == ID_OK;
}

// Takes the stored model and language only when both are present; if one is missing, the dialog
// decides. The loop then repeats the dialog until the language file of the current choice exists,
// and any result but OK ends start-up.
bool CProgrammingApp::ChooseModelLanguage() {
  const zb::Profile& p = zb::profile();
  std::string model = p.getString(kSelect, "Model Name");
  std::string language = p.getString(kSelect, "Language");
  AppPaths().SetInstallDir(p.getString("Main", "Install Dir", "."));
  if (model.empty() || language.empty()) {
    if (!RunModelLanguageDlg())
      return false;
  } else {
    m_strModel = model;
    m_strLanguage = language;
  }
  while (!languageFileExists()) {
    showNotSupported();
    if (!RunModelLanguageDlg())
      return false;
  }
  return true;
}

void CProgrammingApp::DestroyMainFrame() {
  if (m_pMainFrame != nullptr) {
    CMainFrame* f = m_pMainFrame;
    // The member is cleared before the delete, so code reached from the frame's destructor finds
    // no frame here, and a second call has nothing left to delete.
    m_pMainFrame = nullptr;
    delete f;
  }
  // The shared bridge pointed to the frame just deleted. Switching back to the own bridge lets
  // later message boxes still work.
  if (m_bInstallBridge)
    SetUiBridge(&m_bridge);
}

bool CProgrammingApp::InitInstance() {
  // 1. The user's locale, for the C library.
  std::setlocale(LC_ALL, "");
  // The bridge has to be in place before the lock is tried, because the "already started" message
  // is shown through it.
  if (m_bInstallBridge)
    SetUiBridge(&m_bridge);

  // 2. One program per user.
  std::string lockPath = m_strLockPath.empty() ? CInstanceLock::DefaultPath() : m_strLockPath;
  // A result of 1 ends start-up because the program is already running. A negative one only means
  // that the lock could not be taken, and the program goes on without it.
  int lock = m_lock.Acquire(lockPath);
  if (lock == 1) {
    UiBridge().MessageBox("ZB470PC has already been started.", MsgIcon::Information, MB_OK_ONLY);
    return false;
  }
  if (lock < 0)
    ZB_TRACE("the instance lock %s cannot be taken; going on", lockPath.c_str());

  // 3. The model/language folder.
  if (!ChooseModelLanguage())
    return false;

  // 4. The program's recent files.
  m_pUsedFiles = std::make_unique<CRecentFileList>("UsedFiles", "&%d ", 4, 30);
  // The format "&%d " makes the four profile keys "&1 " to "&4 ", trailing blank included.
  m_pUsedFiles->ReadList();

  // 5. The main frame.
  m_pMainFrame = new CMainFrame();
  m_pMainFrame->setObjectName(QStringLiteral("VelmarodeZB"));
  // The frame is registered as shared state, link host, progress owner and message bridge straight
  // after its creation, because the steps below reach it through these globals and not only
  // through m_pMainFrame.
  SetFrameState(m_pMainFrame);
  SetLinkHost(m_pMainFrame);
  CSysDataProgressDlg::SetMainWindow(m_pMainFrame);
  if (m_bInstallBridge)
    SetUiBridge(m_pMainFrame);

  // 6. The language file.
  while (m_pMainFrame->LoadLanguageFile(AppPaths().LanguageFilePath()) == -1) {
    // The path is built anew on each pass, so a new choice in the dialog is what the next
    // LoadLanguageFile tries.
    showNotSupported();
    if (!RunModelLanguageDlg()) {
      DestroyMainFrame();
      return false;
    }
  }

  // 7. The access level.
  bool admitted = DecideAccessLevel(*m_pMainFrame, [this] {
    CInitPasswordDlg dlg(*m_pMainFrame);
    return dlg.DoModal();
  });
  if (!admitted) {
    DestroyMainFrame();
    return false;
  }

  // 8. The document template and the one system data document, with the screen description.
  CreateDocTemplate();
  // The cancel flag is read after GetSysDataDoc, since the template function sets it while the
  // document is being made; the order of the two conditions matters.
  if (m_pMainFrame->GetSysDataDoc() == nullptr || m_pMainFrame->m_bStartCancelled) {
    DestroyMainFrame();
    return false;
  }

  // 9. Menus, tool bar, titles.
  if (!m_pMainFrame->LoadMenus()) {
    DestroyMainFrame();
    return false;
  }
  if (!m_pMainFrame->CreateToolBar()) {
    // Without its tab control the tool bar would be an empty panel.
    UiBridge().MessageBox("The tool bar cannot be created: the tab control library ZEVTAB "
                          "(ZevTab Control) is not registered.",
                          MsgIcon::Stop, MB_OK_ONLY);
    DestroyMainFrame();
    return false;
  }
  m_pMainFrame->SetFrameTitle();
  m_pMainFrame->BuildMainMenu();
  m_pMainFrame->ApplyMenuTexts();
  m_pMainFrame->ApplyToolBarTexts();
  m_pMainFrame->SetShortTitle();

  // 10. Help file, then the window placement.
  SetHelpFilePath();
  const zb::Profile& p = zb::profile();
  // Without a stored value the window opens maximized, and the stored rectangle is not read at
  // all.
  if (p.getInt("Main", "Maximized", 1) == 1) {
    m_pMainFrame->showMaximized();
  } else {
    int left = p.getInt("Main", "BeforeWindowLeft", 0);
    int top = p.getInt("Main", "BeforeWindowTop", 0);
    int width = p.getInt("Main", "BeforeWindowWidth", 640);
    int height = p.getInt("Main", "BeforeWindowHeight", 480);
    // The stored rectangle is the outer one, frame included.
    m_pMainFrame->showNormal();
    // Qt's resize sets the area inside the frame, and the frame's share is known only once the
    // window is shown. A stored width of 640 with 8 pixels of frame on each side gives 640 - 16 =
    // 624. The lower limit of 1 covers a stored size smaller than the frame.
    QSize margins = m_pMainFrame->frameGeometry().size() - m_pMainFrame->geometry().size();
    m_pMainFrame->resize(std::max(width - margins.width(), 1),
                         std::max(height - margins.height(), 1));
    m_pMainFrame->move(left, top);
  }
  m_pMainFrame->update();
  ZB_TRACE("main window shown");
  return true;
}

void CProgrammingApp::CreateDocTemplate() {
  m_pMainFrame->m_pDocTemplate = [](CMainFrame& frame) -> std::unique_ptr<CPC470Doc> {
    // The adapter lives on the stack of this call, so the document can report through it only
    // while the function runs.
    CScreenLoadProgress progress(frame.m_progressDlg);
    auto doc = std::make_unique<CPC470Doc>(&progress);
    if (doc->LoadCancelled())
      frame.m_bStartCancelled = 1;
    // This runs after a cancelled load too; the document is still returned, and InitInstance ends
    // start-up by the flag.
    doc->OnNewDocument();
    return doc;
  };
}

void CProgrammingApp::SetHelpFilePath() {
  // Install folder ".", model "M" and language "L" give "./M/L/ZB470PC.hlp". The path is a copy,
  // so it has to be set again after one of the three changes.
  m_strHelpFilePath = m_strInstallDir + '/' + m_strModel + '/' + m_strLanguage + "/ZB470PC.hlp";
}

void CProgrammingApp::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}

bool CProgrammingApp::ProcessWndProcException(const std::function<bool()>& deliver) {
  try {
    // Wraps the delivery of each event. An event handled inside a nested loop, such as that of a
    // modal dialog, has its own call here, so the error is caught at the innermost delivery and
    // the outer dialog stays open.
    return deliver();
  } catch (const CFileError& e) {
    const std::string text = FileErrorText(e.cause, e.fileName);
    if (text.empty())
      throw;
    UiBridge().MessageBox(text, MsgIcon::Exclamation, MB_OK_ONLY);
    return true;
  }
}

bool CZbApplication::notify(QObject* receiver, QEvent* event) {
  return CProgrammingApp::ProcessWndProcException(
      [&] { return QApplication::notify(receiver, event); });
}

// For callers that already hold the cause: it shows the same text as the exception path, but
// reports a cause without text by returning 0 instead of throwing.
int CProgrammingApp::ProcessFileException(int cause, const std::string& fileName) {
  std::string text = FileErrorText(cause, fileName);
  if (text.empty())
    return 0;
  UiBridge().MessageBox(text, MsgIcon::Exclamation, MB_OK_ONLY);
  return 1;
}

int CProgrammingApp::ExitInstance() {
  // The frame goes first, so whatever it adds to the recent files while closing is still written.
  // The lock is released last, so that a second program cannot start before the list is saved.
  // After a start-up that ended early the list pointer may be null.
  DestroyMainFrame();
  if (m_pUsedFiles) {
    m_pUsedFiles->WriteList();
    m_pUsedFiles.reset();
  }
  m_lock.Release();
  return 0;
}
