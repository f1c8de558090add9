/*
 * Builds a two-field entry dialog from a static control table and copies the fields into public
 * strings when OK is pressed. The caller reads those strings after the dialog has ended with
 * ID_OK. Two independent helpers share the file: one writes an indexed name into a label, the
 * other extends a tree widget's mouse release.
 */
#include "app/PbxNameNumberDlg.h"

#include "app/MainFrame.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/LngSection.h"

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
    : CMachineDialog(parent, kTemplate), m_frame(frame) {
  // The button and Enter (through accept()) both end in OnOK, so neither can get past the check
  // for empty fields.
  OnClicked(this, m_controls, IDC_OK, [this] { OnOK(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { reject(); });
}

void CPbxNameNumberDlg::OnInitDialog() {
  ApplySectionTexts(this, m_controls, m_frame.FindLngSection("PBX2PC"),
                    {{IDC_NAME_LABEL, "Name"},
                     {IDC_NUMBER_LABEL, "TelNumber"},
                     {IDC_OK, "Ok"},
                     {IDC_CANCEL, "Cancel"}});
  m_controls.lineEdit(IDC_NAME)->clear();
  m_controls.lineEdit(IDC_NUMBER)->clear();
}

void CPbxNameNumberDlg::OnOK() {
  // The strings are overwritten before the checks, so after a refused OK or a later Cancel they
  // hold whatever was typed last. Only ID_OK means that both are filled; a single blank counts as
  // filled.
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
  EndDialog(ID_OK);
}

void CIndexedNameLabel::ShowIndex(int index) {
  if (m_label == nullptr)
    return;
  // The two tables are public and filled separately, so the index must lie inside both: with 3
  // numbers and 2 names, index 2 clears the label.
  const bool known = index >= 0 && static_cast<size_t>(index) < m_numbers.size() &&
                     static_cast<size_t>(index) < m_names.size();
  if (!known || m_numbers[index] < 0) {
    m_label->clear();
    return;
  }
  char number[16];
  // Pads to three digits: number 7 with the name "Desk" gives "[007] Desk ". Longer numbers keep
  // all their digits.
  std::snprintf(number, sizeof number, "%03d", m_numbers[index]);
  m_label->setText(zb::toQString("[" + std::string(number) + "] " + m_names[index] + " "));
}

void CClickListCtrl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    (void)itemAt(e->position().toPoint());
  QTreeWidget::mouseReleaseEvent(e);
}
