// sections: "SystemClock"
// messages: 10098 10301 10302 20501 20502 20503 20504 31002
#include "maintenance/settings/SystemClock.h"

#include "link/CommLink.h"
#include "link/ConnectState.h"
#include "link/LinkTypes.h"
#include "link/PbxFrame.h"
#include "link/PbxPacket.h"
#include "maintenance/ClockIcTime.h"
#include "shell/FrameState.h"
#include "shell/LngSection.h"
#include "shell/MessageText.h"
#include "shell/UiBridge.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

// Serves as the exact data length an answer must announce and as the number of fields copied out
// of it. A sound frame must have more than these 8 bytes left, because the checksum byte follows
// them.
constexpr int kClockBytes = 8;

// The class library's prompt for a field that holds no whole number.
constexpr const char* kNotANumber = "Enter an integer.";

struct FieldRange {
  int lo, hi;
  bool checked; // the year is checked for emptiness only
};
// Indexed by CSystemClock::Field, so the rows must keep the order of that enum. The day's upper
// bound is 31 whatever the month; a date such as 31 April passes here and is refused by
// MakePbxClock at Save.
const FieldRange kRanges[CSystemClock::FIELD_COUNT] = {
    {0, 99, false}, {1, 12, true}, {1, 31, true}, {0, 23, true}, {0, 59, true}, {0, 59, true},
};

// The range message: the pieces around the bounds, each bound with one blank either side.
std::string RangeMessage(int lo, int hi) {
  return GetMessageText(20502) + " " + std::to_string(lo) + " " + GetMessageText(20503) + " " +
         std::to_string(hi) + " " + GetMessageText(20504);
}

// The whole text must be a decimal number: "07" gives 7, while "", " 7", "+7", "7x" and a number
// too large for int fail. After a failure value may still have been written ("7x" leaves 7), so
// callers must test the result first.
bool ParseWhole(const std::string& text, int& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  return first != last && ec == std::errc() && end == last;
}

// A missing section and a missing key both give an empty string, so a time line then merely lacks
// the name.
std::string SectionValue(const std::string& key) {
  const CLngSection* s = FindLngSection("SystemClock");
  return s ? s->GetValue(key, "") : std::string();
}

// Takes the 24-hour hour and the weekday counted from 1. With English names, 14, 5, 9, 6, 3, 7, 25
// gives "14:05:09  Friday, March 07, '25". A text longer than the buffer is cut at 159 characters.
std::string TimeLine(int hour, int minute, int second, int weekday, int month, int day, int year) {
  char line[160];
  std::snprintf(line, sizeof line, "%02d:%02d:%02d  %s, %s %02d, '%02d", hour, minute, second,
                CSystemClock::WeekdayName(weekday).c_str(), CSystemClock::MonthName(month).c_str(),
                day, year);
  return line;
}

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

} // namespace

// An answer that is not sound leaves clock untouched, but the cursor still moves on, so what
// follows in the buffer is read from the right place.
bool ReadClockAnswer(CPbxFrame& frame, PbxClock& clock) {
  const size_t start = frame.m_cursor;
  // The added 1 is the checksum byte: from cursor 10 with 8 data bytes the end is 19. The cap at
  // Size() covers a length byte that promises more than has arrived.
  const size_t end = std::min<size_t>(start + size_t{frame.m_dataLength} + 1, frame.Size());
  const bool sound = !frame.IsDamaged() && frame.m_status == 0 &&
                     frame.m_dataLength == kClockBytes && frame.Remaining() > kClockBytes;
  if (sound) {
    // The pointers stand in wire order, the same order in which Send puts the bytes; a change to
    // one must be made in the other.
    uint8_t* fields[kClockBytes] = {&clock.year, &clock.month,  &clock.day,    &clock.weekday,
                                    &clock.hour, &clock.minute, &clock.second, &clock.pm};
    for (uint8_t* f : fields)
      frame.GetByte(*f);
  }
  frame.m_cursor = static_cast<uint32_t>(std::max(end, std::min(start, frame.Size())));
  return sound;
}

