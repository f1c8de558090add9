// sections: "LangSel"
#include "maintenance/settings/ui/LangSelDlg.h"

#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"
#include "shell/AppPaths.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"

#include <QComboBox>

#include <string_view>
#include <utility>

namespace {

namespace dlg = zb::dlg;

// The wording here is only a start: OnInitDialog empties both labels and then fills them, with the
// buttons, from the language section if there is one.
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
// Must stay below kTemplate, since objects in one file are initialised in the order they are
// defined.
const zb::DlgTemplateRegistration kRegistration{"CLangSelDlg", kTemplate};

// The texts a section without the key gives.
std::string DefaultText(const char* key) {
  // Keys are compared by content and must match those passed in OnInitDialog letter for letter,
  // including the spelling "pcLable". A key not listed gives an empty text.
  static const std::pair<std::string_view, const char*> kDefaults[] = {
      {"Title", "Country Setting"}, {"Ok", "OK"},           {"Cancel", "Cancel"},
      {"pbxLabel", "Current Type"}, {"pcLable", "New Type"},
  };
  for (auto [k, text] : kDefaults)
    if (k == key)
      return text;
  return {};
}

} // namespace

CLangSelDlg::CLangSelDlg(QWidget* parent) : CMachineDialog(parent, kTemplate), m_sel(this) {
  PumpTimersOf(m_sel);
  // The pointer is kept because the language methods use it repeatedly; each of them tests it for
  // null first.
  m_language = m_controls.comboBox(IDC_LANGUAGE);
  OnClicked(this, m_controls, IDC_OK, [this] { m_sel.OnOK(); });
  // Closes without calling m_sel, so no command 33 can go out this way.
  OnClicked(this, m_controls, IDC_CANCEL, [this] { reject(); });
}

void CLangSelDlg::OnInitDialog() {
  // The labels stay empty without the section; the caption and buttons keep the template's.
  m_controls.setControlText(IDC_PBX_LABEL, QString());
  m_controls.setControlText(IDC_PC_LABEL, QString());
  // Two levels of fallback: with a section that lacks "pbxLabel" the label reads "Current Type",
  // but with no section at all the defaults are not used and the label stays empty.
  if (const CLngSection* s = FindLngSection("LangSel"))
    ApplyControlTexts(
        this, m_controls, [s](const char* key) { return s->GetValue(key, DefaultText(key)); },
        {{IDC_OK, "Ok"},
         {IDC_CANCEL, "Cancel"},
         {IDC_PBX_LABEL, "pbxLabel"},
         {IDC_PC_LABEL, "pcLable"}});
  // Comes last, so the labels are in place before the state machine starts to fill in types and
  // languages through the view.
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

// The code travels as the item's data, stored as an int so that SelectedLanguageCode can read it
// back with toInt. The list position carries no meaning.
void CLangSelDlg::AddLanguage(const std::string& text, uint8_t code) {
  if (m_language)
    m_language->addItem(zb::toQString(text), int{code});
}

// An empty list is left without a selection, and SelectedLanguageCode then reports -1.
void CLangSelDlg::SelectFirstLanguage() {
  if (m_language && m_language->count() > 0)
    m_language->setCurrentIndex(0);
}

// -1 has to stand apart from code 0, which is a real language code (Dutch for "(NL)"). The mask
// keeps a selected code within 0 to 255, so it can never be mistaken for -1.
int CLangSelDlg::SelectedLanguageCode() const {
  if (m_language == nullptr || m_language->currentIndex() < 0)
    return -1;
  return m_language->currentData().toInt() & 0xFF;
}

// The dialog takes no decision of its own here; CLangSel calls this when its conditions for
// writing change.
void CLangSelDlg::EnableOk(bool enable) {
  ::EnableButtons(m_controls, {{IDC_OK, enable}});
}
