// Dates, day numbers and the small time formatters.
#pragma once

#include <cstdint>
#include <string>

namespace tx {

// Julian day numbers (1 January 2000 is 2451545).
int32_t DateToJulian(int year, int month, int day);
void JulianToDate(int32_t julian, int& year, int& month, int& day);
int DayOfYear(int year, int month, int day);
int DayOfWeek(int year, int month, int day);  // 0 = Sunday
bool IsLeapYear(int year);
int FileDayOfYear(uint32_t packed);
uint32_t NowPacked();

extern const char* const kDayNames[7];     // "Sun".."Sat"
extern const char* const kMonthNames[13];  // [1] "Jan" .. [12] "Dec"

// Exactly `width` digits: leading zeros added, leading digits dropped.
std::string PadNumber(long value, int width);

enum DateFormatFlags { kDateFullYear = 8, kDateMonthName = 0x10, kDateWeekday = 0x20 };
// Layout (the format without its flag bits): 0 day-month-year, 1
// year-month-day, 2 month-day-year, 3 day-month.
std::string FormatDate(int format, int year, int month, int day, int weekday);
// count 1 HH, 2 HH:MM, 3 HH:MM:SS, 4 HH:MM:SS.hh, 0 empty.
std::string FormatTime(int count, int hour, int minute, int second, int hundredths);
std::string TodayText(int format);
std::string NowText(int count);

// Seconds from a packed date-time to now, two-second grain; 0 counts as 1.
int32_t Age(uint32_t packed);
// The same against a given "now" (tests).
int32_t AgeAt(uint32_t packed, uint32_t nowPacked);
// "05 seconds", "01:15 minute", "02:10 minutes", "01:00 hour".
std::string ElapsedText(int32_t seconds);
std::string Elapsed(uint32_t packed);

}  // namespace tx
