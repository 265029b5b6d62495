// Ages of packed time stamps and the elapsed-time text.
#include <string>

#include "common/dates.h"

namespace tx {
namespace {

int32_t SecondsOfDay(uint32_t packed) {
  int32_t hour = static_cast<int32_t>((packed >> 11) & 0x1F);
  int32_t minute = static_cast<int32_t>((packed >> 5) & 0x3F);
  int32_t twoSeconds = static_cast<int32_t>(packed & 0x1F);
  return hour * 3600 + minute * 60 + twoSeconds * 2;
}

int32_t DayNumberOf(uint32_t packed) {
  int year = static_cast<int>(packed >> 25) + 1980;
  int month = static_cast<int>((packed >> 21) & 0x0F);
  int day = static_cast<int>((packed >> 16) & 0x1F);
  return DateToJulian(year, month, day);
}

}  // namespace

int32_t AgeAt(uint32_t packed, uint32_t nowPacked) {
  int64_t age = static_cast<int64_t>(SecondsOfDay(nowPacked)) - SecondsOfDay(packed) +
                86400LL * (DayNumberOf(nowPacked) - DayNumberOf(packed));
  // A stamp of the current two seconds is one second old; one from the
  // future (the clock was set back) is no older than that.
  if (age < 1) return 1;
  if (age > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(age);
}

int32_t Age(uint32_t packed) { return AgeAt(packed, NowPacked()); }

std::string ElapsedText(int32_t seconds) {
  int32_t n = seconds < 0 ? 0 : seconds;
  std::string s = PadNumber(n % 60, 2);
  std::string m = PadNumber((n / 60) % 60, 2);
  std::string h = PadNumber((n / 3600) % 60, 2);
  std::string lead, text;
  if (n < 60) {
    lead = s;
    text = s + " second";
  } else if (n < 3600) {
    lead = m;
    text = m + ":" + s + " minute";
  } else {
    lead = h;
    text = h + ":" + m + " hour";
  }
  if (lead != "00" && lead != "01") text += "s";
  return text;
}

std::string Elapsed(uint32_t packed) { return ElapsedText(Age(packed)); }

}  // namespace tx
