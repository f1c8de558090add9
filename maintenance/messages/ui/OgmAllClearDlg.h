#pragma once
// The OGM all clear dialog (template 239, "OGM All Clear"): the question, OK and Cancel. A
// control table that forwards to the state machine (COgmAllClear) and fires its timer. Run
// modally by command 2507 without a parent window. While the answer is awaited Escape and the
// close box do nothing; the dialog closes with OK once the exchange cleared its messages.

#include "maintenance/messages/OgmAllClear.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DueTimerPump.h"

#include <QDialog>

class COGMAllClearDlg : public QDialog, public COgmAllClear::IView {
  Q_OBJECT
public:
  enum { IDC_QUESTION = 1287, IDC_OK = 1, IDC_CANCEL = 2 };

  explicit COGMAllClearDlg(QWidget* parent = nullptr);
  ~COGMAllClearDlg() override;

  int DoModal();
  // The texts of section "OGMAllClear" when it exists. DoModal calls it.
  void OnInitDialog();

  const zb::DialogBuilder& Controls() const { return m_controls; }
  COgmAllClear& Clear() { return m_clear; }
  int Result() const { return m_result; }

  // COgmAllClear::IView
  void EnableButtons(bool on) override;
  void EndDialog(int result) override;
  void TimersChanged() override { m_wake.Update(); }
  bool HasWindow() const override { return !m_ended; }

  void accept() override { m_clear.OnOK(); }
  void reject() override;

private:
  zb::DialogBuilder m_controls;
  COgmAllClear m_clear;
  CDueTimerPump m_wake;
  int m_result = 2; // ID_CANCEL
  bool m_ended = false;
};
