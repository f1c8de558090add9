#pragma once
// The model/language dialog: a model folder of the install folder and one of its language
// folders. OK stores the pair in the application's paths and the profile ("Model and Language
// Select": "Model Name", "Language") once its language file exists.

#include "app/core/ModelFolders.h"
#include "platform/qt/DialogTemplate.h"

#include <QDialog>
#include <vector>

class QComboBox;

class CModelLanguageDlg : public QDialog {
  Q_OBJECT
public:
  explicit CModelLanguageDlg(QWidget* parent = nullptr);

  // Scans installFolder into the folder table; the count of models, 0 or -1 (see
  // EnumModelFolders).
  int EnumModelFolders(const std::string& installFolder);

  QComboBox* ModelList() const;
  QComboBox* LanguageList() const;
  const std::vector<CModelFolder>& Folders() const { return m_folders; }

  void OnSelchangeModel();
  void OnOK();

protected:
  void OnInitDialog();
  void accept() override { OnOK(); }

private:
  void fillLanguages(const std::string& model, const std::string& select);

  zb::DialogBuilder m_controls;
  std::vector<CModelFolder> m_folders; // filled anew at every opening
};
