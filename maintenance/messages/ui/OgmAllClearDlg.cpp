// sections: "OGMAllClear"
// messages: 10042
#include "maintenance/messages/ui/OgmAllClearDlg.h"

#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"

namespace {

using D = COGMAllClearDlg;

const zb::DlgControl kControls[] = {
    {zb::DlgClass::DefButton, D::IDC_OK, 40, 46, 50, 14, "OK", zb::dlg::TabStop},
    {zb::DlgClass::Button, D::IDC_CANCEL, 110, 46, 50, 14, "Cancel", zb::dlg::TabStop},
    {zb::DlgClass::Static, D::IDC_QUESTION, 10, 14, 180, 20,
     "All OGM and Voice Message data will be cleared. OK?", zb::dlg::Center},
};
// Template 239.
const zb::DlgTemplate kTemplate{"OGM All Clear", 200, 68, "Arial", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"COgmAllClearDlg", kTemplate};

} // namespace

// The machine gets the dialog as its view and calls back through EnableButtons.
COGMAllClearDlg::COGMAllClearDlg(QWidget* parent)
    : CMachineDialog(parent, kTemplate), m_clear(this) {
  PumpTimersOf(m_clear);
  // OK goes straight to the machine, while Cancel goes through reject(), so the CanClose() test
  // covers it as it covers Escape.
  OnClicked(this, m_controls, IDC_OK, [this] { m_clear.OnOK(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { reject(); });
}

void COGMAllClearDlg::OnInitDialog() {
  // With the section every text comes from it; without it the template's texts stay.
  if (const CLngSection* s = ApplySectionTexts(this, m_controls, FindLngSection("OGMAllClear"),
                                               {{IDC_OK, "Yes"}, {IDC_CANCEL, "No"}})) {
    // The question comes from the message table, not from the section, but is replaced only
    // together with the button texts.
    m_controls.setControlText(IDC_QUESTION, zb::toQString(GetMessageText(10042)));
    m_clear.SetRefusalText(s->GetValue("ErrMsg", ""));
  }
}

// The leading :: picks the free function; without it this method's own name would hide the helper.
void COGMAllClearDlg::EnableButtons(bool on) {
  ::EnableButtons(m_controls, {{IDC_OK, on}, {IDC_CANCEL, on}});
}

void COGMAllClearDlg::reject() {
  // While the machine refuses, the base's reject() is not reached and the dialog stays open.
  if (m_clear.CanClose())
    CMachineDialog::reject();
}
