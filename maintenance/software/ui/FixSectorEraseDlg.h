#pragma once
// The fix sector erase dialog (template 286, "Fix Sector Erase"): the question "FIX SECTOR ERASE
// OK?" with Yes and No, in fixed English texts. A control table that forwards to the state
// machine (CFixSectorErase). The About box's hidden entry runs it modally without a parent.
// No (and Escape) close it, Yes starts the erase; the dialog closes with OK once the exchange
// restarts.

#include "maintenance/software/FixSectorErase.h"
#include "platform/qt/MachineDialog.h"

class CFixSectorEraseDlg : public CMachineDialog, public CFixSectorErase::IView {
  Q_OBJECT
public:
  enum { IDC_TEXT = 1315, IDC_YES = 1, IDC_NO = 2 };

  explicit CFixSectorEraseDlg(QWidget* parent = nullptr);

  CFixSectorErase& Erase() { return m_erase; }

  // CFixSectorErase::IView
  void EnableYes(bool on) override;

  void accept() override { m_erase.OnYes(); }

private:
  CFixSectorErase m_erase;
};
