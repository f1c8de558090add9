// sections: "IsdnConfig"
#include "maintenance/settings/ui/IsdnConfigDlg.h"

#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"

#include <QCheckBox>

namespace {

namespace dlg = zb::dlg;

constexpr unsigned kResultStyle = dlg::Sunken | dlg::NoPrefix;
constexpr unsigned kDialStyle = dlg::Border | dlg::TabStop;

// Ticks are numbered in steps of 1, but dial numbers and results share one run of ids and so step
// by 2. The accessors below compute ids from a port counted from 0, so these numbers must keep
// that pattern. Each port's row lies 46 units below the one before.
const zb::DlgControl kControls[] = {
    {zb::DlgClass::CheckBox, CIsdnConfigDlg::IDC_PORT1, 7, 9, 40, 10, "Port1", dlg::TabStop},
    {zb::DlgClass::Edit, CIsdnConfigDlg::IDC_DIAL1, 50, 8, 90, 12, nullptr, kDialStyle},
    {zb::DlgClass::Static, CIsdnConfigDlg::IDC_RESULT1, 146, 7, 170, 42, nullptr, kResultStyle},
    {zb::DlgClass::CheckBox, CIsdnConfigDlg::IDC_PORT1 + 1, 7, 55, 40, 10, "Port2", dlg::TabStop},
    {zb::DlgClass::Edit, CIsdnConfigDlg::IDC_DIAL1 + 2, 50, 54, 90, 12, nullptr, kDialStyle},
    {zb::DlgClass::Static, CIsdnConfigDlg::IDC_RESULT1 + 2, 146, 53, 170, 42, nullptr,
     kResultStyle},
    {zb::DlgClass::CheckBox, CIsdnConfigDlg::IDC_PORT1 + 2, 7, 101, 40, 10, "Port3", dlg::TabStop},
    {zb::DlgClass::Edit, CIsdnConfigDlg::IDC_DIAL1 + 4, 50, 100, 90, 12, nullptr, kDialStyle},
    {zb::DlgClass::Static, CIsdnConfigDlg::IDC_RESULT1 + 4, 146, 99, 170, 42, nullptr,
     kResultStyle},
    {zb::DlgClass::Static, CIsdnConfigDlg::IDC_PROGRESS, 7, 147, 200, 8, nullptr, dlg::NoPrefix},
    {zb::DlgClass::DefButton, CIsdnConfigDlg::IDC_OK, 324, 7, 50, 14, "OK", dlg::TabStop},
    {zb::DlgClass::Button, CIsdnConfigDlg::IDC_CANCEL, 324, 24, 50, 14, "Cancel", dlg::TabStop},
};
// Template 231.
const zb::DlgTemplate kTemplate{"Auto Configuration", 381, 162, "Arial", 8, kControls};
// Constructed during static initialisation, after kTemplate, which it refers to; the two must stay
// in this order.
const zb::DlgTemplateRegistration kRegistration{"CIsdnConfigDlg", kTemplate};

} // namespace

// m_config gets this object as its view while the dialog is still being built; the
// CIsdnConfig::IView base exists by then, but the controls' texts are set only in OnInitDialog.
CIsdnConfigDlg::CIsdnConfigDlg(QWidget* parent)
    : CMachineDialog(parent, kTemplate, Closing::MachineOnly), m_config(this) {
  PumpTimersOf(m_config);
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  OnClicked(this, m_controls, IDC_OK, [this] { m_config.OnOkButton(); });
  // Ends the dialog directly without going through m_config, which instead governs Cancel by
  // enabling and disabling the button.
  OnClicked(this, m_controls, IDC_CANCEL, [this] { EndDialog(ID_CANCEL); });
}

// Either branch hands m_config a full set of texts: those of the section that was applied, or the
// built-in ones when there is none, in which case the controls keep the template's wording.
void CIsdnConfigDlg::OnInitDialog() {
  if (const CLngSection* s = ApplySectionTexts(this, m_controls, FindLngSection("IsdnConfig"),
                                               {{IDC_PORT1, "Port1"},
                                                {IDC_PORT1 + 1, "Port2"},
                                                {IDC_PORT1 + 2, "Port3"},
                                                {IDC_OK, "Ok"},
                                                {IDC_CANCEL, "Cancel"}}))
    m_config.SetTexts(IsdnConfigTexts::FromSection(*s));
  else
    m_config.SetTexts(IsdnConfigTexts::BuiltIn());
}

// port counts from 0, so port 2 is control 105. A control that cannot be found counts as not
// ticked.
bool CIsdnConfigDlg::PortTicked(int port) const {
  const QCheckBox* box = m_controls.checkBox(IDC_PORT1 + port);
  return box != nullptr && box->isChecked();
}

// The factor 2 skips the result ids in between: port 1 reads control 1197.
std::string CIsdnConfigDlg::DialNumber(int port) const {
  return zb::fromQString(m_controls.controlText(IDC_DIAL1 + 2 * port));
}

// Port 2 writes control 1200, right after its dial number at 1199.
void CIsdnConfigDlg::SetResultText(int port, const std::string& text) {
  m_controls.setControlText(IDC_RESULT1 + 2 * port, zb::toQString(text));
}

// One line serves the whole run, so each text replaces the one before.
void CIsdnConfigDlg::SetProgressText(const std::string& text) {
  m_controls.setControlText(IDC_PROGRESS, zb::toQString(text));
}

void CIsdnConfigDlg::EnableOk(bool enable) {
  ::EnableButtons(m_controls, {{IDC_OK, enable}});
}

// Cancel is the only way to close the dialog, so whoever disables it must enable it again, or the
// user cannot leave.
void CIsdnConfigDlg::EnableCancel(bool enable) {
  ::EnableButtons(m_controls, {{IDC_CANCEL, enable}});
}
