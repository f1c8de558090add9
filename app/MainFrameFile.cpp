// The System Data file commands: New (the model's default data), Open and the recent files (a
// .DMA file), Save and Save as (the committed image into a .DMA file), and closing forms.

#include "app/MainFrame.h"

#include "app/ProgrammingApp.h"
#include "platform/core/Trace.h"
#include "platform/qt/TextEdge.h"
#include "screens/ChildFrame.h"
#include "shell/AppPaths.h"
#include "shell/MessageText.h"
#include "shell/TextFile.h"
#include "sysdata/SysDataFile.h"

#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QPointer>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// messages: 10019 10021 21601
// sections: "MainFrame" "FileSelect"

namespace {

constexpr int kFirstRecentFile = 32797;

CRecentFileList* UsedFiles() {
  CProgrammingApp* app = theApp();
  return app != nullptr ? app->m_pUsedFiles.get() : nullptr;
}

// The text of a file error on path, the unspecified error for the causes that have no text.
std::string FileErrorMessage(int cause, const std::string& path) {
  std::string text = FileErrorText(cause, path);
  return text.empty() ? FileErrorText(FILE_ERR_GENERIC, path) : text;
}

} // namespace

// --- Loading ---

bool CMainFrame::LoadDataFile(const std::string& path, const std::string& name,
                              bool reportOpenError) {
  CPC470Doc* doc = GetSysDataDoc();
  if (doc == nullptr)
    return false;
  CSysDataFile file(&doc->m_sysData, CSysDataFile::kModelCode);
  if (file.Load(path) == 0) {
    // A file that cannot be opened is told by the document; a refused one by the reader. The
    // file named is the one that failed: an older file's missing default data is not the file.
    const std::string& failed = file.m_errorPath;
    if (reportOpenError && file.m_fileError != 0 &&
        doc->ReportSaveLoadException(failed, file.m_fileError, failed, false, 0) == 0)
      UiBridge().MessageBox(FileErrorMessage(file.m_fileError, failed), MsgIcon::Exclamation,
                            MB_OK_ONLY);
    ResetDataLoaded();
    return false;
  }
  m_bDataLoaded = 1;
  doc->m_workData.CopyScreenFrom(doc->m_sysData, -1);
  SetLongTitle(name);
  ShowSystemProgramMenu(true);
  RecalcLayout();
  return true;
}

void CMainFrame::OnFileNew() {
  if (!DiscardLoadedData())
    return;
  m_strDataFile.clear();
  m_bInteractive = 0;
  std::string name = "System Data Default";
  if (const CLngSection* s = FindLngSection("MainFrame"))
    name = s->GetValue("DefaultData", "");
  // A missing default data file leaves no data loaded, without a message of its own.
  LoadDataFile(AppPaths().FolderFile("default.dma"), name, false);
}

void CMainFrame::OpenDataFile(const std::string& path) {
  if (path.empty())
    return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // The file cannot be opened: the document reports it; the mode and the path stay.
    const int cause = FileErrorCauseFromErrno(errno);
    if (CPC470Doc* doc = GetSysDataDoc())
      if (doc->ReportSaveLoadException(path, cause, path, false, 0) == 0)
        UiBridge().MessageBox(FileErrorMessage(cause, path), MsgIcon::Exclamation, MB_OK_ONLY);
    ResetDataLoaded();
    return;
  }
  ::close(fd);
  m_bInteractive = 0;
  if (!LoadDataFile(path, path, true))
    return;
  m_strDataFile = path;
  if (CRecentFileList* used = UsedFiles())
    used->Add(path);
}

void CMainFrame::OnFileOpen() {
  if (!DiscardLoadedData())
    return;
  OpenDataFile(ShowFileDialog(false));
}

void CMainFrame::OnRecentFile(int id) {
  CRecentFileList* used = UsedFiles();
  const int index = id - kFirstRecentFile;
  if (used == nullptr || index < 0 || index >= used->GetSize())
    return;
  const std::string path = used->m_arrNames[static_cast<size_t>(index)];
  if (path.empty() || !DiscardLoadedData())
    return;
  OpenDataFile(path);
}

// --- Saving ---

void CMainFrame::SaveDataFile(const std::string& path) {
  CPC470Doc* doc = GetSysDataDoc();
  if (doc == nullptr || path.empty())
    return;
  CSysDataFile file(&doc->m_sysData, CSysDataFile::kModelCode);
  if (file.Save(path) == 0) {
    // The file on disk, the title, the path and the recent files stay as they were.
    UiBridge().MessageBox(FileErrorMessage(file.m_fileError, path), MsgIcon::Exclamation,
                          MB_OK_ONLY);
    return;
  }
  if (CRecentFileList* used = UsedFiles())
    used->Add(path);
  SetLongTitle(path);
  m_strDataFile = path;
}

void CMainFrame::OnFileSave() {
  if (AreFormsOpen()) {
    UiBridge().MessageBox(GetMessageText(10021), MsgIcon::None, MB_OK_ONLY);
    return;
  }
  SaveDataFile(m_strDataFile.empty() ? ShowFileDialog(true) : m_strDataFile);
}

void CMainFrame::OnFileSaveAs() {
  if (AreFormsOpen()) {
    UiBridge().MessageBox(GetMessageText(10021), MsgIcon::None, MB_OK_ONLY);
    return;
  }
  SaveDataFile(ShowFileDialog(true));
}

std::string CMainFrame::ShowFileDialog(bool save) {
  if (m_fileDialog)
    return m_fileDialog(save);
  std::string filter = "System Data File (*.DMA)";
  if (!save) {
    std::string type = "System Data File";
    if (const CLngSection* s = FindLngSection("FileSelect"))
      type = s->GetValue("SystemData", "");
    filter = type + "(*.DMA)";
  }
  QFileDialog dlg(this);
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dlg.setDefaultSuffix(QStringLiteral("DMA"));
  dlg.setOption(QFileDialog::ReadOnly, false);
  // The filter matches "*.DMA" in either case (the dialog's name filters ignore case).
  dlg.setNameFilter(zb::toQString(filter));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
    return std::string();
  return QFile::encodeName(dlg.selectedFiles().front()).toStdString();
}

// --- Closing forms ---

void CMainFrame::OnCloseForm() {
  QPointer<CChildFrame> frame = ActiveChildFrame();
  if (frame == nullptr)
    return;
  if (frame->HasUnsavedEdits()) {
    UiBridge().Beep();
    if (UiBridge().MessageBox(GetMessageText(21601), MsgIcon::Question, MB_YES_NO) != ID_YES)
      return;
    frame->m_bModified = 0;
  }
  if (frame->CloseWithoutQuestion() && frame != nullptr)
    delete frame.data(); // gone at once, not at the next turn of the event loop
  RecalcLayout();
}

void CMainFrame::CloseAllFrames() {
  for (CChildFrame* f : ChildFrames()) {
    QPointer<CChildFrame> frame = f;
    MdiArea()->setActiveSubWindow(frame);
    if (frame != nullptr && frame->CloseWithoutQuestion() && frame != nullptr)
      delete frame.data();
  }
}

void CMainFrame::OnCloseAllForms() {
  CChildFrame* active = ActiveChildFrame();
  if (active == nullptr || active->widget() == nullptr)
    return;
  CloseAllFrames();
  RecalcLayout();
}

void CMainFrame::OnExit() {
  close();
}
