#pragma once
// The fix sector erase dialog (template 286, "Fix Sector Erase"): the question "FIX SECTOR ERASE
// OK?" with Yes and No, in fixed English texts. A control table that forwards to the state
// machine (CFixSectorErase). The About box's hidden entry runs it modally without a parent.
// No (and Escape) close it, Yes starts the erase; the dialog closes with OK once the exchange
// restarts.

#include "maintenance/software/FixSectorErase.h"
#include "platform/qt/DialogTemplate.h"

#include <QDialog>

class CFixSectorEraseDlg : public QDialog, public CFixSectorErase::IView {
  Q_OBJECT
public:
  enum { IDC_TEXT = 1315, IDC_YES = 1, IDC_NO = 2 };

  explicit CFixSectorEraseDlg(QWidget* parent = nullptr);

  int DoModal();
  const zb::DialogBuilder& Controls() const { return m_controls; }
  CFixSectorErase& Erase() { return m_erase; }
  int Result() const { return m_result; }

  // CFixSectorErase::IView
  void EnableYes(bool on) override;
  void EndDialog(int result) override;

  void accept() override { m_erase.OnYes(); }
  void reject() override;

private:
  zb::DialogBuilder m_controls;
  CFixSectorErase m_erase;
  int m_result = 2; // ID_CANCEL
};
