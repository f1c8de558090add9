#pragma once
// The date and time of the exchange's clock IC as the diagnostics grid keeps it: one packed u32
// in which every month counts 31 days and the year is two digits (00 to 98 for 2000 to 2098, 99
// for 1999):
//
//   packed = ((((yy * 12 + month) * 31 + (day - 1)) * 24 + hour) * 60 + minute) * 60 + second
//
// so 0 is 1 January 2000 00:00:00 (which the clock IC dialog takes as "no time given"),
// 31 December 2098 23:59:59 is 3,181,939,199 and 1 January 1999 00:00:00 one more.

#include <cstdint>
#include <string>

struct ClockIcFields {
  int day = 1;   // 1 to 31
  int month = 0; // 0 (January) to 11
  int year = 2000;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

uint32_t PackClockIcTime(const ClockIcFields& f);
ClockIcFields UnpackClockIcTime(uint32_t packed);

// Days of month (1 to 12) of year in the Gregorian calendar; 0 outside the years 1901 to 2100 or
// the months 1 to 12.
int DaysInMonth(int year, int month);

// The day of the week of a date (month 0 to 11): 0 Sunday to 6 Saturday, 7 when there is no such
// date (31 April, day 0).
int ClockIcWeekday(int year, int month, int day);

// The fields the clock IC dialog checks, in the order it checks them.
enum ClockIcCheck {
  CLOCK_CHECK_YEAR,
  CLOCK_CHECK_DAY,
  CLOCK_CHECK_HOUR,
  CLOCK_CHECK_MINUTE,
  CLOCK_CHECK_SECOND,
  CLOCK_CHECK_COUNT
};

// Whether one field of f is within its range (the day within DaysInMonth of f's year and month);
// when it is not, its label key ("Year", "Day", "Hour", "Minutes", "Second") and range text
// ("(1999 - 2098)", "(1 - 28)"...).
bool ClockIcFieldInRange(ClockIcCheck check, const ClockIcFields& f, std::string& key,
                         std::string& range);
