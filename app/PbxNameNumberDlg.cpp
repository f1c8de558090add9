#include "app/PbxNameNumberDlg.h"

#include "app/MainFrame.h"
#include "platform/qt/TextEdge.h"
#include "shell/LngSection.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <cstdio>

namespace {

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Static, CPbxNameNumberDlg::IDC_NAME_LABEL, 7, 9, 50, 8, "Name"},
    {zb::DlgClass::Edit, CPbxNameNumberDlg::IDC_NAME, 60, 7, 120, 12, nullptr,
     zb::dlg::Border | zb::dlg::TabStop | zb::dlg::AutoHScroll},
    {zb::DlgClass::Static, CPbxNameNumberDlg::IDC_NUMBER_LABEL, 7, 27, 50, 8, "TEL Number"},
    {zb::DlgClass::Edit, CPbxNameNumberDlg::IDC_NUMBER, 60, 25, 120, 12, nullptr,
     zb::dlg::Border | zb::dlg::TabStop | zb::dlg::AutoHScroll},
    {zb::DlgClass::DefButton, CPbxNameNumberDlg::IDC_OK, 36, 48, 50, 14, "OK", zb::dlg::TabStop},
    {zb::DlgClass::Button, CPbxNameNumberDlg::IDC_CANCEL, 100, 48, 50, 14, "Cancel",
     zb::dlg::TabStop},
};
const zb::DlgTemplate kTemplate{"PBX to PC", 188, 69, "MS Sans Serif", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CPbxNameNumberDlg", kTemplate};

} // namespace

CPbxNameNumberDlg::CPbxNameNumberDlg(CMainFrame& frame, QWidget* parent)
    : QDialog(parent), m_frame(frame) {
  m_controls.build(this, kTemplate);
  connect(m_controls.button(IDC_OK), &QAbstractButton::clicked, this, [this] { OnOK(); });
  connect(m_controls.button(IDC_CANCEL), &QAbstractButton::clicked, this, [this] { reject(); });
  OnInitDialog();
}

void CPbxNameNumberDlg::OnInitDialog() {
  if (const CLngSection* s = m_frame.FindLngSection("PBX2PC")) {
    setWindowTitle(zb::toQString(s->GetValue("Title", "")));
    const std::pair<int, const char*> texts[] = {{IDC_NAME_LABEL, "Name"},
                                                 {IDC_NUMBER_LABEL, "TelNumber"},
                                                 {IDC_OK, "Ok"},
                                                 {IDC_CANCEL, "Cancel"}};
    for (const auto& [id, key] : texts)
      m_controls.setControlText(id, zb::toQString(s->GetValue(key, "")));
  }
  m_controls.lineEdit(IDC_NAME)->clear();
  m_controls.lineEdit(IDC_NUMBER)->clear();
}

void CPbxNameNumberDlg::OnOK() {
  m_strName = zb::fromQString(m_controls.lineEdit(IDC_NAME)->text());
  m_strNumber = zb::fromQString(m_controls.lineEdit(IDC_NUMBER)->text());
  if (m_strName.empty()) {
    m_controls.lineEdit(IDC_NAME)->setFocus();
    return;
  }
  if (m_strNumber.empty()) {
    m_controls.lineEdit(IDC_NUMBER)->setFocus();
    return;
  }
  done(QDialog::Accepted);
}

void CIndexedNameLabel::ShowIndex(int index) {
  if (m_label == nullptr)
    return;
  const bool known = index >= 0 && static_cast<size_t>(index) < m_numbers.size() &&
                     static_cast<size_t>(index) < m_names.size();
  if (!known || m_numbers[index] < 0) {
    m_label->clear();
    return;
  }
  char number[16];
  std::snprintf(number, sizeof number, "%03d", m_numbers[index]);
  m_label->setText(zb::toQString("[" + std::string(number) + "] " + m_names[index] + " "));
}

void CClickListCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    (void)itemAt(e->position().toPoint());
  QTreeWidget::mouseReleaseEvent(e);
}
