// sections: "TelNumberAdd" "TelNumberEdit"
#include "link/ui/TelNumberEditDlg.h"

#include "link/TelBook.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QLineEdit>
#include <QValidator>

namespace {

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Static, CTelNumberEditDlg::IDC_NAME_LABEL, 7, 9, 66, 8, "Name"},
    {zb::DlgClass::Edit, CTelNumberEditDlg::IDC_NAME, 76, 7, 150, 12, nullptr,
     zb::dlg::TabStop | zb::dlg::Border | zb::dlg::AutoHScroll},
    {zb::DlgClass::Static, CTelNumberEditDlg::IDC_NUMBER_LABEL, 7, 27, 66, 8, "Telephone Number"},
    {zb::DlgClass::Edit, CTelNumberEditDlg::IDC_NUMBER, 76, 25, 150, 12, nullptr,
     zb::dlg::TabStop | zb::dlg::Border | zb::dlg::AutoHScroll},
    {zb::DlgClass::DefButton, CTelNumberEditDlg::IDC_OK, 60, 46, 50, 14, "OK", zb::dlg::TabStop},
    {zb::DlgClass::Button, CTelNumberEditDlg::IDC_CANCEL, 122, 46, 50, 14, "Cancel",
     zb::dlg::TabStop},
};
// Template 3036.
const zb::DlgTemplate kTemplate{"Telephone Number Add", 233, 67, "MS Sans Serif", 8, kControls};
// The object is built during static initialisation, so the template is handed over under the name
// "CTelNumberEditDlg" without any dialog having been opened.
const zb::DlgTemplateRegistration kRegistration{"CTelNumberEditDlg", kTemplate};

// Refuses any text that holds a control character.
class NoControlCharacters : public QValidator {
public:
  using QValidator::QValidator;
  // Goes through the whole text, so a paste with one tab in it is refused as a whole. The space
  // (0x20) passes, and so does an empty text, because the loop then finds nothing; emptiness is
  // left to OnOK.
  State validate(QString& input, int&) const override {
    for (QChar c : input)
      if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return Invalid;
    return Acceptable;
  }
};

} // namespace

CTelNumberEditDlg::CTelNumberEditDlg(QWidget* parent, const std::string& name,
                                     const std::string& number)
    : CMachineDialog(parent, kTemplate), m_name(name), m_number(number) {
  OnClicked(this, m_controls, IDC_OK, [this] { OnOK(); });
  OnClicked(this, m_controls, IDC_CANCEL, [this] { reject(); });
  for (int id : {IDC_NAME, IDC_NUMBER})
    if (auto* edit = m_controls.lineEdit(id)) {
      // The edit is the validator's parent and deletes it, so no pointer is kept here.
      edit->setValidator(new NoControlCharacters(edit));
      connect(edit, &QLineEdit::inputRejected, this, [] { UiBridge().Beep(); });
    }
}

// Decides by m_name, so it has to be asked before OnOK stores the typed name. An entry with a
// number but no name gets the "TelNumberAdd" texts.
const char* CTelNumberEditDlg::SectionName() const {
  return m_name.empty() ? "TelNumberAdd" : "TelNumberEdit";
}

void CTelNumberEditDlg::OnInitDialog() {
  ApplySectionTexts(this, m_controls, FindLngSection(SectionName()),
                    {{IDC_NAME_LABEL, "Name"},
                     {IDC_NUMBER_LABEL, "TelNumber"},
                     {IDC_OK, "Ok"},
                     {IDC_CANCEL, "Cancel"}});
  if (auto* edit = m_controls.lineEdit(IDC_NAME)) {
    edit->setMaxLength(kBookNameMax);
    edit->setText(zb::toQString(m_name));
    edit->setFocus();
  }
  if (auto* edit = m_controls.lineEdit(IDC_NUMBER)) {
    edit->setMaxLength(kBookNumberMax);
    edit->setText(zb::toQString(m_number));
  }
}

// Tests the name first, so with both edits empty the focus goes to the name. Nothing is trimmed: a
// single space counts as a text. An edit that does not exist reads as empty and so keeps the
// dialog open. The members are written only after both tests, so a refused OK leaves them as
// given.
void CTelNumberEditDlg::OnOK() {
  QLineEdit* nameEdit = m_controls.lineEdit(IDC_NAME);
  QLineEdit* numberEdit = m_controls.lineEdit(IDC_NUMBER);
  const std::string name = nameEdit ? zb::fromQString(nameEdit->text()) : std::string();
  const std::string number = numberEdit ? zb::fromQString(numberEdit->text()) : std::string();
  if (name.empty()) {
    if (nameEdit)
      nameEdit->setFocus();
    return;
  }
  if (number.empty()) {
    if (numberEdit)
      numberEdit->setFocus();
    return;
  }
  m_name = name;
  m_number = number;
  EndDialog(ID_OK);
}
