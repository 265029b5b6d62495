// Local time and the system's packed date-time.
//
// The packed form can hold 1980 to 2107 with a two-second grain; times outside
// that range are held at its ends rather than wrapped, so that a file dated
// 1970 on the host never looks newer than one of today.
#include <sys/time.h>
#include <time.h>

#include <cerrno>

#include "platform/process.h"
#include "platform/system.h"

namespace plat {

namespace {

DateTime FromTm(const tm& t) {
  DateTime d;
  d.Year = t.tm_year + 1900;
  d.Month = t.tm_mon + 1;
  d.Day = t.tm_mday;
  d.DayOfWeek = t.tm_wday;
  d.Hour = t.tm_hour;
  d.Minute = t.tm_min;
  d.Second = t.tm_sec;
  return d;
}

}  // namespace

DateTime Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  DateTime d = FromTm(local);
  d.Hundredths = static_cast<int>(now.tv_nsec / 10000000);
  return d;
}

uint32_t PackDateTime(const DateTime& t) {
  if (t.Year < 1980) return (1u << 5 | 1u) << 16;  // 1 Jan 1980, 00:00:00
  if (t.Year > 2107) return ((127u << 9 | 12u << 5 | 31u) << 16) | (23u << 11 | 59u << 5 | 29u);
  uint32_t date = static_cast<uint32_t>((t.Year - 1980) << 9 | (t.Month & 15) << 5 | (t.Day & 31));
  uint32_t time = static_cast<uint32_t>((t.Hour & 31) << 11 | (t.Minute & 63) << 5 | ((t.Second / 2) & 31));
  return date << 16 | time;
}

DateTime UnpackDateTime(uint32_t packed) {
  DateTime d;
  uint32_t date = packed >> 16, time = packed & 0xFFFF;
  d.Year = static_cast<int>(1980 + (date >> 9));
  d.Month = static_cast<int>((date >> 5) & 15);
  d.Day = static_cast<int>(date & 31);
  d.Hour = static_cast<int>(time >> 11);
  d.Minute = static_cast<int>((time >> 5) & 63);
  d.Second = static_cast<int>((time & 31) * 2);
  return d;
}

uint32_t NowPacked() { return PackDateTime(Now()); }

uint32_t PackTimeT(int64_t seconds) {
  time_t t = static_cast<time_t>(seconds);
  tm local{};
  if (localtime_r(&t, &local) == nullptr) return PackDateTime(DateTime{});
  return PackDateTime(FromTm(local));
}

int64_t UnpackToTimeT(uint32_t packed) {
  DateTime d = UnpackDateTime(packed);
  tm local{};
  local.tm_year = d.Year - 1900;
  local.tm_mon = d.Month - 1;
  local.tm_mday = d.Day;
  local.tm_hour = d.Hour;
  local.tm_min = d.Minute;
  local.tm_sec = d.Second;
  local.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&local));
}

// A termination request cuts a sleep short, so that waits end at once.
void SleepMs(unsigned milliseconds) {
  // A request that came just before the sleep ends it as well as one during.
  if (TerminationRequested()) return;
  timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR)
    if (TerminationRequested()) return;
}

}  // namespace plat
