// Dates and times as text for descriptions and log lines.
#include <string>

#include "common/dates.h"
#include "platform/system.h"

namespace tx {

// Turns date and time numbers into fixed-width text. FormatDate builds year, month and day fields
// as the format's flag bits ask, then joins them in the order its low bits select; FormatTime
// appends fields up to a count. Both pad through PadNumber, and TodayText and NowText feed them
// the current clock.
const char* const kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonthNames[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string PadNumber(long value, int width) {
  if (width <= 0) return {};
  std::string text = std::to_string(value);
  auto w = static_cast<size_t>(width);
  // Keeps the rightmost characters: 2024 at width 2 gives "24", while 7 gives "07".
  if (text.size() > w) return text.substr(text.size() - w);
  return std::string(w - text.size(), '0') + text;
}

namespace {

constexpr int kDateFlagMask = kDateFullYear | kDateMonthName | kDateWeekday;

std::string YearField(int format, int year) {
  if (format & kDateFullYear) return std::to_string(year);
  return PadNumber(year % 100, 2);
}

std::string MonthField(int format, int month) {
  // The table's empty entry 0 lets the month number index it directly; the range check prevents
  // reads outside it.
  if (format & kDateMonthName) return (month >= 1 && month <= 12) ? kMonthNames[month] : "???";
  return PadNumber(month, 2);
}

std::string DayField(int format, int day, int weekday) {
  // The weekday name replaces the day number rather than joining it.
  if (format & kDateWeekday) return (weekday >= 0 && weekday <= 6) ? kDayNames[weekday] : "???";
  return PadNumber(day, 2);
}

}  // namespace

std::string FormatDate(int format, int year, int month, int day, int weekday) {
  std::string y = YearField(format, year);
  std::string m = MonthField(format, month);
  std::string d = DayField(format, day, weekday);
  // Format 0x19 is layout 1 plus full year and month name: 5 March 2024 becomes "2024-Mar-05".
  switch (format & ~kDateFlagMask) {
    case 1:
      return y + "-" + m + "-" + d;
    case 2:
      return m + "-" + d + "-" + y;
    case 3:
      return d + "-" + m;
    default:  // 0; layouts above 3 are never asked for and read as 0
      return d + "-" + m + "-" + y;
  }
}

std::string FormatTime(int count, int hour, int minute, int second, int hundredths) {
  // Counts above 4 give the same text as 4.
  if (count <= 0) return {};
  std::string text = PadNumber(hour, 2);
  if (count >= 2) text += ":" + PadNumber(minute, 2);
  if (count >= 3) text += ":" + PadNumber(second, 2);
  if (count >= 4) text += "." + PadNumber(hundredths, 2);
  return text;
}

std::string TodayText(int format) {
  // One clock reading supplies all fields, so they cannot straddle midnight.
  plat::DateTime now = plat::Now();
  return FormatDate(format, now.Year, now.Month, now.Day, now.DayOfWeek);
}

std::string NowText(int count) {
  plat::DateTime now = plat::Now();
  return FormatTime(count, now.Hour, now.Minute, now.Second, now.Hundredths);
}

}  // namespace tx
