/*
 * Connects the upload's controls with its state machine in both directions. A chosen path and the
 * selected system go in through OnFileChosen and OnStart, and the machine reports back through the
 * view functions that set the buttons, the two text lines and the bar. The dialog keeps no upload
 * state of its own; the radios are read when Start is clicked. OnInitDialog has to run before the
 * user acts, since it starts the machine.
 */
#include "maintenance/software/ui/Pbx2PcDlg.h"

#include "maintenance/software/ui/RomSoftFile.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QProgressBar>
#include <QRadioButton>

namespace {

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Static, CPbx2PcDlg::IDC_FILE_NAME, 7, 7, 236, 16, "File Name",
     zb::dlg::NoPrefix},
    {zb::DlgClass::GroupBox, CPbx2PcDlg::IDC_SYSTEM_SELECT, 7, 27, 110, 42, "System Select"},
    {zb::DlgClass::Radio, CPbx2PcDlg::IDC_ACT, 17, 39, 90, 10, "Act",
     zb::dlg::Group | zb::dlg::TabStop},
    {zb::DlgClass::Radio, CPbx2PcDlg::IDC_STANDBY, 17, 53, 90, 10, "Standby"},
    {zb::DlgClass::Button, CPbx2PcDlg::IDC_SELECT_FILE, 183, 27, 60, 14, "Select File",
     zb::dlg::TabStop},
    {zb::DlgClass::Button, CPbx2PcDlg::IDC_START, 183, 45, 60, 14, "Start", zb::dlg::TabStop},
    {zb::DlgClass::Button, CPbx2PcDlg::IDC_CANCEL, 183, 63, 60, 14, "Cancel", zb::dlg::TabStop},
    {zb::DlgClass::Static, CPbx2PcDlg::IDC_STATUS, 7, 81, 236, 8, "status", zb::dlg::NoPrefix},
    {zb::DlgClass::Progress, CPbx2PcDlg::IDC_PROGRESS, 7, 93, 236, 10, nullptr, zb::dlg::Border},
};
// Template 153.
const zb::DlgTemplate kTemplate{"from PBX to PC", 250, 110, "MS Sans Serif", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CPbx2PcDlg", kTemplate};

} // namespace

CPbx2PcDlg::CPbx2PcDlg(QWidget* parent)
    : CMachineDialog(parent, kTemplate, Closing::MachineOnly), m_upload(this) {
  // The machine has timers but relies on the dialog to fire them; without this call its timed
  // steps would not run.
  PumpTimersOf(m_upload);
  OnClicked(this, m_controls, IDC_SELECT_FILE, [this] { OnSelectFile(); });
  OnClicked(this, m_controls, IDC_START, [this] { OnStart(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { OnCancel(); });
  if (auto* bar = m_controls.progress(IDC_PROGRESS)) {
    // The bar counts in thousandths, not in percent: position 250 fills a quarter of it.
    bar->setRange(0, 1000);
    bar->setValue(0);
  }
  // One system is checked from the start, so the group is not shown without an answer.
  if (auto* r = m_controls.radio(IDC_ACT))
    r->setChecked(true);
}

// The Start button takes its text from the key "Ok". The file name line gets the text of
// "FileName" here and is overwritten through SetFileText later, so the machine must start after
// the section texts or its own text would be lost.
void CPbx2PcDlg::OnInitDialog() {
  // With the section every text comes from it (a missing key gives an empty text); without it
  // the template's texts stay.
  ApplySectionTexts(this, m_controls, FindLngSection("PBX2PC"),
                    {{IDC_SYSTEM_SELECT, "SystemSelect"},
                     {IDC_ACT, "Act"},
                     {IDC_STANDBY, "Standby"},
                     {IDC_FILE_NAME, "FileName"},
                     {IDC_SELECT_FILE, "SelectFile"},
                     {IDC_START, "Ok"},
                     {IDC_CANCEL, "Cancel"}});
  m_upload.OnInitDialog();
}

std::string CPbx2PcDlg::FileFilter() {
  return RomSoftFileFilter();
}

std::string CPbx2PcDlg::ChooseFile() {
  return m_chooseFile ? m_chooseFile() : ChooseRomSoftFile(this, true);
}

// Anything but a checked Standby radio, a missing control included, means the active system.
int CPbx2PcDlg::SystemChoice() const {
  auto* standby = m_controls.radio(IDC_STANDBY);
  return standby && standby->isChecked() ? CPbx2PcUpload::SYSTEM_STANDBY
                                         : CPbx2PcUpload::SYSTEM_ACTIVE;
}

// An empty path means the user cancelled. The machine is then not told, and a file chosen earlier
// stays in force.
void CPbx2PcDlg::OnSelectFile() {
  std::string path = ChooseFile();
  if (!path.empty())
    m_upload.OnFileChosen(path);
}

// The choice is read at the click and handed over as a value, so switching the radios afterwards
// does not change the argument already given.
void CPbx2PcDlg::OnStart() {
  m_upload.OnStart(SystemChoice());
}

void CPbx2PcDlg::OnCancel() {
  m_upload.OnCancel();
}

// Cancel is not among the arguments, so the machine cannot disable it by this way and it stays
// usable during an upload.
void CPbx2PcDlg::EnableButtons(bool selectFile, bool start) {
  ::EnableButtons(m_controls, {{IDC_SELECT_FILE, selectFile}, {IDC_START, start}});
}

void CPbx2PcDlg::SetStatusText(const std::string& text) {
  m_controls.setControlText(IDC_STATUS, zb::toQString(text));
}

void CPbx2PcDlg::SetFileText(const std::string& text) {
  m_controls.setControlText(IDC_FILE_NAME, zb::toQString(text));
}

void CPbx2PcDlg::SetProgress(int position) {
  if (auto* bar = m_controls.progress(IDC_PROGRESS))
    bar->setValue(position);
}