// Examples: 12 with flag 0 gives 0, 3 with flag 1 gives 15, and 12 with flag 1 stays 12. Noon sent
// as 0 with flag 1 also gives 12, so both ways of writing noon are read alike.
int ClockHour24(int hour, int pm) {
  if (hour == 12 && pm == 0)
    return 0;
  if (hour != 12 && pm == 1)
    return hour + 12;
  return hour;
}

// clock is filled only after every check has passed, so a refused date leaves it as it was.
bool MakePbxClock(int year, int month, int day, int hour, int minute, int second, PbxClock& clock) {
  if (year < 0 || year > 99 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59)
    return false;
  // The month goes in counted from 0 and the year in full. A result above 6 is no weekday and is
  // taken as a date that does not exist.
  const int weekday = ClockIcWeekday(2000 + year, month - 1, day);
  if (weekday > 6)
    return false;
  clock.year = static_cast<uint8_t>(year);
  clock.month = static_cast<uint8_t>(month);
  clock.day = static_cast<uint8_t>(day);
  clock.weekday = static_cast<uint8_t>(weekday);
  // The dial hour written is 0 to 11, never 12: 13 becomes 1 and 12 becomes 0, both with the
  // afternoon flag set, and ClockHour24 turns them back into 13 and 12.
  clock.hour = static_cast<uint8_t>(hour >= 12 ? hour - 12 : hour);
  clock.minute = static_cast<uint8_t>(minute);
  clock.second = static_cast<uint8_t>(second);
  clock.pm = hour >= 12 ? 1 : 0;
  return true;
}

CSystemClock::CSystemClock(IView* view) : m_view(view) {}

std::string CSystemClock::WeekdayName(int weekday) {
  return SectionValue("DOW" + std::to_string(weekday));
}

std::string CSystemClock::MonthName(int month) {
  return SectionValue("Month" + std::to_string(month));
}

void CSystemClock::OnInitDialog() {
  Send(CMD_READ_CLOCK, nullptr);
}

void CSystemClock::Send(uint8_t command, const PbxClock* clock) {
  // The address is chosen anew for each request.
  m_address = RequestAddress();
  // Without a link m_awaiting keeps its value, so the dialog does not start waiting for an answer
  // to a request that was never sent.
  CCommLink* link = GetCommLink(LINK_SERIAL, 0);
  if (link == nullptr) {
    UiBridge().MessageBox(GetMessageText(31002), MsgIcon::Exclamation, MB_OK_ONLY);
    return;
  }
  CPbxPacket packet(command, m_address);
  if (clock != nullptr)
    for (uint8_t b : {clock->year, clock->month, clock->day, clock->weekday, clock->hour,
                      clock->minute, clock->second, clock->pm})
      packet.PutByte(b);
  packet.Finish();
  // Set before sending, so that an answer finds its request already noted. There is one slot only:
  // a Save while the clock is still being read replaces 3 with 2, and the late clock answer is
  // then ignored.
  m_awaiting = command;
  link->SendPacket(packet);
}

void CSystemClock::ShowClock(const PbxClock& c) {
  const int hour = ClockHour24(c.hour, c.pm);
  const std::pair<int, int> fields[] = {{DAY, c.day}, {MONTH, c.month},   {YEAR, c.year},
                                        {HOUR, hour}, {MINUTE, c.minute}, {SECOND, c.second}};
  for (auto [field, value] : fields)
    m_view->SetFieldText(field, TwoDigits(value));
  // The wire counts weekdays from 0 and the names from 1, hence the added 1: Sunday, 0, is looked
  // up as "DOW1".
  m_view->SetTimeLine(TimeLine(hour, c.minute, c.second, c.weekday + 1, c.month, c.day, c.year));
}

