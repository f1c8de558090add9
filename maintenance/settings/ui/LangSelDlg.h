#pragma once
// The country setting dialog (template 281, "Langage Setting"): the exchange's type and the PC's
// type (the model folder's), the languages of the PC's type, and the mismatch line; OK writes
// the PC type's country and the chosen language after the question 10009. A control table that
// forwards to the state machine (CLangSel, which receives the exchange's answer as a listener)
// and fires its timer. Created on the command handler's stack without a parent window and run
// with DoModal; Cancel, Escape and the close box end it, sending nothing.

#include "maintenance/settings/LangSel.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DueTimerPump.h"

#include <QDialog>

class QComboBox;

class CLangSelDlg : public QDialog, public CLangSel::IView {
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
  ~CLangSelDlg() override;

  int DoModal();
  // Texts, command 32 and timer 10. DoModal runs it; tests that drive the dialog without a modal
  // loop run it themselves.
  void OnInitDialog();
  void OnOK() { m_sel.OnOK(); }
  void OnTimer(int id) { m_sel.OnTimer(id); }
  void OnFrame(CPbxFrame& frame) { m_sel.OnFrame(frame); }
  static std::string ExpandCountry(const std::string& type) {
    return CLangSel::ExpandCountry(type);
  }

  const zb::DialogBuilder& Controls() const { return m_controls; }
  CLangSel& Selection() { return m_sel; }
  QComboBox* Languages() const { return m_language; }
  int Result() const { return m_result; }

  // CLangSel::IView
  void SetPbxType(const std::string& text) override;
  void SetPcType(const std::string& text) override;
  void SetErrorText(const std::string& text) override;
  void AddLanguage(const std::string& text, uint8_t code) override;
  void SelectFirstLanguage() override;
  int SelectedLanguageCode() const override;
  void EnableOk(bool enable) override;
  void EndDialog(int result) override;
  void TimersChanged() override { m_wake.Update(); }
  bool HasWindow() const override { return !m_ended; }

  void done(int result) override;

private:
  zb::DialogBuilder m_controls;
  QComboBox* m_language = nullptr;
  CLangSel m_sel;
  CDueTimerPump m_wake;
  bool m_ended = false;
  int m_result = 2; // ID_CANCEL
};
