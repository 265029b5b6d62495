/*
 * Splits and classifies single nodelist lines for the generators. ClassifyLine trims the line end,
 * reads the keyword and number around the first comma and returns an EntryLine whose Kind stays
 * kOther when the line fits no known form. LooksLikePointList uses SplitFields and Upper to spot
 * point list lines. No state is kept between calls; the views SplitFields returns point into the
 * caller's text, which must outlive them.
 */
#include "bench/nlgen/list_rules.h"

#include "bench/nlgen/list_io.h"

namespace nlgen {

// An empty line gives one empty field, so fields[0] exists for any input. Empty fields are kept:
// "A,,B," gives "A", "", "B" and "".
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool IsNumber(std::string_view text) {
  // Five digits reach at most 99999, so v cannot overflow before the range check, which then
  // refuses "65536".
  if (text.empty() || text.size() > 5) return false;
  uint32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint32_t>(c - '0');
  }
  return v <= 65535;
}

void CheckNetName(const std::string& netName, std::string_view what, const Date& date) {
  for (char c : netName)
    if (c == ',' || static_cast<unsigned char>(c) < 32)
      throw Error("the net name must not hold commas or control characters");
  // The CRC is printed as five digits, so 0 gives the same length as the real value will.
  std::string header = HeaderText(netName, what, date, 0);
  if (header.size() > 99)
    throw Error("the header line would be " + std::to_string(header.size()) +
                " characters long (at most 99): shorten the net name");
}

std::string FirstLine(const std::string& path) {
  LineReader in(path);
  std::string_view line;
  return in.Next(line) ? std::string(Chomp(line)) : std::string();
}

EntryLine ClassifyLine(std::string_view line) {
  EntryLine e;
  line = Chomp(line);
  if (line.empty() || line[0] == ';') return e;
  size_t c1 = line.find(',');
  if (c1 == std::string_view::npos) return e;
  size_t c2 = line.find(',', c1 + 1);
  std::string_view number = line.substr(c1 + 1, c2 == std::string_view::npos ? std::string_view::npos : c2 - c1 - 1);
  std::string_view keyword = line.substr(0, c1);
  while (!keyword.empty() && keyword.front() == ' ') keyword.remove_prefix(1);
  while (!keyword.empty() && keyword.back() == ' ') keyword.remove_suffix(1);
  e.Keyword = Upper(keyword);
  // Decided before the number check, so the second field of these lines may be anything; Number
  // stays 0.
  if (e.Keyword == "BOSS" || e.Keyword == "POINT") {
    e.Kind = EntryLine::kPointish;
    return e;
  }
  if (!IsNumber(number)) return e;
  e.Number = static_cast<uint32_t>(std::stoul(std::string(number)));
  if (e.Keyword == "ZONE")
    e.Kind = EntryLine::kZoneLine;
  else if (e.Keyword == "REGION")
    e.Kind = EntryLine::kRegionLine;
  else if (e.Keyword == "HOST")
    e.Kind = EntryLine::kHostLine;
  else if (e.Keyword == "HUB")
    e.Kind = EntryLine::kHubLine;
  else if (e.Keyword.empty() || e.Keyword == "PVT" || e.Keyword == "HOLD" || e.Keyword == "DOWN")
    e.Kind = EntryLine::kLeafLine;
  return e;
}

bool LooksLikePointList(std::string_view line) {
  line = Chomp(line);
  auto fields = SplitFields(line);
  std::string keyword = Upper(fields[0]);
  if (keyword == "BOSS") return true;
  if (keyword != "HOST") return false;
  if (fields.size() > 2 && fields[2].find('/') != std::string_view::npos) {
    std::string_view a = fields[2];
    bool address = !a.empty();
    // "2:5020/1042" passes; a system name such as "Tcp/ip_Hub" fails at its first letter.
    for (char c : a) address = address && ((c >= '0' && c <= '9') || c == ':' || c == '/' || c == '.');
    if (address) return true;
  }
  // Flags start at index 7, after the baud rate; rfind with position 0 is a prefix test.
  for (size_t i = 7; i < fields.size(); ++i) {
    std::string flag = Upper(fields[i]);
    if (flag.rfind("BOSS:", 0) == 0 || flag.rfind("UBOSS:", 0) == 0) return true;
  }
  return false;
}

}  // namespace nlgen
