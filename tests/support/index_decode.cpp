/*
 * Turns index files into plain structures and derives the addresses and offsets of a text nodelist
 * for comparison. The binary decoders step through fixed-size records and ignore an incomplete one
 * at the end. ScanList instead carries the current zone, net and node from line to line, so the
 * order of lines determines each address. DosTimeOfHostFile packs a host file's modification time
 * in DOS form.
 */
#include "tests/support/index_decode.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <sstream>

namespace txtest {
namespace {

// Does no bounds check; the loops below make sure a whole record is present before reading it.
uint16_t U16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

uint32_t U32(const std::string& s, size_t at) { return U16(s, at) | static_cast<uint32_t>(U16(s, at + 2)) << 16; }

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  // getline yields nothing after a final comma, so the empty last field is added here: "A,B," has
  // three fields.
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

}  // namespace

std::vector<GeName> DecodeGeNames(const std::string& file) {
  std::vector<GeName> names;
  for (size_t at = 0; at + 48 <= file.size(); at += 48) {
    GeName n;
    n.Pointer = U32(file, at);
    n.Zone = U16(file, at + 4);
    n.Net = U16(file, at + 6);
    n.Node = U16(file, at + 8);
    n.Point = U16(file, at + 10);
    std::string name = file.substr(at + 12, 34);
    // A name that fills all 34 bytes has no terminator and is kept whole.
    n.Name = name.substr(0, name.find('\0'));
    n.Raw = file.substr(at, 48);
    names.push_back(n);
  }
  return names;
}

std::vector<uint16_t> DecodeGeAddresses(const std::string& file) {
  std::vector<uint16_t> numbers;
  for (size_t at = 0; at + 2 <= file.size(); at += 2) numbers.push_back(U16(file, at));
  return numbers;
}

std::vector<Section> DecodeSections(const std::string& file) {
  std::vector<Section> sections;
  for (size_t at = 0; at + 10 <= file.size(); at += 10)
    sections.push_back({static_cast<uint8_t>(file[at]), U16(file, at + 1), U16(file, at + 3),
                        static_cast<uint8_t>(file[at + 5]), U32(file, at + 6)});
  return sections;
}

std::vector<ListName> DecodeListNames(const std::string& file) {
  std::vector<ListName> lists;
  for (size_t at = 0; at + 17 <= file.size(); at += 17) {
    size_t length = static_cast<uint8_t>(file[at]);
    // The length is capped at the 12 bytes of the name field, so a larger value cannot pull in the
    // number at 13.
    lists.push_back({file.substr(at + 1, length < 12 ? length : 12), U32(file, at + 13)});
  }
  return lists;
}

std::vector<ListEntry> ScanList(const std::string& text, uint16_t defaultZone) {
  std::vector<ListEntry> entries;
  uint16_t zone = defaultZone, net = 0, node = 0;
  bool inBoss = false;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\r', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    const auto offset = static_cast<uint32_t>(at);
    // Steps over CR LF or a lone CR. A newline alone does not end a line.
    at = end + (end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    if (line.empty() || line[0] == ';' || line[0] == '\x1A') continue;
    std::vector<std::string> f = SplitFields(line);
    if (f.size() < 2) continue;
    ListEntry e;
    e.Keyword = Upper(f[0]);
    e.Offset = offset;
    if (e.Keyword == "BOSS") {
      // zone:net/node
      unsigned z = 0, n = 0, d = 0;
      // A boss line that does not parse is skipped and leaves the current address as it was.
      if (std::sscanf(f[1].c_str(), "%u:%u/%u", &z, &n, &d) != 3) continue;
      zone = static_cast<uint16_t>(z), net = static_cast<uint16_t>(n), node = static_cast<uint16_t>(d);
      inBoss = true;
      e.IsBoss = true;
      e.Zone = zone, e.Net = net, e.Node = node;
      entries.push_back(e);
      continue;
    }
    // The second field must start with a number; std::stoul throws otherwise.
    const auto number = static_cast<uint16_t>(std::stoul(f[1]));
    uint16_t point = 0;
    if (e.Keyword == "ZONE") {
      // A zone line also sets the net, so zone 2 itself becomes 2:2/0.
      zone = net = number, node = 0, inBoss = false;
    } else if (e.Keyword == "REGION" || e.Keyword == "HOST") {
      net = number, node = 0, inBoss = false;
    } else if (e.Keyword == "POINT" || (inBoss && (e.Keyword.empty() || e.Keyword == "HOLD" || e.Keyword == "DOWN"))) {
      // Under a boss, lines with no keyword, HOLD or DOWN are points; elsewhere they are nodes.
      // After boss 2:310/5, the line ",3,..." becomes 2:310/5.3, and the boss stays current for
      // the next line.
      point = number;
    } else {
      node = number, inBoss = false;
    }
    e.Zone = zone, e.Net = net, e.Node = node, e.Point = point;
    if (f.size() > 2) e.System = f[2];
    if (f.size() > 3) e.Location = f[3];
    if (f.size() > 4) e.Sysop = f[4];
    entries.push_back(e);
  }
  return entries;
}

uint32_t DosTimeOfHostFile(const std::string& hostPath) {
  struct stat st;
  if (stat(hostPath.c_str(), &st) != 0) return 0;
  std::tm t{};
  localtime_r(&st.st_mtime, &t);
  // tm_year counts from 1900 and DOS from 1980, so 2000 is stored as 100 - 80 = 20. Seconds are
  // halved, which makes odd ones round down.
  return static_cast<uint32_t>((t.tm_year - 80) << 25 | (t.tm_mon + 1) << 21 | t.tm_mday << 16 | t.tm_hour << 11 |
                               t.tm_min << 5 | t.tm_sec / 2);
}

}  // namespace txtest
