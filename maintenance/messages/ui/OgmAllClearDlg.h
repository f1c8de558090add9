#pragma once
// The OGM all clear dialog (template 239, "OGM All Clear"): the question, OK and Cancel. A
// control table that forwards to the state machine (COgmAllClear), whose timer the dialog base
// fires. Run modally by command 2507 without a parent window. Enter and OK send the clear;
// Escape, the close box and Cancel close the dialog, except while the answer is awaited, when
// they do nothing. The machine closes it with OK once the exchange cleared its messages.

#include "maintenance/messages/OgmAllClear.h"
#include "platform/qt/MachineDialog.h"

class COGMAllClearDlg : public CMachineDialog, public COgmAllClear::IView {
  Q_OBJECT
public:
  enum { IDC_QUESTION = 1287, IDC_OK = 1, IDC_CANCEL = 2 };

  explicit COGMAllClearDlg(QWidget* parent = nullptr);

  // The texts of section "OGMAllClear" when it exists.
  void OnInitDialog() override;

  COgmAllClear& Clear() { return m_clear; }

  // COgmAllClear::IView
  void EnableButtons(bool on) override;

  void accept() override { m_clear.OnOK(); }
  void reject() override;

private:
  COgmAllClear m_clear;
};
