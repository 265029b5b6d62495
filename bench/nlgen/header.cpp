// What the first line of a list states, read as a nodelist processor reads it,
// and the CRC the rest of the file has. Kept apart from the project's own
// header code, so that each checks the other.
#include <cctype>

#include "bench/nlgen/list_io.h"
#include "bench/nlgen/nlgen.h"

namespace nlgen {
namespace {

constexpr const char* kDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
constexpr const char* kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                   "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// May return t.size(); callers test the index before they read a character.
size_t SkipSpaces(const std::string& t, size_t i) {
  while (i < t.size() && t[i] == ' ') ++i;
  return i;
}

// A decimal number of at most 16 bits at i; npos when there is none.
size_t Number(const std::string& t, size_t i, int& value) {
  // Stops as soon as the value passes 65535, so a long row of digits cannot overflow v. On failure
  // value is left as it was.
  size_t j = i;
  long v = 0;
  while (j < t.size() && t[j] >= '0' && t[j] <= '9' && v <= 65535) v = v * 10 + (t[j++] - '0');
  if (j == i || v > 65535) return std::string::npos;
  value = static_cast<int>(v);
  return j;
}

// Expects upper-case text and reads "FRIDAY, MAY 3, 1996", with both commas optional. The fields
// of h are set only once the whole date has been read, so a partial match leaves HasDate alone.
void ParseDate(const std::string& t, HeaderInfo& h) {
  size_t at = std::string::npos;
  // The weekday only marks where the date starts; it is not compared with the date that follows.
  for (const char* day : kDays) {
    at = t.find(day);
    if (at != std::string::npos) {
      at += std::char_traits<char>::length(day);
      break;
    }
  }
  if (at == std::string::npos) return;
  at = SkipSpaces(t, at);
  if (at < t.size() && t[at] == ',') at = SkipSpaces(t, at + 1);
  int month = 0;
  for (int m = 0; m < 12 && month == 0; ++m)
    if (t.compare(at, std::char_traits<char>::length(kMonths[m]), kMonths[m]) == 0) {
      month = m + 1;
      at += std::char_traits<char>::length(kMonths[m]);
    }
  if (month == 0) return;
  int day = 0, year = 0;
  at = Number(t, SkipSpaces(t, at), day);
  if (at == std::string::npos) return;
  if (at < t.size() && t[at] == ',') ++at;
  at = Number(t, SkipSpaces(t, at), year);
  // The year has to end at a blank or at the end of the text, so "1996X" is no date.
  if (at == std::string::npos || (at < t.size() && t[at] != ' ')) return;
  h.HasDate = true;
  h.DateStated = Date{year, month, day};
  h.DateKey = JulianDay(h.DateStated);
}

// Leaves h unchanged when the label is absent, no number follows it, or the number is above 366.
void ParseDayNumber(const std::string& t, HeaderInfo& h) {
  size_t at = t.find("DAY NUMBER");
  if (at != std::string::npos)
    at += 10;
  else if ((at = t.find("DAYNUMBER")) != std::string::npos)
    at += 9;
  else
    return;
  int n = 0;
  at = Number(t, SkipSpaces(t, at), n);
  if (at == std::string::npos || n > 366 || (at < t.size() && t[at] != ' ')) return;
  h.HasDayNumber = true;
  h.DayNumber = n;
}

// Fills everything that follows from h.Text, which must be set first. The upper-cased copy is for
// searching only; HeaderCrc is taken over the text as it stands in the file.
void ParseText(HeaderInfo& h) {
  std::string t = h.Text;
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  h.HeaderCrc = Crc16(0, h.Text.data(), h.Text.size());
  // Tested on the upper-cased copy, so ";a" and ";s" count as well. For other text only HeaderCrc
  // and IsHeader are set.
  h.IsHeader = t.rfind(";A", 0) == 0 || t.rfind(";S", 0) == 0;
  if (!h.IsHeader) return;
  for (char& c : t)
    if (c == '(' || c == ')') c = ' ';
  if (t.size() > 8) {
    int crc = 0;
    size_t start = t.size() - 5;
    // Number must end exactly at the end of the text, so the last five characters all have to be
    // digits: ": 01234" states 1234, while ": 1234" and ": 70000" state no CRC.
    if (Number(t, start, crc) == t.size()) {
      h.HasCrc = true;
      h.StatedCrc = static_cast<uint16_t>(crc);
      // The CRC, its colon and the blanks around them are cut off, so the day number and the date
      // are searched only in what is left before them.
      t.resize(start);
      while (!t.empty() && t.back() == ' ') t.pop_back();
      if (!t.empty() && t.back() == ':') t.pop_back();
      while (!t.empty() && t.back() == ' ') t.pop_back();
    }
  }
  t += ' ';
  ParseDayNumber(t, h);
  ParseDate(t, h);
}

}  // namespace

// Takes a whole list or just its header line. The CRC starts after the first LF; without one the
// body is empty and the CRC is 0.
HeaderInfo HeaderOf(std::string_view data) {
  while (!data.empty() && data.back() == kEof) data.remove_suffix(1);
  HeaderInfo h;
  size_t lf = data.find('\n');
  std::string_view first = lf == std::string_view::npos ? data : data.substr(0, lf + 1);
  h.Text = std::string(Chomp(first));
  std::string_view body = data.substr(first.size());
  ParseText(h);
  h.RunningCrc = Crc16(0, body.data(), body.size());
  return h;
}

// Does the work of HeaderOf line by line, without holding the file in memory. The reader has
// already dropped the end-of-file characters.
HeaderInfo ReadHeaderInfo(const std::string& path) {
  LineReader in(path);
  std::string_view line;
  HeaderInfo h;
  if (!in.Next(line)) {
    ParseText(h);
    return h;
  }
  // Copied at once, because the next call of Next makes the view invalid.
  h.Text = std::string(Chomp(line));
  ParseText(h);
  uint16_t crc = 0;
  while (in.Next(line)) crc = Crc16(crc, line.data(), line.size());
  h.RunningCrc = crc;
  return h;
}

}  // namespace nlgen
