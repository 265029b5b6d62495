// Calendar arithmetic for list dates and the header line that names them.
#include <cstdio>

#include "bench/nlgen/nlgen.h"

namespace nlgen {
namespace {

// Indexed by the result of Weekday, where 0 is Sunday.
constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 (civil calendar, any year).
int64_t DaysFromCivil(int y, int m, int d) {
  // January and February count as the end of the year before. A year then starts in March and a
  // leap day is its last day, which keeps the month formula free of leap cases.
  y -= m <= 2;
  // Division truncates towards zero, so negative years are shifted first to round down; yoe then
  // stays within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the year counted from 1 March as 0. For 1 April the month term is 1, and (153 + 2) / 5
  // gives 31, the length of March.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, through the same 400-year eras and March-based years.
Date CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. On the last day of an era, doe 146096 becomes
  // 146096 - 100 + 4 - 1 = 145999, which gives year 399 and not 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  Date d;
  d.Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  d.Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  d.Year = static_cast<int>(yoe + era * 400 + (d.Month <= 2));
  return d;
}

}  // namespace

// Accepts exactly YYYY-MM-DD and leaves date untouched on failure. 2023-02-29 is refused,
// 2024-02-29 is taken.
bool ParseDate(std::string_view text, Date& date) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  auto number = [&](size_t at, size_t n, int& out) {
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  Date d;
  if (!number(0, 4, d.Year) || !number(5, 2, d.Month) || !number(8, 2, d.Day)) return false;
  // The month range is tested before DaysInMonth is called, which would otherwise read outside its
  // table.
  if (d.Year < 1 || d.Month < 1 || d.Month > 12 || d.Day < 1 || d.Day > DaysInMonth(d.Year, d.Month)) return false;
  date = d;
  return true;
}

std::string DateText(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
  return text;
}

// Counts from 1: 2024-03-01 is 31 + 29 + 1 = 61.
int DayOfYear(const Date& date) {
  return static_cast<int>(DaysFromCivil(date.Year, date.Month, date.Day) - DaysFromCivil(date.Year, 1, 1)) + 1;
}

int Weekday(const Date& date) {
  int64_t days = DaysFromCivil(date.Year, date.Month, date.Day);  // 1970-01-01 was a Thursday
  // The remainder is negative for some dates before 1970, hence the second step: day -5 gives -1,
  // then 6, a Saturday.
  return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

Date AddDays(const Date& date, int days) { return CivilFromDays(DaysFromCivil(date.Year, date.Month, date.Day) + days); }

// 2440588 is the Julian day number of 1970-01-01.
int32_t JulianDay(const Date& date) {
  return static_cast<int32_t>(DaysFromCivil(date.Year, date.Month, date.Day) + 2440588);
}

std::string HeaderText(std::string_view netName, std::string_view what, const Date& date, uint16_t crc) {
  // With a four-digit year the longest tail has 60 characters. The names of the net and the list
  // are joined outside this buffer, so their length is not limited by it.
  char tail[96];
  std::snprintf(tail, sizeof tail, " for %s, %s %d, %d -- Day number %03d : %05u", kWeekdays[Weekday(date)],
                kMonths[date.Month - 1], date.Day, date.Year, DayOfYear(date), static_cast<unsigned>(crc));
  return ";A " + std::string(netName) + " " + std::string(what) + tail;
}

}  // namespace nlgen
