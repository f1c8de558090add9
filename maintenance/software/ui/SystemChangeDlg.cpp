/*
 * Joins the controls of the system change dialog to the state machine m_change. At the start the
 * machine gets the words for the two system states; it reports back through ShowSystems and
 * EnableChange, which write to the controls. A click on the change button reads the radio group
 * and hands the choice to the machine. Enter bypasses the machine and ends the dialog with ID_OK.
 */
#include "maintenance/software/ui/SystemChangeDlg.h"

#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

using D = CSystemChangeDlg;

// The Group style on the first radio starts the group. The order here is that of the choice
// numbers, not of the control ids: 103, 107, 104.
const std::vector<zb::DlgControl> kControls = systems_panel::WithSystemsPanel({
    {zb::DlgClass::Radio, D::IDC_NOT_DEFAULT_CLEAR, 11, 60, 140, 10, "Not Default Clear",
     zb::dlg::Group | zb::dlg::TabStop},
    {zb::DlgClass::Radio, D::IDC_DEFAULT_CLEAR_ALL, 11, 73, 140, 10, "Default Clear (All)"},
    {zb::DlgClass::Radio, D::IDC_DEFAULT_CLEAR_EXCEPT_ISDN, 11, 86, 150, 10,
     "Default Clear (Except ISDN Data)"},
    {zb::DlgClass::Button, D::IDC_CHANGE_IMMEDIATELY, 167, 82, 72, 14, "Change immediately",
     zb::dlg::TabStop},
});
// Template 132.
const zb::DlgTemplate kTemplate{"Software System Change", 246, 104, "MS Sans Serif", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CSystemChangeDlg", kTemplate};

// The radio of each choice (CSystemChange::Choice).
const int kChoiceRadios[] = {D::IDC_NOT_DEFAULT_CLEAR, D::IDC_DEFAULT_CLEAR_ALL,
                             D::IDC_DEFAULT_CLEAR_EXCEPT_ISDN};

} // namespace

CSystemChangeDlg::CSystemChangeDlg(QWidget* parent)
    : CMachineDialog(parent, kTemplate, Closing::MachineOnly), m_change(this) {
  PumpTimersOf(m_change);
  // Enter never means the change, also with the focus on its button.
  if (auto* b = qobject_cast<QPushButton*>(m_controls.button(IDC_CHANGE_IMMEDIATELY)))
    b->setAutoDefault(false);
  OnClicked(this, m_controls, IDC_CHANGE_IMMEDIATELY, [this] { OnChangeImmediately(); });
  // One radio is checked from the start, so the group has a choice before the user touches it.
  if (auto* r = m_controls.radio(IDC_NOT_DEFAULT_CLEAR))
    r->setChecked(true);
}

void CSystemChangeDlg::OnInitDialog() {
  // These words serve when the language file has no such section. With the section they are
  // replaced, and a missing key then gives an empty word.
  std::string active = "Active", standby = "Standby";
  if (const CLngSection* s =
          ApplySectionTexts(this, m_controls, FindLngSection("SystemChange"),
                            {{IDC_CHANGE_IMMEDIATELY, "ChangeImmediately"},
                             {IDC_NOT_DEFAULT_CLEAR, "NotDefaultClear"},
                             {IDC_DEFAULT_CLEAR_EXCEPT_ISDN, "DefaultClearExceptISDN"},
                             {IDC_DEFAULT_CLEAR_ALL, "DefaultClearAll"}})) {
    systems_panel::SetPanelTexts(m_controls, *s);
    active = s->GetValue("Active", "");
    standby = s->GetValue("Standby", "");
  }
  // Started last, because the machine takes the state words as they are now.
  m_change.OnInitDialog(active, standby);
}

// The index in kChoiceRadios is the result: with "Default Clear (Except ISDN Data)" checked,
// indexes 0 and 1 fail and 2 is returned. With no radio checked the answer is the choice that
// clears nothing.
int CSystemChangeDlg::Choice() const {
  for (int choice = 0; choice < 3; ++choice)
    if (auto* r = m_controls.radio(kChoiceRadios[choice]); r && r->isChecked())
      return choice;
  return CSystemChange::NOT_DEFAULT_CLEAR;
}

void CSystemChangeDlg::OnChangeImmediately() {
  m_change.OnChangeImmediately(Choice());
}

void CSystemChangeDlg::EnableChange(bool on) {
  ::EnableButtons(m_controls, {{IDC_CHANGE_IMMEDIATELY, on}});
}

void CSystemChangeDlg::ShowSystems(const std::string& state0, const std::string& state1,
                                   const std::string& version0, const std::string& version1) {
  systems_panel::ShowSystems(m_controls, state0, state1, version0, version1);
}

void CSystemChangeDlg::accept() {
  // Enter: the dialog's OK operation, the way out also of a wait for a silent exchange.
  EndDialog(ID_OK);
}

void CSystemChangeDlg::keyPressEvent(QKeyEvent* event) {
  // No default button: Enter is the dialog's own OK operation.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    accept();
    return;
  }
  // Other keys, Escape among them, keep the base dialog's handling.
  CMachineDialog::keyPressEvent(event);
}
