#include "maintenance/software/ui/FixSectorEraseDlg.h"

#include "shell/UiBridge.h"

#include <QAbstractButton>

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

CFixSectorEraseDlg::CFixSectorEraseDlg(QWidget* parent) : QDialog(parent), m_erase(this) {
  m_controls.build(this, kTemplate);
  if (auto* b = m_controls.button(IDC_YES))
    connect(b, &QAbstractButton::clicked, this, [this] { m_erase.OnYes(); });
  if (auto* b = m_controls.button(IDC_NO))
    connect(b, &QAbstractButton::clicked, this, [this] { reject(); });
}

int CFixSectorEraseDlg::DoModal() {
  exec();
  return m_result;
}

void CFixSectorEraseDlg::EnableYes(bool on) {
  if (auto* b = m_controls.button(IDC_YES))
    b->setEnabled(on);
}

void CFixSectorEraseDlg::EndDialog(int result) {
  m_result = result;
  done(result == ID_OK ? QDialog::Accepted : QDialog::Rejected);
}

void CFixSectorEraseDlg::reject() {
  EndDialog(ID_CANCEL);
}
