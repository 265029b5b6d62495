// The description text of a file from its definition's template.
#include <string>

#include "common/dates.h"
#include "common/fileops.h"
#include "fileareas/jobs/desc_jobs.h"

namespace tx {
namespace {

constexpr size_t kDescriptionLimit = 511;

// The subtraction is unsigned, so at must not lie past the end of text; the caller passes i + 1
// with i inside the template, which is at most its size.
bool StartsNoCase(std::string_view text, size_t at, std::string_view word) {
  return text.size() - at >= word.size() && EqualNoCase(text.substr(at, word.size()), word);
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string ExpandDescription(std::string_view templ, const DescFacts& facts) {
  int year = 0, month = 0, day = 0;
  JulianToDate(facts.DateKey, year, month, day);
  const int dayOfYear = DayOfYear(year, month, day);
  int yearNote = year;  // cleared by a macro that shows the year itself
  const std::string yy = PadNumber(year, 2), mm = PadNumber(month, 2), dd = PadNumber(day, 2);

  std::string out;
  size_t i = 0;
  while (i < templ.size()) {
    if (templ[i] != '%') {
      out += templ[i++];
      continue;
    }
    const size_t at = i + 1;
    if (StartsNoCase(templ, at, "arc")) {
      i = at + 3;
      // Without an archiver the macro leaves nothing. An opening bracket before it is already in
      // out and has to be taken back there.
      if (!facts.ArchiverName.empty()) {
        out += facts.ArchiverName;
      } else if (i < templ.size() && templ[i] == ')' && !out.empty() && out.back() == '(') {
        out.pop_back();  // "(%Arc)" goes as a whole
        ++i;
      }
    } else if (StartsNoCase(templ, at, "day_")) {
      // Tested before "day", which would match here too and leave the underscore in the text.
      out += std::to_string(dayOfYear);
      i = at + 4;
    } else if (StartsNoCase(templ, at, "day")) {
      out += PadNumber(dayOfYear, 3);
      i = at + 3;
    } else if (StartsNoCase(templ, at, "YYMMDD")) {
      out += yy + "-" + mm + "-" + dd;
      yearNote = 0;
      i = at + 6;
    } else if (StartsNoCase(templ, at, "DDMMYY")) {
      out += dd + "-" + mm + "-" + yy;
      yearNote = 0;
      i = at + 6;
    } else if (StartsNoCase(templ, at, "MMDDYY")) {
      out += mm + "-" + dd + "-" + yy;
      yearNote = 0;
      i = at + 6;
    } else if (StartsNoCase(templ, at, "net")) {
      out += facts.Net;
      i = at + 3;
    } else if (StartsNoCase(templ, at, "year")) {
      out += std::to_string(year);
      yearNote = 0;
      i = at + 4;
    } else {
      // An unknown macro keeps its percent sign and nothing else is consumed, so "%%net" gives a
      // percent sign followed by the definition name.
      out += '%';
      i = at;
    }
  }
  // A list of 1998 in a run of 1999 gets " (1998)" added; trailing spaces go first, so one space
  // separates it from the text.
  if (yearNote != 0 && yearNote != facts.CurrentYear) {
    size_t end = out.find_last_not_of(' ');
    out.resize(end == std::string::npos ? 0 : end + 1);
    out += " (" + std::to_string(yearNote) + ")";
  }
  // The cut comes before the trim, so leading spaces count towards the 511 and a long text can
  // lose its year note.
  if (out.size() > kDescriptionLimit) out.resize(kDescriptionLimit);
  return Trim(out);
}

}  // namespace tx
