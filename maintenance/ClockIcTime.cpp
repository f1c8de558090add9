/*
 * Converts the clock's fields to and from one packed number and checks them against the calendar.
 * Packing and unpacking do plain mixed-radix arithmetic and check nothing, so a caller
 * range-checks fields beforehand; the day check takes its upper limit from the month length
 * computed here.
 */
#include "maintenance/ClockIcTime.h"

#include <chrono>

uint32_t PackClockIcTime(const ClockIcFields& f) {
  const uint32_t yy = static_cast<uint32_t>(f.year <= 1999 ? f.year - 1900 : f.year - 2000);
  uint32_t v = yy * 12u + static_cast<uint32_t>(f.month);
  v = v * 31u + static_cast<uint32_t>(f.day - 1);
  v = v * 24u + static_cast<uint32_t>(f.hour);
  v = v * 60u + static_cast<uint32_t>(f.minute);
  return v * 60u + static_cast<uint32_t>(f.second);
}

ClockIcFields UnpackClockIcTime(uint32_t packed) {
  ClockIcFields f;
  f.second = static_cast<int>(packed % 60u);
  f.minute = static_cast<int>(packed / 60u % 60u);
  f.hour = static_cast<int>(packed / 3600u % 24u);
  f.day = static_cast<int>(packed / 86400u % 31u) + 1;
  f.month = static_cast<int>(packed / 2678400u % 12u);
  // 32140800 is 12 * 31 * 86400, the seconds in a year of 31-day months; yy 99 is the one value
  // that maps back to the 1900s.
  const uint32_t yy = packed / 32140800u;
  f.year = yy == 99 ? 1999 : 2000 + static_cast<int>(yy);
  return f;
}

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1901 || year > 2100 || month < 1 || month > 12)
    return 0;
  // 2100 is the only year divisible by 4 in the accepted span that is not a leap year; 2000 is
  // one.
  if (month == 2 && year % 4 == 0 && year != 2100)
    return 29;
  return kDays[month - 1];
}

int ClockIcWeekday(int year, int month, int day) {
  using namespace std::chrono;
  // Checked before the casts below, which would turn negative values into large unsigned ones.
  if (month < 0 || month > 11 || day < 1 || day > 31)
    return 7;
  const year_month_day date{std::chrono::year{year},
                            std::chrono::month{static_cast<unsigned>(month + 1)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok())
    return 7;
  return static_cast<int>(weekday{sys_days{date}}.c_encoding());
}

bool ClockIcFieldInRange(ClockIcCheck check, const ClockIcFields& f, std::string& key,
                         std::string& range) {
  struct Limit {
    const char* key;
    int lo, hi, value;
  };
  // Indexed by check, so the rows must stay in ClockIcCheck order. For February 2023 the day row
  // is 1 to 28, and day 29 gives "(1 - 28)".
  const Limit limits[CLOCK_CHECK_COUNT] = {
      {"Year", 1999, 2098, f.year}, {"Day", 1, DaysInMonth(f.year, f.month + 1), f.day},
      {"Hour", 0, 23, f.hour},      {"Minutes", 0, 59, f.minute},
      {"Second", 0, 59, f.second},
  };
  const Limit& l = limits[check];
  if (l.value >= l.lo && l.value <= l.hi)
    return true;
  key = l.key;
  range = "(" + std::to_string(l.lo) + " - " + std::to_string(l.hi) + ")";
  return false;
}
