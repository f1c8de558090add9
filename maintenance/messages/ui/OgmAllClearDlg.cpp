// sections: "OGMAllClear"
// messages: 10042
#include "maintenance/messages/ui/OgmAllClearDlg.h"

#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>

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

COGMAllClearDlg::COGMAllClearDlg(QWidget* parent)
    : QDialog(parent), m_clear(this),
      m_wake(
          this, [this] { return m_clear.NextDueMs(); }, [this] { m_clear.RunDueTimers(); }) {
  m_controls.build(this, kTemplate);
  if (auto* b = m_controls.button(IDC_OK))
    connect(b, &QAbstractButton::clicked, this, [this] { m_clear.OnOK(); });
  if (auto* b = m_controls.button(IDC_CANCEL))
    connect(b, &QAbstractButton::clicked, this, [this] { reject(); });
}

COGMAllClearDlg::~COGMAllClearDlg() {
  m_wake.Stop();
}

int COGMAllClearDlg::DoModal() {
  OnInitDialog();
  exec();
  m_ended = true;
  return m_result;
}

void COGMAllClearDlg::OnInitDialog() {
  // With the section every text comes from it; without it the template's texts stay.
  const CLngSection* s = FindLngSection("OGMAllClear");
  if (!s)
    return;
  setWindowTitle(zb::toQString(s->GetValue("Title", "")));
  m_controls.setControlText(IDC_OK, zb::toQString(s->GetValue("Yes", "")));
  m_controls.setControlText(IDC_CANCEL, zb::toQString(s->GetValue("No", "")));
  m_controls.setControlText(IDC_QUESTION, zb::toQString(GetMessageText(10042)));
  m_clear.SetRefusalText(s->GetValue("ErrMsg", ""));
}

void COGMAllClearDlg::EnableButtons(bool on) {
  for (int id : {IDC_OK, IDC_CANCEL})
    if (auto* b = m_controls.button(id))
      b->setEnabled(on);
}

void COGMAllClearDlg::EndDialog(int result) {
  m_wake.Stop();
  m_result = result;
  m_ended = true;
  done(result == ID_OK ? QDialog::Accepted : QDialog::Rejected);
}

void COGMAllClearDlg::reject() {
  if (m_clear.CanClose())
    EndDialog(ID_CANCEL);
}
