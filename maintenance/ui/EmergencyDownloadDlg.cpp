// sections: "EmergencyDownload" "FileSelect"
#include "maintenance/ui/EmergencyDownloadDlg.h"

#include "maintenance/RomImage.h"
#include "maintenance/RomSoftReader.h"
#include "maintenance/ui/DialogTexts.h"
#include "maintenance/ui/RomSoftFile.h"
#include "platform/qt/TextEdge.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QProgressBar>

namespace {

using D = CEmergencyDownloadDlg;

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Static, D::IDC_FILE_NAME, 7, 7, 226, 18, "FileName", zb::dlg::NoPrefix},
    {zb::DlgClass::Static, D::IDC_STATUS, 7, 30, 226, 8, "status", zb::dlg::NoPrefix},
    {zb::DlgClass::Progress, D::IDC_PROGRESS, 7, 42, 226, 10, nullptr, zb::dlg::Border},
    {zb::DlgClass::Button, D::IDC_FILE_LOAD, 7, 60, 60, 14, "File Load", zb::dlg::TabStop},
    {zb::DlgClass::Button, D::IDC_START, 90, 60, 60, 14, "Start", zb::dlg::TabStop},
    {zb::DlgClass::Button, D::IDC_CANCEL, 173, 60, 60, 14, "Cancel", zb::dlg::TabStop},
};
// Template 237.
const zb::DlgTemplate kTemplate{"Emergency DownLoad", 240, 81, "MS Sans Serif", 8, kControls};

} // namespace

CEmergencyDownloadDlg::CEmergencyDownloadDlg(QWidget* parent)
    : CEmergencyDownloadDlg(theRomSoftReader, theRomImage, parent) {}

// The pump gets two callbacks: one asks the machine when its next timer is due, the other runs the
// timers that are due. TimersChanged makes the pump ask again.
CEmergencyDownloadDlg::CEmergencyDownloadDlg(CRomSoftReader& reader, CRomImage& image,
                                             QWidget* parent)
    : QDialog(parent), m_download(this, reader, image),
      m_wake(
          this, [this] { return m_download.NextDueMs(); }, [this] { m_download.RunDueTimers(); }) {
  m_controls.build(this, kTemplate);
  OnClicked(this, m_controls, IDC_FILE_LOAD, [this] { OnFileLoad(); });
  OnClicked(this, m_controls, IDC_START, [this] { OnStart(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { OnCancel(); });
  // Positions count in thousandths: SetProgress(250) fills a quarter of the bar.
  if (auto* bar = m_controls.progress(IDC_PROGRESS))
    bar->setRange(0, 1000);
}

// The pump is stopped before the members go, since its callbacks reach into m_download.
CEmergencyDownloadDlg::~CEmergencyDownloadDlg() {
  m_wake.Stop();
}

// The result is the one EndDialog stored, not exec's return value, which knows just accepted and
// rejected. Without an EndDialog call it stays at 2.
int CEmergencyDownloadDlg::DoModal() {
  OnInitDialog();
  exec();
  return m_result;
}

void CEmergencyDownloadDlg::OnInitDialog() {
  ApplySectionTexts(this, m_controls, "EmergencyDownload",
                    {{IDC_FILE_LOAD, "FileLoad"}, {IDC_START, "Start"}, {IDC_CANCEL, "Cancel"}});
  // Clears the template's placeholder "status" before the machine starts and may write its own
  // text.
  SetStatusText("");
  m_download.OnInitDialog();
}

// An empty path means that no file was chosen; the machine is not told and keeps what it has.
void CEmergencyDownloadDlg::OnFileLoad() {
  std::string path = m_chooseFile ? m_chooseFile() : ChooseRomSoftFile(this, false, true);
  if (!path.empty())
    m_download.OnFileChosen(path);
}

void CEmergencyDownloadDlg::OnStart() {
  m_download.OnStart();
}

void CEmergencyDownloadDlg::OnCancel() {
  m_download.OnCancel();
}

void CEmergencyDownloadDlg::EnableButtons(bool fileLoad, bool start, bool cancel) {
  ::EnableButtons(m_controls,
                  {{IDC_FILE_LOAD, fileLoad}, {IDC_START, start}, {IDC_CANCEL, cancel}});
}

void CEmergencyDownloadDlg::SetStatusText(const std::string& text) {
  m_controls.setControlText(IDC_STATUS, zb::toQString(text));
}

void CEmergencyDownloadDlg::SetFileText(const std::string& text) {
  m_controls.setControlText(IDC_FILE_NAME, zb::toQString(text));
}

void CEmergencyDownloadDlg::SetProgress(int position) {
  if (auto* bar = m_controls.progress(IDC_PROGRESS))
    bar->setValue(position);
}

// A zero timer fires once, on the next pass of the event loop, so the window can paint and take
// clicks between steps. Each further step needs a new call. With the dialog as context, a pending
// shot is dropped when the dialog is destroyed.
void CEmergencyDownloadDlg::ArmReadTimer() {
  QTimer::singleShot(0, this, [this] { m_download.OnReadTimer(); });
}

void CEmergencyDownloadDlg::TimersChanged() {
  m_wake.Update();
}

// Stops the pump first, so no machine timer fires into an ending dialog, and stores the result
// before done() lets exec return to DoModal. done() is called directly because accept and reject
// are overridden to do nothing.
void CEmergencyDownloadDlg::EndDialog(int result) {
  m_wake.Stop();
  m_result = result;
  done(result == ID_OK ? QDialog::Accepted : QDialog::Rejected);
}

// The ignored event leaves the window open, so the close box cannot end a running download.
void CEmergencyDownloadDlg::closeEvent(QCloseEvent* event) {
  event->ignore();
}
