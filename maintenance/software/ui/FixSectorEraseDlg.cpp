/*
 * Builds the question from a control table and passes its events to the erase machine. Yes goes to
 * OnYes, No closes through reject, and the machine answers through the view interface, where
 * EnableYes switches the Yes button.
 */
#include "maintenance/software/ui/FixSectorEraseDlg.h"

#include "platform/qt/DialogTexts.h"

namespace {

using D = CFixSectorEraseDlg;

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Static, D::IDC_TEXT, 10, 12, 140, 10, "FIX SECTOR ERASE OK?", zb::dlg::Center},
    {zb::DlgClass::DefButton, D::IDC_YES, 20, 34, 50, 14, "Yes", zb::dlg::TabStop},
    {zb::DlgClass::Button, D::IDC_NO, 90, 34, 50, 14, "No", zb::dlg::TabStop},
};
// Template 286.
const zb::DlgTemplate kTemplate{"Fix Sector Erase", 160, 56, "MS Sans Serif", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CFixSectorEraseDlg", kTemplate};

} // namespace

CFixSectorEraseDlg::CFixSectorEraseDlg(QWidget* parent)
    : CMachineDialog(parent, kTemplate, Closing::Reject), m_erase(this) {
  OnClicked(this, m_controls, IDC_YES, [this] { m_erase.OnYes(); });
  OnClicked(this, m_controls, IDC_NO, [this] { reject(); });
}

// Only Yes is listed, so No is left as it is and the user can still leave.
void CFixSectorEraseDlg::EnableYes(bool on) {
  ::EnableButtons(m_controls, {{IDC_YES, on}});
}
