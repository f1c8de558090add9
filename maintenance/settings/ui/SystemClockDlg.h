#pragma once
// The system clock dialog (template 146, "System Clock Set"): the exchange's date and time in
// six two-digit fields and one time line; Save writes the fields back. A control table that
// forwards to the state machine (CSystemClock, which receives the exchange's answers as a
// listener). Created on the command handler's stack without a parent window and run with
// DoModal; Cancel, Escape and the close box end it at any time.
//
// A field that loses the focus to another field or to Save is checked and rewritten with two
// digits; focus that goes anywhere else (Cancel, another window) changes nothing.

#include "maintenance/settings/SystemClock.h"
#include "platform/qt/MachineDialog.h"

#include <string>

class CSystemClockDlg : public CMachineDialog, public CSystemClock::IView {
  Q_OBJECT
public:
  enum {
    IDC_TIME_CAPTION = 1077,
    IDC_TIME_LINE = 1062,
    IDC_DATE_CAPTION = 1039,
    IDC_YY = 1040, // to 1045: yy, mm, dd, hour, min, sec
    IDC_YEAR = 1056,
    IDC_MONTH = 1057,
    IDC_DAY = 1058,
    IDC_HOUR = 1059,
    IDC_MINUTE = 1060,
    IDC_SECOND = 1061,
    IDC_SAVE = 1071,
    IDC_CANCEL = 1072,
  };

  explicit CSystemClockDlg(QWidget* parent = nullptr);
  ~CSystemClockDlg() override;

  // DoModal: ID_OK once the exchange acknowledged the written clock, else ID_CANCEL.
  // Texts, command 3, field limits and focus.
  void OnInitDialog() override;

  CSystemClock& Clock() { return m_clock; }
  // The edit of a field (CSystemClock::Field).
  static int FieldId(int field);

  // CSystemClock::IView
  std::string FieldText(int field) const override;
  void SetFieldText(int field, const std::string& text) override;
  void SetTimeLine(const std::string& text) override;
  void EnableSave(bool enable) override;

private:
  // The field's edit lost the focus to now.
  void KillFocus(int field, QWidget* now);

  CSystemClock m_clock;
  QMetaObject::Connection m_focusWatch;
};
