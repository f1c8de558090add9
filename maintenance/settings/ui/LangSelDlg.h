#pragma once
// The country setting dialog (template 281, "Langage Setting"): the exchange's type and the PC's
// type (the model folder's), the languages of the PC's type, and the mismatch line; OK writes
// the PC type's country and the chosen language after the question 10009. A control table that
// forwards to the state machine (CLangSel, which receives the exchange's answer as a listener)
// and fires its timer. Created on the command handler's stack without a parent window and run
// with DoModal; Cancel, Escape and the close box end it, sending nothing.

#include "maintenance/settings/LangSel.h"
#include "platform/qt/MachineDialog.h"

class QComboBox;

class CLangSelDlg : public CMachineDialog, public CLangSel::IView {
  Q_OBJECT
public:
  enum {
    IDC_OK = 1,
    IDC_CANCEL = 2,
    IDC_ERROR = 1192,
    IDC_LANGUAGE = 1312,
    IDC_PBX_LABEL = 1309,
    IDC_PC_TYPE = 1311,
    IDC_PBX_TYPE = 1313,
    IDC_PC_LABEL = 1310,
  };

  explicit CLangSelDlg(QWidget* parent = nullptr);

  // DoModal: ID_OK once the codes were written, else ID_CANCEL.
  // Texts, command 32 and timer 10.
  void OnInitDialog() override;

  QComboBox* Languages() const { return m_language; }

  // CLangSel::IView
  void SetPbxType(const std::string& text) override;
  void SetPcType(const std::string& text) override;
  void SetErrorText(const std::string& text) override;
  void AddLanguage(const std::string& text, uint8_t code) override;
  void SelectFirstLanguage() override;
  int SelectedLanguageCode() const override;
  void EnableOk(bool enable) override;

private:
  QComboBox* m_language = nullptr;
  CLangSel m_sel;
};
