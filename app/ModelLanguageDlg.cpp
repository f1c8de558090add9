/*
 * Lets the user choose an installed model and one of its languages, and makes that pair current.
 * Opening scans the install folder into m_folders, which feeds the language list and, except at
 * the limited level, the model list. Choosing another model refills the languages from the same
 * table. OK first has loaded data given up through the main frame, then checks the pair's language
 * file, and only then stores the pair and closes; a refusal on the way leaves the dialog open.
 */
#include "app/ModelLanguageDlg.h"

#include "shell/AppPaths.h"
#include "screens/ChildFrame.h"
#include "app/MainFrame.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"
#include "platform/core/FileNoCase.h"
#include "platform/core/Profile.h"
#include "platform/qt/DialogTexts.h"
#include "platform/qt/TextEdge.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

namespace {

enum { IDC_MODEL = 501, IDC_LANGUAGE = 502, IDC_MODEL_LABEL = 1179, IDC_LANGUAGE_LABEL = 1180 };

const zb::DlgControl kControls[] = {
    {zb::DlgClass::Static, IDC_MODEL_LABEL, 7, 10, 50, 8, "Model Name"},
    {zb::DlgClass::ComboBox, IDC_MODEL, 60, 8, 119, 100, nullptr,
     zb::dlg::DropDownList | zb::dlg::Sort | zb::dlg::TabStop | zb::dlg::VScroll},
    {zb::DlgClass::Static, IDC_LANGUAGE_LABEL, 7, 28, 50, 8, "Language"},
    {zb::DlgClass::ComboBox, IDC_LANGUAGE, 60, 26, 119, 100, nullptr,
     zb::dlg::DropDownList | zb::dlg::Sort | zb::dlg::TabStop | zb::dlg::VScroll},
    {zb::DlgClass::DefButton, 1, 36, 52, 50, 14, "OK", zb::dlg::TabStop},
    {zb::DlgClass::Button, 2, 100, 52, 50, 14, "Cancel", zb::dlg::TabStop},
};
const zb::DlgTemplate kTemplate{
    "PC Programming Software for the QM-ZB470", 186, 74, "MS Sans Serif", 8, kControls};
const zb::DlgTemplateRegistration kRegistration{"CModelLanguageDlg", kTemplate};

// Takes the names by value, so sorting leaves the caller's folder table in its own order. The
// comparison goes by character code: "Zeta" comes before "alpha".
void addSorted(QComboBox* box, std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  for (const std::string& n : names)
    box->addItem(zb::toQString(n));
}

// The match is exact, case included. An unknown or empty name falls back to the first entry, and
// an empty list gets index -1, no selection.
void selectOrFirst(QComboBox* box, const std::string& name) {
  int i = box->findText(zb::toQString(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
  box->setCurrentIndex(i >= 0 ? i : (box->count() > 0 ? 0 : -1));
}

} // namespace

CModelLanguageDlg::CModelLanguageDlg(QWidget* parent) : CMachineDialog(parent, kTemplate) {
  OnClicked(this, m_controls, 1, [this] { OnOK(); });
  OnClicked(this, m_controls, 2, [this] { reject(); });
  // QComboBox::activated reports only choices made by the user, so filling the model list in
  // OnInitDialog does not start a second refill of the languages.
  connect(ModelList(), qOverload<int>(&QComboBox::activated), this, [this] { OnSelchangeModel(); });
}

QComboBox* CModelLanguageDlg::ModelList() const {
  return m_controls.comboBox(IDC_MODEL);
}
QComboBox* CModelLanguageDlg::LanguageList() const {
  return m_controls.comboBox(IDC_LANGUAGE);
}

int CModelLanguageDlg::EnumModelFolders(const std::string& installFolder) {
  // The leading :: is needed, as this member hides the free function of the same name.
  return ::EnumModelFolders(installFolder, m_folders);
}

// A model that is not in the table leaves the list empty, and OnOK then refuses the empty
// language.
void CModelLanguageDlg::fillLanguages(const std::string& model, const std::string& select) {
  QComboBox* languages = LanguageList();
  languages->clear();
  for (const CModelFolder& f : m_folders)
    if (f.m_strModel == model) {
      addSorted(languages, f.m_languages);
      break;
    }
  selectOrFirst(languages, select);
}

void CModelLanguageDlg::OnInitDialog() {
  const CAppPaths& paths = AppPaths();
  // The scan comes first, as both lists are filled from its result.
  EnumModelFolders(paths.m_strInstallDir);
  CMainFrame* main = MainFrame();
  QComboBox* models = ModelList();
  models->clear();
  if (main != nullptr && main->m_accessLevel == LEVEL_LIMITED) {
    // The limited level may change the language only.
    models->addItem(zb::toQString(paths.m_strModel));
    models->setCurrentIndex(0);
  } else {
    std::vector<std::string> names;
    for (const CModelFolder& f : m_folders)
      names.push_back(f.m_strModel);
    addSorted(models, names);
    selectOrFirst(models, paths.m_strModel);
  }
  // Reads the model back from the list, so the model must be selected before this call; it may be
  // the first entry instead of the stored one.
  fillLanguages(zb::fromQString(models->currentText()), paths.m_strLanguage);

  if (main != nullptr)
    ApplySectionTexts(this, m_controls, main->FindLngSection("Language/Model"),
                      {{IDC_MODEL_LABEL, "ModelName"},
                       {IDC_LANGUAGE_LABEL, "Language"},
                       {1, "Ok"},
                       {2, "Cancel"}});
}

// The empty name drops the former language: with German chosen, a model offering English and
// German comes up with English.
void CModelLanguageDlg::OnSelchangeModel() {
  fillLanguages(zb::fromQString(ModelList()->currentText()), std::string());
  if (LanguageList()->count() > 0)
    LanguageList()->setCurrentIndex(0);
}

void CModelLanguageDlg::OnOK() {
  // messages: 10019 10021
  if (CMainFrame* main = MainFrame()) {
    CChildFrame* active = main->ActiveChildFrame();
    // A visible form blocks the change even when no data is loaded.
    if (active != nullptr && active->widget() != nullptr && active->isVisible()) {
      UiBridge().MessageBox(GetMessageText(10021), MsgIcon::None, MB_OK_ONLY);
      return;
    }
    if (main->m_bDataLoaded) {
      if (main->AreFormsOpen()) {
        UiBridge().MessageBox(GetMessageText(10021), MsgIcon::None, MB_OK_ONLY);
        return;
      }
      if (UiBridge().MessageBox(GetMessageText(10019), MsgIcon::Question, MB_YES_NO) != ID_YES)
        return;
      // The same steps as in CMainFrame::DiscardLoadedData, taken only after a Yes.
      main->ResetDataLoaded();
      main->ShowSystemProgramMenu(false);
      main->SetShortTitle();
      main->m_bInteractive = 0;
      main->RecalcLayout();
    }
  }
  std::string model = zb::fromQString(ModelList()->currentText());
  std::string language = zb::fromQString(LanguageList()->currentText());
  CAppPaths& paths = AppPaths();
  std::string folder = paths.m_strInstallDir + '/' + model + '/' + language;
  // For model M and language English the file looked for is English.LNG in the folder M/English
  // below the install folder.
  if (model.empty() || language.empty() || !zb::fileExistsNoCase(folder, language + ".LNG")) {
    UiBridge().MessageBox(model + "/" + language + " Not Installed", MsgIcon::Information,
                          MB_OK_ONLY);
    return;
  }
  paths.m_strModel = model;
  paths.m_strLanguage = language;
  zb::profile().writeString("Model and Language Select", "Model Name", model);
  zb::profile().writeString("Model and Language Select", "Language", language);
  // Closes through EndDialog because accept() is overridden to call OnOK and would come back here.
  EndDialog(ID_OK);
}
