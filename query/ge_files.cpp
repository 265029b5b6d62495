/*
 * Decodes the name records and the list file of a GoldEd index into structures. ReadGoldEdLists
 * picks the text or the binary parser, and both return a vector in which a list's position is its
 * list number. No state is kept between calls, and a null report drops the faults while the
 * parsing goes on the same way.
 */
#include "query/ge_files.h"

#include "query/bytes.h"

namespace tx::query {
namespace {

constexpr uint64_t kMaxGxl = 1 << 20;  // far more than 256 lists of paths
constexpr uint32_t kLixEntries = 2;
constexpr uint32_t kLixEntry = 84;
constexpr uint32_t kLixPaths = 2906;
constexpr uint32_t kLixSize = kLixPaths + 160;

void Fault(CheckReport* report, const Source& file, const std::string& text) {
  if (report != nullptr) report->Fault(file.Name() + ": " + text);
}

std::vector<GoldEdList> ReadGxl(Source& file, CheckReport* report) {
  std::vector<GoldEdList> lists;
  if (file.Size() > kMaxGxl) {
    Fault(report, file, std::to_string(file.Size()) + " bytes, far more than a list of lists");
    return lists;
  }
  std::string text(static_cast<size_t>(file.Size()), '\0');
  if (!file.ReadAt(0, text.data(), text.size())) return lists;
  size_t at = 0, number = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    ++number;
    if (end == std::string::npos || line.empty() || line.back() != '\r')
      Fault(report, file, "line " + std::to_string(number) + " does not end in CR LF");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The last space divides the line, so a path may itself contain spaces: "/my lists/a.txt 123"
    // gives "/my lists/a.txt" and "123".
    size_t space = line.rfind(' ');
    std::string stamp = space == std::string::npos ? "" : line.substr(space + 1);
    // Eleven characters are enough for "-2147483648" and keep the value well inside what stoll can
    // return without throwing.
    bool number_ok = !stamp.empty() && stamp.size() <= 11 &&
                     stamp.find_first_not_of("0123456789", stamp[0] == '-' ? 1 : 0) == std::string::npos &&
                     stamp != "-";
    if (space == std::string::npos || space == 0 || !number_ok) {
      Fault(report, file, "line " + std::to_string(number) + " is not a path and a time stamp");
      // A malformed line still takes a place in the vector. Dropping it would move the later lists
      // down, and the top byte of a line pointer would then pick the wrong file.
      lists.push_back({line, 0});
      continue;
    }
    int64_t value = std::stoll(stamp);
    if (value < INT32_MIN || value > INT32_MAX) Fault(report, file, "line " + std::to_string(number) + ": the time stamp does not fit 32 bits");
    // The signed text carries an unsigned 32-bit stamp: "-1" becomes 0xFFFFFFFF.
    lists.push_back({line.substr(0, space), static_cast<uint32_t>(static_cast<int32_t>(value))});
  }
  return lists;
}

std::vector<GoldEdList> ReadLix(Source& file, CheckReport* report) {
  std::vector<GoldEdList> lists;
  uint8_t count[2];
  if (file.Size() < kLixSize || !file.ReadAt(0, count, 2)) {
    Fault(report, file, std::to_string(file.Size()) + " bytes, shorter than the " + std::to_string(kLixSize) +
                            " of the old list file");
    return lists;
  }
  const uint32_t lists_named = Le16(count);
  // The count in the file is limited by the room before the paths at 2906: entry 34 ends at 2 + 34
  // * 84 = 2858, and a 35th would end at 2942.
  for (uint32_t i = 0; i < lists_named && kLixEntries + (i + 1) * kLixEntry <= kLixPaths; ++i) {
    uint8_t entry[kLixEntry];
    if (!file.ReadAt(kLixEntries + i * kLixEntry, entry, sizeof entry)) break;
    std::string path = FieldText(entry, 80);
    // An empty path ends the list instead of being skipped, so positions still equal list numbers.
    if (path.empty()) break;
    lists.push_back({path, Le32(entry + 80)});
  }
  return lists;
}

}  // namespace

bool ReadGoldEdRecord(Source& names, uint64_t number, GoldEdRecord& r) {
  uint8_t b[kGoldEdRecord];
  if (!names.ReadAt(number * kGoldEdRecord, b, sizeof b)) return false;
  r.LinePointer = Le32(b);
  r.Where = Address{Le16(b + 4), Le16(b + 6), Le16(b + 8), Le16(b + 10)};
  // The raw field is kept beside the decoded name because the order and the exact match are tested
  // on all its bytes, padding included.
  r.NameBytes.assign(reinterpret_cast<const char*>(b + 12), 34);
  r.Name = FieldText(b + 12, 34);
  r.Tail = Le16(b + 46);
  return true;
}

std::vector<GoldEdList> ReadGoldEdLists(Source& lists, bool old, CheckReport* report) {
  return old ? ReadLix(lists, report) : ReadGxl(lists, report);
}

void ReadLixPaths(Source& lists, std::string& addresses, std::string& names) {
  uint8_t b[160];
  // Both results are cleared first, so a failed read leaves them empty rather than holding earlier
  // values.
  addresses.clear();
  names.clear();
  if (!lists.ReadAt(kLixPaths, b, sizeof b)) return;
  addresses = FieldText(b, 80);
  names = FieldText(b + 80, 80);
}

}  // namespace tx::query
