/*
 * Reads a finished compile back from its output files and checks that their pointers agree.
 * ExpectPointersLand turns FILEIDX.MDX into a map from list number to list text, walks both
 * indexes, and follows address entries through LineAt and Fields to the lines they stand for. A
 * compile must have run first, since the data comes from the files alone. Mismatches are reported
 * as non-fatal failures, so one run can show several.
 */
#include "tests/compile/md/md_fixture.h"

#include <map>
#include <algorithm>
#include <sstream>

#include "nodelist/parser.h"

namespace txtest {

std::vector<std::string> CompileMd::Keys(const MdIndexReader& index) {
  std::vector<std::string> keys;
  for (const MdIndexEntry& e : index.Walk()) keys.push_back(e.Key);
  return keys;
}

// An offset equal to the size is already past the end. The empty result then splits into a single
// field, which the field count check in ExpectPointersLand reports under the entry's key.
std::string CompileMd::LineAt(const std::string& text, uint32_t offset) {
  if (offset >= text.size()) {
    ADD_FAILURE() << "offset " << offset << " past the end (" << text.size() << " bytes)";
    return {};
  }
  // A last line without CR runs to the end of the text.
  size_t end = text.find('\r', offset);
  return text.substr(offset, end == std::string::npos ? std::string::npos : end - offset);
}

// Empty fields are kept, so positions hold: ",5,,X" gives "", "5", "" and "X", and an empty line
// gives one empty field.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t at = 0;
  for (size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1)
    fields.push_back(line.substr(at, comma - at));
  fields.push_back(line.substr(at));
  return fields;
}

size_t CompileMd::ExpectPointersLand() const {
  // FILEIDX.MDX: "file number" per line.
  std::map<int, std::string> lists;
  std::istringstream fileIdx(File("FILEIDX.MDX"));
  for (std::string line; std::getline(fileIdx, line);) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << "FILEIDX.MDX lines end in CR LF";
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The number follows the last blank, so "NODELIST.005 0" stores that file's text under 0.
    size_t space = line.rfind(' ');
    lists[std::stoi(line.substr(space + 1))] = File(line.substr(0, space));
  }
  const std::string points = File("MDPOINTS.LST");

  // Each address entry comes from one of the name records of its address.
  std::vector<std::pair<std::string, uint32_t>> names;  // address text, pointer
  for (const MdIndexEntry& e : Names().Walk()) names.emplace_back(e.Key.substr(e.Key.rfind(' ') + 1), e.Data);
  // Sorted by address text and then pointer, the order the search for the pair below needs.
  std::sort(names.begin(), names.end());
  std::vector<std::string> addresses;

  size_t checked = 0;
  for (const MdIndexEntry& e : Door().Walk()) {
    // "N00002:00201/00501 0 100 @"
    const size_t space = e.Key.find(' ');
    const std::string address = e.Key.substr(0, space);
    const int list = std::atoi(e.Key.c_str() + space + 1);
    const std::string type = e.Key.substr(e.Key.rfind(' ') + 1);
    addresses.push_back(address.substr(1));
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), std::make_pair(addresses.back(), e.Data)))
        << e.Key << ": no name entry with its pointer " << e.Data;
    const char cls = address[0];
    // Fixed columns: zone at 1, net at 7, node at 13, five digits each. Without a point the text
    // is 18 characters long; with one it is 24 and the point starts at 19.
    uint16_t zone = static_cast<uint16_t>(std::stoi(address.substr(1, 5)));
    uint16_t net = static_cast<uint16_t>(std::stoi(address.substr(7, 5)));
    uint16_t node = static_cast<uint16_t>(std::stoi(address.substr(13, 5)));
    uint16_t point = address.size() > 18 ? static_cast<uint16_t>(std::stoi(address.substr(19, 5))) : 0;
    // Skipped only after its address was noted, so a placeholder name still finds its entry in the
    // last loop.
    if (zone == tx::NodelistParser::kPlaceholderZone && net == tx::NodelistParser::kPlaceholderNet) continue;
    const bool isPoint = cls == 'P';
    auto it = lists.find(list);
    if (!isPoint && it == lists.end()) {
      ADD_FAILURE() << "list " << list << " of " << e.Key << " is not in FILEIDX.MDX";
      continue;
    }
    std::vector<std::string> f = Fields(LineAt(isPoint ? points : it->second, e.Data));
    if (f.size() < 5) {
      ADD_FAILURE() << e.Key << " points at a line of " << f.size() << " fields";
      continue;
    }
    // The number field sets the zone, the net, the node or the point.
    uint16_t number = isPoint ? point : type == "Z" ? zone : type == "O" ? net : node;
    EXPECT_EQ(f[1], std::to_string(number)) << e.Key;
    std::string keyword = f[0];
    for (char& c : keyword) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const std::map<std::string, std::string> nodeTypes = {
        {"", "@"}, {"ZONE", "Z"}, {"REGION", "O"}, {"HOST", "O"}, {"HUB", "H"}, {"PVT", "P"}, {"HOLD", "L"}, {"DOWN", "D"}};
    static const std::map<std::string, std::string> pointTypes = {{"", "@"}, {"HOLD", "L"}, {"DOWN", "D"}, {"PVT", "P"}};
    const auto& types = isPoint ? pointTypes : nodeTypes;
    auto t = types.find(keyword);
    if (t == types.end() || t->second != type) {
      // A point list's Host line stands for a node.
      EXPECT_TRUE(keyword == "HOST" && type == "@") << e.Key << " on the line of keyword " << f[0];
    }
    ++checked;
  }
  std::sort(addresses.begin(), addresses.end());
  // The reverse direction: one missing address is enough, so the loop stops there.
  for (const auto& name : names)
    if (!std::binary_search(addresses.begin(), addresses.end(), name.first)) {
      ADD_FAILURE() << "the name of " << name.first << " has no address entry";
      break;
    }
  return checked;
}

}  // namespace txtest
