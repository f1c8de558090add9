// sections: "PBX2PBX"
#include "maintenance/software/ui/Pbx2PbxDlg.h"

#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QProgressBar>
#include <QRadioButton>

namespace {

using D = CPbx2PbxDlg;
using zb::DlgClass;
namespace dlg = zb::dlg;

// The Group flag marks Local PBX and Act as the first radio of their pairs, because exchange and
// system are two independent choices. ReadChoice takes one answer from each pair, so a new radio
// has to go next to its own pair and not at the end of the table.
const zb::DlgControl kControls[] = {
    {DlgClass::GroupBox, D::IDC_ORIGIN, 7, 7, 150, 54, "Origin"},
    {DlgClass::GroupBox, D::IDC_PBX_SELECT, 13, 18, 68, 37, "PBX Select"},
    {DlgClass::Radio, D::IDC_LOCAL_PBX, 19, 29, 58, 10, "Local PBX", dlg::Group | dlg::TabStop},
    {DlgClass::Radio, D::IDC_REMOTE_PBX, 19, 41, 58, 10, "Remote PBX"},
    {DlgClass::GroupBox, D::IDC_SYSTEM_SELECT, 85, 18, 66, 37, "System Select"},
    {DlgClass::Radio, D::IDC_ACT, 91, 29, 56, 10, "Act", dlg::Group | dlg::TabStop},
    {DlgClass::Radio, D::IDC_STANDBY, 91, 41, 56, 10, "Standby"},
    {DlgClass::GroupBox, D::IDC_DESTINATION, 163, 7, 108, 54, "Destination"},
    {DlgClass::GroupBox, D::IDC_DEST_PBX, 169, 18, 48, 37, "PBX"},
    // The destination exchange: a plain static text.
    {DlgClass::Static, D::IDC_DEST_EXCHANGE, 175, 35, 38, 8, "", dlg::NoPrefix},
    {DlgClass::GroupBox, D::IDC_DEST_SYSTEM, 221, 18, 44, 37, "System"},
    {DlgClass::Static, D::IDC_DEST_STANDBY, 227, 35, 34, 8, "Standby"},
    {DlgClass::Static, D::IDC_PERCENT, 7, 67, 264, 8, "0 %", dlg::NoPrefix},
    {DlgClass::Progress, D::IDC_PROGRESS, 7, 78, 264, 10, nullptr, dlg::Border},
    {DlgClass::DefButton, D::IDC_OK, 155, 95, 56, 14, "OK", dlg::TabStop},
    {DlgClass::Button, D::IDC_CANCEL, 215, 95, 56, 14, "Cancel", dlg::TabStop},
};
// Template 156.
const zb::DlgTemplate kTemplate{"from PBX to PBX", 278, 116, "MS Sans Serif", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CPbx2PbxDlg", kTemplate};

} // namespace

// The machine receives this dialog as its view while the dialog is still being built. The base
// classes are complete by then, but the body below has not run, so no view call may be expected to
// work before the handlers and the bar are set up.
CPbx2PbxDlg::CPbx2PbxDlg(QWidget* parent)
    : CMachineDialog(parent, kTemplate, Closing::Reject), m_copy(this) {
  OnClicked(this, m_controls, IDC_OK, [this] { m_copy.OnOK(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { m_copy.OnCancel(); });
  // (the system radios too: while a copy runs every radio shows the choice it was started with)
  for (int id : {IDC_LOCAL_PBX, IDC_REMOTE_PBX, IDC_ACT, IDC_STANDBY})
    OnClicked(this, m_controls, id, [this] { m_copy.OnExchangeChoice(); });
  // The range matches the percentage that SetProgress hands on unscaled: 42 fills 42 % of the bar.
  if (auto* bar = m_controls.progress(IDC_PROGRESS)) {
    bar->setRange(0, 100);
    bar->setValue(0);
  }
  // Begins with a default-constructed choice and Standby disabled. The machine can enable Standby
  // later through the same function.
  ShowChoice({}, false);
}

// The order matters: the section's texts are set first and the machine starts last, because it
// needs the two exchange names and may write to the controls from then on.
void CPbx2PbxDlg::OnInitDialog() {
  std::string local = "Local", remote = "Remote";
  if (const CLngSection* s = ApplySectionTexts(this, m_controls, FindLngSection("PBX2PBX"),
                                               {{IDC_ORIGIN, "Origin"},
                                                {IDC_SYSTEM_SELECT, "SystemSelect"},
                                                {IDC_ACT, "Act"},
                                                {IDC_STANDBY, "Standby"},
                                                {IDC_PBX_SELECT, "PBXSelect"},
                                                {IDC_LOCAL_PBX, "LocalPBX"},
                                                {IDC_REMOTE_PBX, "RemotePBX"},
                                                {IDC_DESTINATION, "Destination"},
                                                {IDC_DEST_SYSTEM, "System"},
                                                {IDC_DEST_PBX, "PBX"},
                                                {IDC_OK, "Ok"},
                                                {IDC_CANCEL, "Cancel"}})) {
    // Once the section exists, a missing key gives an empty name; the English defaults above hold
    // only when there is no section.
    local = s->GetValue("Local", "");
    remote = s->GetValue("Remote", "");
  }
  m_copy.OnInitDialog(local, remote);
}

// The leading :: is needed: inside the class the plain name finds this member and hides the free
// helper with the control list.
void CPbx2PbxDlg::EnableButtons(bool ok, bool cancel) {
  ::EnableButtons(m_controls, {{IDC_OK, ok}, {IDC_CANCEL, cancel}});
}

// Only Remote PBX and Standby are asked; whatever is not checked, or has no control, counts as
// local and active. With Remote PBX checked and Standby clear the result is EXCHANGE_REMOTE with
// SYSTEM_ACTIVE.
CPbx2PbxCopy::Choice CPbx2PbxDlg::ReadChoice() const {
  auto checked = [this](int id) {
    auto* r = m_controls.radio(id);
    return r && r->isChecked();
  };
  CPbx2PbxCopy::Choice choice;
  choice.exchange =
      checked(IDC_REMOTE_PBX) ? CPbx2PbxCopy::EXCHANGE_REMOTE : CPbx2PbxCopy::EXCHANGE_LOCAL;
  choice.system = checked(IDC_STANDBY) ? CPbx2PbxCopy::SYSTEM_STANDBY : CPbx2PbxCopy::SYSTEM_ACTIVE;
  return choice;
}

// The reverse of ReadChoice: it checks one radio of each pair, and a value other than remote or
// standby shows as local or act. The enabled state is set apart from the check mark, so a standby
// choice can be shown while its radio is disabled.
void CPbx2PbxDlg::ShowChoice(const CPbx2PbxCopy::Choice& choice, bool standbyEnabled) {
  const bool remote = choice.exchange == CPbx2PbxCopy::EXCHANGE_REMOTE;
  const bool standby = choice.system == CPbx2PbxCopy::SYSTEM_STANDBY;
  if (auto* r = m_controls.radio(remote ? IDC_REMOTE_PBX : IDC_LOCAL_PBX))
    r->setChecked(true);
  if (auto* r = m_controls.radio(standby ? IDC_STANDBY : IDC_ACT))
    r->setChecked(true);
  if (auto* r = m_controls.radio(IDC_STANDBY))
    r->setEnabled(standbyEnabled);
}

void CPbx2PbxDlg::SetDestinationText(const std::string& text) {
  m_controls.setControlText(IDC_DEST_EXCHANGE, zb::toQString(text));
}

void CPbx2PbxDlg::SetPercentText(const std::string& text) {
  m_controls.setControlText(IDC_PERCENT, zb::toQString(text));
}

// QProgressBar ignores a value outside its range, so 101 would leave the bar where it was.
void CPbx2PbxDlg::SetProgress(int percent) {
  if (auto* bar = m_controls.progress(IDC_PROGRESS))
    bar->setValue(percent);
}
