#pragma once
// The model/language dialog: a model folder of the install folder and one of its language
// folders. OK stores the pair in the application's paths and the profile ("Model and Language
// Select": "Model Name", "Language") once its language file exists. Enter is OK; Escape and the
// close box cancel.

#include "app/core/ModelFolders.h"
#include "platform/qt/MachineDialog.h"

#include <vector>

class QComboBox;

class CModelLanguageDlg : public CMachineDialog {
  Q_OBJECT
public:
  explicit CModelLanguageDlg(QWidget* parent = nullptr);

  // DoModal: ID_OK once the pair is stored, else ID_CANCEL.
  // The lists from the install folder, the folders in use selected, and the texts.
  void OnInitDialog() override;

  // Scans installFolder into the folder table; the count of models, 0 or -1 (see
  // EnumModelFolders).
  int EnumModelFolders(const std::string& installFolder);

  QComboBox* ModelList() const;
  QComboBox* LanguageList() const;
  const std::vector<CModelFolder>& Folders() const { return m_folders; }

  void OnSelchangeModel();
  void OnOK();

  void accept() override { OnOK(); }

private:
  void fillLanguages(const std::string& model, const std::string& select);

  std::vector<CModelFolder> m_folders; // filled anew at every opening
};
