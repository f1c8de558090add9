/*
 * Joins the dialog's controls to a download machine: clicks go to the machine, and the machine's
 * calls to its view set the buttons, texts and progress bar. The derived class supplies the
 * machine, template, text section and bar id; OnInitDialog then fills in the texts before it opens
 * the machine.
 */
#include "maintenance/software/ui/DownloadDlg.h"

#include "maintenance/software/ui/RomSoftFile.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QProgressBar>
#include <QTimer>

CDownloadDlg::CDownloadDlg(QWidget* parent, CDownloadMachine& machine,
                           const zb::DlgTemplate& dialogTemplate, const char* section,
                           int progressId, bool filterBlank)
    : CMachineDialog(parent, dialogTemplate, Closing::MachineOnly), m_machine(machine),
      m_section(section), m_progressId(progressId), m_filterBlank(filterBlank) {
  PumpTimersOf(m_machine);
  OnClicked(this, m_controls, IDC_FILE_LOAD, [this] { OnFileLoad(); });
  OnClicked(this, m_controls, IDC_START, [this] { OnStart(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { OnCancel(); });
  if (auto* bar = m_controls.progress(m_progressId))
    bar->setRange(0, 1000);
}

void CDownloadDlg::OnInitDialog() {
  ApplySectionTexts(this, m_controls, FindLngSection(m_section),
                    {{IDC_FILE_LOAD, "FileLoad"}, {IDC_START, "Start"}, {IDC_CANCEL, "Cancel"}});
  SetStatusText("");
  m_machine.OnInitDialog();
}

void CDownloadDlg::OnFileLoad() {
  // An empty path tells the machine nothing, so its state stays as it was.
  std::string path = m_chooseFile ? m_chooseFile() : ChooseRomSoftFile(this, false, m_filterBlank);
  if (!path.empty())
    m_machine.OnFileChosen(path);
}

// The leading :: in the call picks the free function, which this member would otherwise hide.
void CDownloadDlg::EnableButtons(bool fileLoad, bool start, bool cancel) {
  ::EnableButtons(m_controls,
                  {{IDC_FILE_LOAD, fileLoad}, {IDC_START, start}, {IDC_CANCEL, cancel}});
}

void CDownloadDlg::SetStatusText(const std::string& text) {
  m_controls.setControlText(IDC_STATUS, zb::toQString(text));
}

void CDownloadDlg::SetFileText(const std::string& text) {
  m_controls.setControlText(IDC_FILE_NAME, zb::toQString(text));
}

void CDownloadDlg::SetProgress(int position) {
  if (auto* bar = m_controls.progress(m_progressId))
    bar->setValue(position);
}

// Fires once for each call, so the machine has to arm it again for further work. With the dialog
// as context, it does not fire after the dialog is destroyed.
void CDownloadDlg::ArmReadTimer() {
  // Chunked work, not a poll: it runs once the events waiting (painting among them) are done.
  QTimer::singleShot(0, this, [this] { m_machine.OnReadTimer(); });
}
