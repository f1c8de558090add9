#pragma once
// The clock IC time setting dialog (template 151): day, month, year, hour, minute and second of
// the exchange's clock IC, with the weekday shown as the date changes. It talks to nobody: it is
// given a packed time (0: none, the PC's local time is shown), checks the fields on OK and hands
// back the packed time and the fields (the diagnostics grid forms its command parameter from
// them).

#include "maintenance/ClockIcTime.h"
#include "platform/qt/MachineDialog.h"

#include <cstdint>
#include <string>

class QComboBox;

class CClockIcDlg : public CMachineDialog {
  Q_OBJECT
public:
  enum {
    IDC_DAY = 1026,
    IDC_MONTH = 1027,
    IDC_YEAR = 1028,
    IDC_WEEKDAY = 1029,
    IDC_HOUR = 1030,
    IDC_MINUTE = 1031,
    IDC_SECOND = 1032,
    IDC_LABEL_DAY = 1290, // to 1296: Day, Month, Year, Week, Hour, Minutes, Second
  };
  static constexpr int kNoWeekday = 7;

  explicit CClockIcDlg(uint32_t packed, QWidget* parent = nullptr);

  // DoModal gives ID_OK (OK or Enter, the fields accepted) or ID_CANCEL (Cancel, Escape, the
  // close box). OnInitDialog: texts, the month list and the fields into the controls.
  void OnInitDialog() override;

  void OnDayChange();
  void OnMonthChange();
  void OnYearChange();
  uint32_t GetPackedTime() const;
  void SetPackedTime(uint32_t packed);
  void UpdateWeekday();
  // Reads the fields back from the controls and checks them; on a fault shows it, puts the focus
  // on the field and returns false.
  bool DoDataExchange();

  // OK: ends with OK only when DoDataExchange accepts the fields.
  void accept() override;

  const ClockIcFields& Fields() const { return m_fields; }
  int Weekday() const { return m_weekday; }
  const std::string& WeekdayText() const { return m_weekText; }

private:
  void ShowWeekday();
  bool ReadNumber(int id, int& value);

  QComboBox* m_monthCombo = nullptr;
  ClockIcFields m_fields;
  std::string m_weekText;
  int m_weekday = kNoWeekday;
  std::string m_weekNames[8];
  bool m_filling = false;
};
