#pragma once
// The system clock dialog's state machine (CSystemClockDlg forwards here): on opening it asks the
// exchange for its clock (command 3) and shows the answer in six two-digit fields (year, month,
// day, hour, minute, second) and a time line; Save checks the fields, asks, and writes the date
// and time with the weekday (command 2); the acknowledgement ends the dialog with OK.
//
// The clock on the wire (the answer to 3 and the parameters of 2), eight unsigned bytes:
//   year - 2000 (0..99), month (1..12), day (1..31), weekday (0 Sunday .. 6 Saturday),
//   hour on a 12-hour dial (0..11; 12 is read as well), minute, second, afternoon flag (0/1).
//
// Neither request has a time-out: the dialog waits until the answer comes or the user cancels.
// An answer is taken only while its own request awaits one; an answer to 3 is shown only with
// exactly 8 data bytes, status 0 and an undamaged frame. An error answer (and a lost line) is
// shown and disables Save for the rest of the dialog; a write acknowledged with a non-zero status
// shows 10098 and leaves Save enabled. A date that does not exist is refused at Save with the
// day's range message for its month, and nothing is sent.

#include "link/PbxListener.h"
#include "platform/core/MachineView.h"

#include <array>
#include <cstdint>
#include <string>

class CPbxFrame;

// The clock as the wire carries it.
struct PbxClock {
  uint8_t year = 0; // minus 2000
  uint8_t month = 1;
  uint8_t day = 1;
  uint8_t weekday = 0;
  uint8_t hour = 0; // 12-hour dial
  uint8_t minute = 0;
  uint8_t second = 0;
  uint8_t pm = 0;
};

// Reads the answer to command 3 at the frame's cursor (its header parsed): true with the clock
// only for an undamaged answer of status 0 that carries exactly 8 data bytes. The frame's data
// and checksum are consumed in every case, and nothing past the frame's end is read.
bool ReadClockAnswer(CPbxFrame& frame, PbxClock& clock);
// The hour of the 24-hour day of a 12-hour dial hour: 12 before noon is 0, any other hour after
// noon is hour + 12, everything else stays.
int ClockHour24(int hour, int pm);
// The wire clock of a date and time (year 0..99 within the century, hour 0..23); false when the
// date does not exist.
bool MakePbxClock(int year, int month, int day, int hour, int minute, int second, PbxClock& clock);

class CSystemClock : public CPbxListener {
public:
  // The six fields, in the order they are checked.
  enum Field { YEAR, MONTH, DAY, HOUR, MINUTE, SECOND, FIELD_COUNT };

  class IView : public virtual IMachineView {
  public:
    virtual std::string FieldText(int field) const = 0;
    virtual void SetFieldText(int field, const std::string& text) = 0;
    virtual void SetTimeLine(const std::string& text) = 0;
    virtual void EnableSave(bool enable) = 0;
  };

  explicit CSystemClock(IView* view);

  // The address byte from the connection kind, then command 3.
  void OnInitDialog();
  // The checks, the question and command 2.
  void OnSave();
  // The field lost the focus to towards: another field or Save (true) re-checks and reformats
  // it; anywhere else (false) changes nothing.
  void OnKillFocus(int field, bool towardsFieldOrSave);
  // One field's check: shows its message and returns false when it fails.
  bool CheckField(int field);
  bool CheckYear() { return CheckField(YEAR); }
  bool CheckMonth() { return CheckField(MONTH); }
  bool CheckDay() { return CheckField(DAY); }
  bool CheckHour() { return CheckField(HOUR); }
  bool CheckMinute() { return CheckField(MINUTE); }
  bool CheckSecond() { return CheckField(SECOND); }

  // CPbxListener
  void OnFrame(CPbxFrame& frame) override;

  // The request whose answer is awaited: 3, 2, or -1 for none.
  int Awaiting() const { return m_awaiting; }
  uint8_t Address() const { return m_address; }
  const std::string& DoneMessage() const { return m_message; }

  // The names of the language section "SystemClock" (empty when missing): weekday 1 Sunday to
  // 7 Saturday, month 1 to 12.
  static std::string WeekdayName(int weekday);
  static std::string MonthName(int month);

private:
  // Reads the six fields as whole numbers (the standard prompt for one that is not).
  bool ReadFields(std::array<int, FIELD_COUNT>& values);
  void Send(uint8_t command, const PbxClock* clock);
  void ShowClock(const PbxClock& clock);

  IView* m_view;
  std::string m_message;
  std::array<int, FIELD_COUNT> m_values{};
  uint8_t m_address = 0;
  int m_awaiting = -1;
};