void CSystemClock::OnFrame(CPbxFrame& frame) {
  if (m_view && !m_view->HasWindow())
    return;
  // Tested before the comparison with m_awaiting, because an error answer carries its own command
  // and would otherwise be dropped there.
  if (frame.m_kind == KIND_ERROR && frame.m_command == ERROR_ANSWER) {
    // The frame's reader has consumed it already; its status says why.
    m_awaiting = -1;
    UiBridge().MessageBox(frame.GetErrorText(frame.m_status), MsgIcon::None, MB_OK_ONLY);
    m_view->EnableSave(false);
    return;
  }
  if (frame.m_kind == KIND_ERROR || frame.m_command != m_awaiting)
    return; // not ours, or no request of its command awaits it
  if (frame.m_command == CMD_WRITE_CLOCK) {
    CPbxListener::OnFrame(frame);
    m_awaiting = -1;
    // The dialog stays open with its fields as they are, so the user can save again.
    if (frame.m_status != 0 || frame.IsDamaged()) {
      UiBridge().MessageBox(GetMessageText(10098), MsgIcon::Exclamation, MB_OK_ONLY);
      return;
    }
    // The text was composed by OnSave, so it names the time that was sent, not what the fields
    // hold by now.
    if (UiBridge().MessageBox(m_message, MsgIcon::None, MB_OK_ONLY) == ID_OK)
      m_view->EndDialog(ID_OK);
    return;
  }
  PbxClock clock;
  // An answer that is not sound leaves m_awaiting at 3, so a later sound one is still shown.
  if (ReadClockAnswer(frame, clock)) {
    m_awaiting = -1;
    ShowClock(clock);
  }
}

bool CSystemClock::CheckField(int field) {
  const std::string text = m_view->FieldText(field);
  if (text.empty()) {
    UiBridge().MessageBox(GetMessageText(20501), MsgIcon::Exclamation, MB_OK_ONLY);
    return false;
  }
  int value = 0;
  const FieldRange& r = kRanges[field];
  // Text that is no number gets the same message as a number out of range: for the hour, "ab" and
  // "24" both show the bounds 0 and 23.
  if (r.checked && (!ParseWhole(text, value) || value < r.lo || value > r.hi)) {
    UiBridge().MessageBox(RangeMessage(r.lo, r.hi), MsgIcon::Exclamation, MB_OK_ONLY);
    return false;
  }
  return true;
}

// Stops at the first field that fails, by which time the earlier values have been overwritten.
// After CheckField has passed all fields, only the year can still fail here, since its text was
// tested only for emptiness.
bool CSystemClock::ReadFields(std::array<int, FIELD_COUNT>& values) {
  for (int f = 0; f < FIELD_COUNT; ++f)
    if (!ParseWhole(m_view->FieldText(f), values[static_cast<size_t>(f)])) {
      UiBridge().MessageBox(kNotANumber, MsgIcon::Exclamation, MB_OK_ONLY);
      return false;
    }
  return true;
}

void CSystemClock::OnKillFocus(int field, bool towardsFieldOrSave) {
  if (!towardsFieldOrSave || !CheckField(field))
    return;
  // Read into a local array, so that a failure in any of the six fields leaves m_values whole.
  std::array<int, FIELD_COUNT> values{};
  if (!ReadFields(values))
    return;
  m_values = values;
  // Only the field just left is rewritten, for example "7" as "07".
  m_view->SetFieldText(field, TwoDigits(values[static_cast<size_t>(field)]));
}

void CSystemClock::OnSave() {
  // The first failing field ends the save, so the user sees one message at a time.
  for (int f = 0; f < FIELD_COUNT; ++f)
    if (!CheckField(f))
      return;
  if (!ReadFields(m_values))
    return;
  // The names are bound by position and must follow the order of Field.
  const auto [year, month, day, hour, minute, second] = m_values;
  PbxClock clock;
  if (!MakePbxClock(year, month, day, hour, minute, second, clock)) {
    // A day the month does not have: the day's range for that month.
    UiBridge().MessageBox(RangeMessage(1, DaysInMonth(2000 + year, month)), MsgIcon::Exclamation,
                          MB_OK_ONLY);
    return;
  }
  const std::string text =
      TimeLine(hour, minute, second, clock.weekday + 1, month, day, year) + "\n";
  if (UiBridge().MessageBox(text + GetMessageText(10301), MsgIcon::None, MB_YES_NO) != ID_YES)
    return;
  // Kept in a member because it is shown only when the acknowledgement arrives, after this method
  // has returned.
  m_message = text + GetMessageText(10302);
  Send(CMD_WRITE_CLOCK, &clock);
}
