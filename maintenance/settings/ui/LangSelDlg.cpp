// sections: "LangSel"
#include "maintenance/settings/ui/LangSelDlg.h"

#include "platform/qt/TextEdge.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/UiBridge.h"

#include <QAbstractButton>
#include <QComboBox>

namespace {

namespace dlg = zb::dlg;

const zb::DlgControl kControls[] = {
    {zb::DlgClass::DefButton, CLangSelDlg::IDC_OK, 55, 86, 50, 14, "OK", dlg::TabStop},
    {zb::DlgClass::Button, CLangSelDlg::IDC_CANCEL, 134, 86, 50, 14, "Cancel", dlg::TabStop},
    {zb::DlgClass::Static, CLangSelDlg::IDC_ERROR, 55, 68, 179, 12, nullptr, dlg::NoPrefix},
    {zb::DlgClass::ComboBox, CLangSelDlg::IDC_LANGUAGE, 192, 45, 94, 62, nullptr,
     dlg::DropDownList | dlg::VScroll | dlg::TabStop},
    {zb::DlgClass::Static, CLangSelDlg::IDC_PBX_LABEL, 7, 21, 43, 8, "PBX"},
    {zb::DlgClass::Static, CLangSelDlg::IDC_PC_TYPE, 55, 45, 129, 12, nullptr,
     dlg::Border | dlg::Sunken | dlg::NoPrefix},
    {zb::DlgClass::Static, CLangSelDlg::IDC_PBX_TYPE, 55, 21, 129, 12, nullptr,
     dlg::Border | dlg::Sunken | dlg::NoPrefix},
    {zb::DlgClass::Static, CLangSelDlg::IDC_PC_LABEL, 7, 47, 43, 8, "PC"},
};
// Template 281.
const zb::DlgTemplate kTemplate{"Langage Setting", 293, 111, "Arial", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CLangSelDlg", kTemplate};

} // namespace

CLangSelDlg::CLangSelDlg(QWidget* parent)
    : QDialog(parent), m_sel(this),
      m_wake(
          this, [this] { return m_sel.NextDueMs(); }, [this] { m_sel.RunDueTimers(); }) {
  m_controls.build(this, kTemplate);
  m_language = m_controls.comboBox(IDC_LANGUAGE);
  if (auto* b = m_controls.button(IDC_OK))
    connect(b, &QAbstractButton::clicked, this, [this] { OnOK(); });
  if (auto* b = m_controls.button(IDC_CANCEL))
    connect(b, &QAbstractButton::clicked, this, [this] { reject(); });
}

CLangSelDlg::~CLangSelDlg() {
  m_wake.Stop();
  m_ended = true;
}

int CLangSelDlg::DoModal() {
  OnInitDialog();
  exec();
  return m_result;
}

void CLangSelDlg::OnInitDialog() {
  // The labels stay empty without the section; the caption and buttons keep the template's.
  m_controls.setControlText(IDC_PBX_LABEL, QString());
  m_controls.setControlText(IDC_PC_LABEL, QString());
  if (const CLngSection* s = FindLngSection("LangSel")) {
    setWindowTitle(zb::toQString(s->GetValue("Title", "Country Setting")));
    m_controls.setControlText(IDC_OK, zb::toQString(s->GetValue("Ok", "OK")));
    m_controls.setControlText(IDC_CANCEL, zb::toQString(s->GetValue("Cancel", "Cancel")));
    m_controls.setControlText(IDC_PBX_LABEL,
                              zb::toQString(s->GetValue("pbxLabel", "Current Type")));
    m_controls.setControlText(IDC_PC_LABEL, zb::toQString(s->GetValue("pcLable", "New Type")));
  }
  m_sel.OnInitDialog(AppPaths().m_strModel);
}

void CLangSelDlg::SetPbxType(const std::string& text) {
  m_controls.setControlText(IDC_PBX_TYPE, zb::toQString(text));
}

void CLangSelDlg::SetPcType(const std::string& text) {
  m_controls.setControlText(IDC_PC_TYPE, zb::toQString(text));
}

void CLangSelDlg::SetErrorText(const std::string& text) {
  m_controls.setControlText(IDC_ERROR, zb::toQString(text));
}

void CLangSelDlg::AddLanguage(const std::string& text, uint8_t code) {
  if (m_language)
    m_language->addItem(zb::toQString(text), int{code});
}

void CLangSelDlg::SelectFirstLanguage() {
  if (m_language && m_language->count() > 0)
    m_language->setCurrentIndex(0);
}

int CLangSelDlg::SelectedLanguageCode() const {
  if (m_language == nullptr || m_language->currentIndex() < 0)
    return -1;
  return m_language->currentData().toInt() & 0xFF;
}

void CLangSelDlg::EnableOk(bool enable) {
  if (auto* b = m_controls.button(IDC_OK))
    b->setEnabled(enable);
}

void CLangSelDlg::EndDialog(int result) {
  done(result == ID_OK ? QDialog::Accepted : QDialog::Rejected);
}

void CLangSelDlg::done(int result) {
  m_result = result == QDialog::Accepted ? ID_OK : ID_CANCEL;
  m_ended = true;
  m_wake.Stop();
  QDialog::done(result);
}
