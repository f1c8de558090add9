// The clock IC's packed time, the days of a month, the weekday and the range checks of the clock
// IC dialog, as tables checked against worked figures.
#include "maintenance/ClockIcTime.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// The packed value is a count of seconds from 1 January 2000, on a calendar whose months all have
// 31 days.
struct PackCase {
  const char* name;
  ClockIcFields fields;
  uint32_t packed;
};

void PrintTo(const PackCase& c, std::ostream* os) {
  *os << c.name;
}

// The month counts from 0. A month is 31 * 86400 = 2678400 seconds and a year 12 times that,
// 32140800. The year 1999 takes place 99, after 2098: 99 * 32140800 = 3181939200. This is beyond a
// signed 32-bit number, so the value has to stay unsigned.
const PackCase kPackCases[] = {
    {"1 January 2000 00:00:00 is 0", {1, 0, 2000, 0, 0, 0}, 0u},
    {"one second later", {1, 0, 2000, 0, 0, 1}, 1u},
    {"2 January 2000 is one day", {2, 0, 2000, 0, 0, 0}, 86400u},
    {"every month counts 31 days", {1, 1, 2000, 0, 0, 0}, 2678400u},
    {"1 January 2001 is 12 months of 31 days", {1, 0, 2001, 0, 0, 0}, 32140800u},
    {"31 December 2098 23:59:59", {31, 11, 2098, 23, 59, 59}, 3181939199u},
    {"1 January 1999 follows 2098", {1, 0, 1999, 0, 0, 0}, 3181939200u},
    {"29 February 2024 12:34:56",
     {29, 1, 2024, 12, 34, 56},
     24u * 32140800u + 2678400u + 28u * 86400u + 12u * 3600u + 34u * 60u + 56u},
};

class ClockIcPackTest : public ::testing::TestWithParam<PackCase> {};

// Unpacking must give back the very fields that were packed, so 1999 has to return as 1999 and not
// as 2099.
TEST_P(ClockIcPackTest, PacksAndUnpacks) {
  const PackCase& c = GetParam();
  EXPECT_EQ(c.packed, PackClockIcTime(c.fields));
  const ClockIcFields f = UnpackClockIcTime(c.packed);
  EXPECT_EQ(c.fields.day, f.day);
  EXPECT_EQ(c.fields.month, f.month);
  EXPECT_EQ(c.fields.year, f.year);
  EXPECT_EQ(c.fields.hour, f.hour);
  EXPECT_EQ(c.fields.minute, f.minute);
  EXPECT_EQ(c.fields.second, f.second);
}

INSTANTIATE_TEST_SUITE_P(Table, ClockIcPackTest, ::testing::ValuesIn(kPackCases),
                         zbtest::CaseName());

TEST(ClockIcTimeTest, DaysInMonth) {
  struct Case {
    int year, month, days;
  };
  // The month counts from 1 here, unlike in ClockIcFields. Years 1901 to 2100 are accepted and
  // those next to them give 0, as do months 0 and 13. The year 2100 is no leap year though it
  // divides by 4, while 2000 is one.
  const Case cases[] = {
      {2000, 2, 29}, {1900, 2, 0},  {2100, 2, 28}, {2024, 13, 0}, {2024, 0, 0},   {1901, 1, 31},
      {2101, 1, 0},  {2097, 2, 28}, {2096, 2, 29}, {2023, 4, 30}, {2023, 12, 31},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.days, DaysInMonth(c.year, c.month)) << c.year << "/" << c.month;
}

TEST(ClockIcTimeTest, WeekdaysAndDatesThatDoNotExist) {
  struct Case {
    int year, month, day, weekday;
  };
  // The month counts from 0 again, so 3 is April and 12 is out of range. Days run up to 6 for
  // Saturday, and 7 stands for a date that does not exist, such as 29 February 2097.
  const Case cases[] = {
      {2000, 0, 1, 6},                                        // a Saturday
      {2024, 1, 29, 4},                                       // a Thursday
      {1999, 11, 31, 5}, {2098, 11, 31, 3}, {2023, 3, 31, 7}, // 31 April
      {2097, 1, 29, 7},  {2000, 0, 0, 7},   {2000, 12, 1, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.weekday, ClockIcWeekday(c.year, c.month, c.day))
        << c.year << "/" << c.month + 1 << "/" << c.day;
}

TEST(ClockIcTimeTest, RangesInTheOrderOfTheChecks) {
  struct Case {
    ClockIcCheck check;
    ClockIcFields fields;
    const char* key; // nullptr: in range
    const char* range;
  };
  // The upper limit of the day follows the month and year: February 2097 allows 28, April 30. The
  // text names that limit also when the day is too low, as with day 0.
  const Case cases[] = {
      {CLOCK_CHECK_YEAR, {1, 0, 2099, 0, 0, 0}, "Year", "(1999 - 2098)"},
      {CLOCK_CHECK_YEAR, {1, 0, 1998, 0, 0, 0}, "Year", "(1999 - 2098)"},
      {CLOCK_CHECK_YEAR, {1, 0, 1999, 0, 0, 0}, nullptr, nullptr},
      {CLOCK_CHECK_DAY, {29, 1, 2097, 0, 0, 0}, "Day", "(1 - 28)"},
      {CLOCK_CHECK_DAY, {29, 1, 2096, 0, 0, 0}, nullptr, nullptr},
      {CLOCK_CHECK_DAY, {29, 1, 2000, 0, 0, 0}, nullptr, nullptr},
      {CLOCK_CHECK_DAY, {31, 3, 2000, 0, 0, 0}, "Day", "(1 - 30)"},
      {CLOCK_CHECK_DAY, {0, 3, 2000, 0, 0, 0}, "Day", "(1 - 30)"},
      {CLOCK_CHECK_HOUR, {1, 0, 2000, 24, 0, 0}, "Hour", "(0 - 23)"},
      {CLOCK_CHECK_MINUTE, {1, 0, 2000, 0, -1, 0}, "Minutes", "(0 - 59)"},
      {CLOCK_CHECK_SECOND, {1, 0, 2000, 0, 0, 60}, "Second", "(0 - 59)"},
      {CLOCK_CHECK_SECOND, {1, 0, 2000, 0, 0, 59}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // Both texts start with a marker, so that a field in range is also shown to leave them
    // untouched.
    std::string key = "none";
    std::string range = "none";
    EXPECT_EQ(c.key == nullptr, ClockIcFieldInRange(c.check, c.fields, key, range));
    EXPECT_EQ(c.key ? c.key : "none", key);
    EXPECT_EQ(c.range ? c.range : "none", range);
  }
}

} // namespace
