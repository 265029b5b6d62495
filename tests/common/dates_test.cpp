/*
 * Checks the calendar arithmetic and the text layouts built on it: day numbers and back, leap
 * years, day of the year and week, packed file stamps, and date and time formatting. Day numbers
 * count single days, so differences between them are spans in days. The functions keep no state
 * between calls, and the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "common/dates.h"

namespace {

TEST(Julian, KnownDays) {
  EXPECT_EQ(tx::DateToJulian(2000, 1, 1), 2451545);
  EXPECT_EQ(tx::DateToJulian(2014, 5, 2) - tx::DateToJulian(2014, 4, 25), 7);
  EXPECT_EQ(tx::DateToJulian(1996, 3, 1) - 1, tx::DateToJulian(1996, 2, 29));
  EXPECT_EQ(tx::DateToJulian(1995, 3, 1) - 1, tx::DateToJulian(1995, 2, 28));
}

TEST(Julian, RoundTripsOverFourCenturies) {
  int32_t first = tx::DateToJulian(1800, 1, 1);
  int32_t last = tx::DateToJulian(2200, 12, 31);
  int y = 0, m = 0, d = 0;
  // The day before the first one checked, so the next-day test holds from the first pass on.
  int prevY = 1799, prevM = 12, prevD = 31;
  for (int32_t j = first; j <= last; ++j) {
    tx::JulianToDate(j, y, m, d);
    ASSERT_EQ(tx::DateToJulian(y, m, d), j) << y << "-" << m << "-" << d;
    // Each next day is the calendar's next day.
    bool nextDay = (y == prevY && m == prevM && d == prevD + 1) || (y == prevY && m == prevM + 1 && d == 1) ||
                   (y == prevY + 1 && m == 1 && d == 1 && prevM == 12);
    ASSERT_TRUE(nextDay) << y << "-" << m << "-" << d;
    prevY = y, prevM = m, prevD = d;
  }
}

TEST(Julian, ToDateOfTheMillennium) {
  int y = 0, m = 0, d = 0;
  tx::JulianToDate(2451545, y, m, d);
  EXPECT_EQ(y, 2000);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(d, 1);
  tx::JulianToDate(tx::DateToJulian(1996, 3, 1) - 1, y, m, d);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(d, 29);
}

TEST(Julian, YearsOutsideTheRangeBecomeOne) {
  int y = 0, m = 0, d = 0;
  tx::JulianToDate(tx::DateToJulian(3001, 6, 15), y, m, d);
  // A year out of range is replaced by 1, but month and day stay as computed, so the result must
  // not be converted back.
  EXPECT_EQ(y, 1);
  EXPECT_EQ(m, 6);
  EXPECT_EQ(d, 15);
  tx::JulianToDate(0, y, m, d);  // far before year 0
  EXPECT_EQ(y, 1);
  tx::JulianToDate(INT32_MAX, y, m, d);  // no overflow on the way
  EXPECT_EQ(y, 1);
}

struct LeapCase {
  int year;
  bool leap;
};

class LeapYears : public ::testing::TestWithParam<LeapCase> {};
TEST_P(LeapYears, Rule) { EXPECT_EQ(tx::IsLeapYear(GetParam().year), GetParam().leap); }
// Beyond the usual 4, 100 and 400 rules, multiples of 4000 are not leap years here. The year is
// taken as given: 96 is leap because 4 divides it.
INSTANTIATE_TEST_SUITE_P(Years, LeapYears,
                         ::testing::Values(LeapCase{1996, true}, LeapCase{1995, false}, LeapCase{1900, false},
                                           LeapCase{2000, true}, LeapCase{2100, false}, LeapCase{2400, true},
                                           LeapCase{4000, false}, LeapCase{8000, false}, LeapCase{96, true}));

TEST(DayOfYear, MarchAfterALeapFebruary) {
  // 31 + 29 + 1; in 1995 February has 28 days, which gives 60.
  EXPECT_EQ(tx::DayOfYear(1996, 3, 1), 61);
  EXPECT_EQ(tx::DayOfYear(1995, 3, 1), 60);
  EXPECT_EQ(tx::DayOfYear(1996, 2, 29), 60);
  EXPECT_EQ(tx::DayOfYear(1996, 12, 31), 366);
  EXPECT_EQ(tx::DayOfYear(2014, 5, 2), 122);
  EXPECT_EQ(tx::DayOfYear(1996, 1, 1), 1);
}

// A month outside 1 to 12 adds no days, so the day itself is returned.
TEST(DayOfYear, DamagedMonthDoesNotReadPastTheTable) {
  EXPECT_EQ(tx::DayOfYear(1996, 0, 5), 5);
  EXPECT_EQ(tx::DayOfYear(1996, 15, 5), 5);
}

TEST(DayOfWeek, KnownDays) {
  EXPECT_EQ(tx::DayOfWeek(1996, 1, 5), 5);  // Friday
  EXPECT_EQ(tx::DayOfWeek(2014, 5, 2), 5);
  EXPECT_EQ(tx::DayOfWeek(2000, 1, 1), 6);  // Saturday
  EXPECT_EQ(tx::DayOfWeek(2024, 1, 7), 0);  // Sunday
}

TEST(FileDayOfYear, FromPackedStamp) {
  // 2 May 2014, 12:34:56.
  uint32_t packed = (static_cast<uint32_t>((2014 - 1980) << 9 | 5 << 5 | 2) << 16) | (12 << 11 | 34 << 5 | 28);
  // The stamp holds seconds halved (28 for 56) and years from 1980. The time half does not affect
  // the result: 31 + 28 + 31 + 30 + 2 = 122.
  EXPECT_EQ(tx::FileDayOfYear(packed), 122);
}

TEST(PadNumber, CutsOrFills) {
  // Digits are cut from the left, which turns a year into its two-digit form.
  EXPECT_EQ(tx::PadNumber(1996, 2), "96");
  EXPECT_EQ(tx::PadNumber(5, 3), "005");
  EXPECT_EQ(tx::PadNumber(123, 3), "123");
  EXPECT_EQ(tx::PadNumber(0, 2), "00");
  EXPECT_EQ(tx::PadNumber(42, 0), "");
}

struct DateCase {
  int format;
  const char* text;
};

class DateFormats : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateFormats, TwentySixthOfJanuary1996) {
  EXPECT_EQ(tx::FormatDate(GetParam().format, 1996, 1, 26, 5), GetParam().text);
}

// The low values 0 to 3 pick the order, 3 leaving out the year. Then 8 adds the century, 0x10
// writes the month as a name, and 0x20 puts the weekday where the day would be.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DateFormats,
    ::testing::Values(DateCase{0, "26-01-96"}, DateCase{1, "96-01-26"}, DateCase{2, "01-26-96"},
                      DateCase{3, "26-01"}, DateCase{0x10, "26-Jan-96"}, DateCase{8, "26-01-1996"},
                      DateCase{1 | 8, "1996-01-26"}, DateCase{0x20, "Fri-01-96"},
                      DateCase{2 | 0x10 | 8, "Jan-26-1996"}, DateCase{3 | 0x10, "26-Jan"}));

TEST(FormatDate, YearTwoThousandHasTwoDigits) { EXPECT_EQ(tx::FormatDate(0, 2000, 12, 3, 0), "03-12-00"); }

// The first argument is the number of fields shown, counted from the hours.
TEST(FormatTime, ByCount) {
  EXPECT_EQ(tx::FormatTime(4, 9, 5, 7, 3), "09:05:07.03");
  EXPECT_EQ(tx::FormatTime(3, 9, 5, 7, 3), "09:05:07");
  EXPECT_EQ(tx::FormatTime(2, 23, 59, 7, 3), "23:59");
  EXPECT_EQ(tx::FormatTime(1, 0, 5, 7, 3), "00");
  EXPECT_EQ(tx::FormatTime(0, 9, 5, 7, 3), "");
}

// Months are indexed from 1 and weekdays from 0 for Sunday, matching the results of the date
// functions.
TEST(Names, Tables) {
  EXPECT_STREQ(tx::kDayNames[0], "Sun");
  EXPECT_STREQ(tx::kDayNames[5], "Fri");
  EXPECT_STREQ(tx::kMonthNames[1], "Jan");
  EXPECT_STREQ(tx::kMonthNames[12], "Dec");
}

}  // namespace
