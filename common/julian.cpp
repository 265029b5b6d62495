// Calendar arithmetic: Julian day numbers, day of the year and of the week.
#include "common/dates.h"
#include "platform/system.h"

namespace tx {
namespace {

constexpr int32_t kJulianBase = 1721119;
constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

}  // namespace

int32_t DateToJulian(int year, int month, int day) {
  // In 64 bits so that no year an outside file can name overflows.
  int64_t m, y;
  if (month > 2) {
    m = month - 3;
    y = year;
  } else {
    m = month + 9;
    y = year - 1;
  }
  int64_t c = y / 100;
  int64_t a = y % 100;
  return static_cast<int32_t>((146097 * c) / 4 + (1461 * a) / 4 + (153 * m + 2) / 5 + day + kJulianBase);
}

void JulianToDate(int32_t julian, int& year, int& month, int& day) {
  // In 64 bits: the intermediate 4 * (J - base) leaves 32 bits for day
  // numbers far from any real date.
  int64_t j = 4 * (static_cast<int64_t>(julian) - kJulianBase) - 1;
  int64_t y = 100 * (j / 146097);
  int64_t d = (j % 146097) / 4;
  j = 4 * d + 3;
  y += j / 1461;
  d = ((j % 1461) + 4) / 4;
  int64_t m = (5 * d - 3) / 153;
  int64_t dd = ((5 * d - 3) % 153 + 5) / 5;
  if (m < 10) {
    m += 3;
  } else {
    m -= 9;
    y += 1;
  }
  year = (y < 0 || y > 3000) ? 1 : static_cast<int>(y);
  month = (m < 1 || m > 12) ? 1 : static_cast<int>(m);
  day = (dd < 1 || dd > 31) ? 1 : static_cast<int>(dd);
}

bool IsLeapYear(int year) {
  if (year % 4 == 0 && year % 100 != 0) return true;
  return year % 400 == 0 && year % 4000 != 0;
}

int DayOfYear(int year, int month, int day) {
  // A month outside 1..12 (a damaged time stamp) counts as January rather
  // than reading past the table.
  if (month < 1 || month > 12) month = 1;
  int result = kDaysBeforeMonth[month - 1] + day;
  if (month >= 3 && IsLeapYear(year)) ++result;
  return result;
}

int DayOfWeek(int year, int month, int day) {
  int32_t r = (DateToJulian(year, month, day) + 1) % 7;
  return static_cast<int>(r < 0 ? r + 7 : r);
}

int FileDayOfYear(uint32_t packed) {
  int year = static_cast<int>(packed >> 25) + 1980;
  int month = static_cast<int>((packed >> 21) & 0x0F);
  int day = static_cast<int>((packed >> 16) & 0x1F);
  return DayOfYear(year, month, day);
}

uint32_t NowPacked() { return plat::NowPacked(); }

}  // namespace tx
