// User-list lines: a name followed by an address.
#include "nodelist/parser.h"

namespace tx {

namespace {

// Splits a user line from its end: the longest tail of address characters must parse as a whole
// address, and what precedes it is the name. Both go into record_, which is then marked as a
// point.
bool IsAddressChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '/' || c == ':'; }

// Leaves pos behind the digits; no digits at all is a failure.
bool ScanNumber(std::string_view text, size_t& pos, uint16_t& value) {
  uint32_t v = 0;
  size_t start = pos;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    v = v * 10 + static_cast<uint32_t>(text[pos] - '0');
    // Tested after each digit, so v stays below 655360 and cannot wrap however many digits follow.
    if (v > 0xFFFF) return false;
  }
  value = static_cast<uint16_t>(v);
  return pos > start;
}

// zone:net[/node[.point]]; what is left out is 0.
bool ParseUserAddress(std::string_view text, uint16_t& zone, uint16_t& net, uint16_t& node, uint16_t& point) {
  size_t pos = 0;
  // Cleared first because the short forms return early: "2:50/7" leaves point at 0.
  node = point = 0;
  if (!ScanNumber(text, pos, zone) || pos >= text.size() || text[pos++] != ':') return false;
  if (!ScanNumber(text, pos, net)) return false;
  if (pos == text.size()) return true;
  if (text[pos++] != '/' || !ScanNumber(text, pos, node)) return false;
  if (pos == text.size()) return true;
  if (text[pos++] != '.' || !ScanNumber(text, pos, point)) return false;
  return pos == text.size();
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The second text must already be in upper case, as only the first is folded.
bool EqualsNoCase(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

}  // namespace

bool NodelistParser::ParseUserLine(const LexedLine& lexed) {
  std::string_view line(lexed.Texts.Bytes + lexed.UserLineOffset, lexed.UserLineLength);
  record_.Baud = 9600;

  size_t start = line.size();
  while (start > 0 && IsAddressChar(line[start - 1])) --start;
  if (start == line.size()) return Fail(kInvalidAddress);
  // The numbers go straight into record_, so a failed parse can leave some of them set.
  if (!ParseUserAddress(line.substr(start), record_.Zone, record_.Net, record_.Node, record_.Point)) {
    return Fail(kInvalidAddress);
  }

  std::string_view name = line.substr(0, start);
  while (!name.empty() && (name.back() == ' ' || name.back() == ',')) name.remove_suffix(1);
  // An address without a name gives false without passing through Fail.
  if (name.empty()) return false;
  if (EqualsNoCase(name, "BOSS")) return Fail(kInvalidLine);

  // "Smith, John" is John Smith.
  size_t comma = name.find(',');
  // Commas at the end are already gone, so one found here has text after it.
  if (comma == std::string_view::npos) {
    record_.Sysop.Assign(name);
  } else {
    record_.Sysop.Assign(TrimSpaces(name.substr(comma + 1)));
    record_.Sysop.Append(" ");
    record_.Sysop.Append(TrimSpaces(name.substr(0, comma)));
  }

  // The row is set directly to the point kind, not looked up.
  row_ = KeywordRow{0, kEntryPoint, Sets::Point, Action::None, 0};
  record_.Kind = kEntryPoint;
  record_.Level = 0;
  // Counted only once every check has passed.
  ++counters_->Kind[kEntryPoint];
  return true;
}

}  // namespace tx
