// The real nodelist of 2 May 2014 with a point list in Boss form and a user
// list that the project's generator makes from it, compiled to the Maindoor
// index: every included entry is found from the roots, each pointer lands on
// the entry's line (nodes) or its rebuilt line (points).
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "bench/nlgen/nlgen.h"
#include "nodelist/parser.h"
#include "tests/compile/md/md_fixture.h"

namespace txtest {
namespace {

// What one included entry must give, worked out from its line.
struct Expected {
  char Class = 'N';
  char Type = '@';
  uint16_t Zone = 0, Net = 0, Node = 0, Point = 0, Boss = 0;
  int List = 0;
  std::string Name;   // the name part of its MDNAMES.NDX key
  size_t Offset = 0;  // of its line in its list (nodes)
  std::string Line, System, Sysop;

  std::string Address() const { return MdAddressText(Zone, Net, Node, Point); }
  std::string NodeKey() const {
    return std::string(1, Class) + Address() + " " + std::to_string(List) + " " + std::to_string(Boss) + " " + Type;
  }
  std::string NameKey() const { return Name + " " + Address(); }
};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A text field as the parser keeps it: blanks for "_", none at the ends, at
// most 63 characters.
std::string Parsed(std::string s) {
  for (char& c : s)
    if (c == '_') c = ' ';
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1).substr(0, 63);
}

// ... and as a rebuilt line writes it: "_" for every blank.
std::string Rebuilt(std::string s) {
  for (char& c : s)
    if (c == ' ') c = '_';
  return s;
}

// The words of a sysop name, upper case, without dots.
std::string Words(std::string s) {
  for (char& c : s)
    if (c == '_' || c == '.' || c == ',') c = ' ';
  std::istringstream in(Upper(s));
  std::string out, word;
  while (in >> word) out += (out.empty() ? "" : " ") + word;
  return out;
}

// The MDNAMES.NDX form of a sort name: 31 bytes, lower case, "_" for a space.
std::string NameField(std::string_view sortName) {
  std::string name(sortName.substr(0, 31));
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == ' ') c = '_';
  }
  return name;
}

class MaindoorRealList : public CompileMd {
 protected:
  // Walks a list line by line: the address, kind and boss from the line and
  // its context as a nodelist states them; the sort name is the parser's,
  // which is checked to take the same lines.
  void Expect(const std::string& text, int list, uint16_t kind) {
    tx::CompileCounters counters;
    tx::NodelistParser parser(cfg_, counters);
    parser.BeginCompilation(tx::kTargetMd, "_", 0);
    parser.StartList(kind, 2);
    uint16_t zone = 2, net = 0, hub = 0, bossNode = 0;
    bool inBoss = false;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(at, end - at);
      const size_t offset = at;
      at = end + 2;
      const bool included = parser.ParseLine(line.c_str());
      if (line.empty() || line[0] == ';' || line[0] == '\x1A') {
        EXPECT_FALSE(included) << line;
        continue;
      }
      Expected e;
      e.List = list;
      e.Offset = offset;
      e.Line = line;
      if (kind == tx::kListUserlist) {
        size_t space = line.find_last_of(' ');
        std::string address = line.substr(space + 1);
        unsigned z = 0, n = 0, f = 0, p = 0;
        ASSERT_EQ(std::sscanf(address.c_str(), "%u:%u/%u.%u", &z, &n, &f, &p) >= 3, true) << line;
        e.Class = 'P';
        e.Zone = static_cast<uint16_t>(z), e.Net = static_cast<uint16_t>(n), e.Node = static_cast<uint16_t>(f),
        e.Point = static_cast<uint16_t>(p);
        e.Sysop = Words(Parsed(line.substr(0, space)));
        // "Last, First" is written "First Last".
        if (size_t comma = line.find(','); comma != std::string::npos && comma < space)
          e.Sysop = Words(Parsed(line.substr(comma + 1, space - comma - 1) + " " + line.substr(0, comma)));
      } else {
        std::vector<std::string> f = Fields(line);
        ASSERT_GE(f.size(), 2u) << line;
        const std::string keyword = Upper(f[0]);
        if (keyword == "BOSS") {
          unsigned z = 0, n = 0, b = 0;
          ASSERT_EQ(std::sscanf(f[1].c_str(), "%u:%u/%u", &z, &n, &b), 3) << line;
          zone = static_cast<uint16_t>(z), net = static_cast<uint16_t>(n), bossNode = static_cast<uint16_t>(b);
          inBoss = true;
          EXPECT_FALSE(included);
          continue;
        }
        ASSERT_GE(f.size(), 5u) << line;
        const uint16_t number = static_cast<uint16_t>(std::stoi(f[1]));
        e.System = Rebuilt(Parsed(f[2]));
        e.Sysop = Words(Parsed(f[4]));
        if (inBoss) {
          static const std::map<std::string, char> types = {{"", '@'}, {"HOLD", 'L'}, {"DOWN", 'D'}};
          e.Class = 'P';
          e.Type = types.at(keyword);
          e.Zone = zone, e.Net = net, e.Node = bossNode, e.Point = number, e.Boss = bossNode;
        } else {
          static const std::map<std::string, char> types = {{"", '@'},  {"ZONE", 'Z'}, {"REGION", 'O'}, {"HOST", 'O'},
                                                            {"HUB", 'H'}, {"PVT", 'P'},  {"HOLD", 'L'},   {"DOWN", 'D'}};
          e.Type = types.at(keyword);
          if (keyword == "ZONE") zone = net = number, hub = 0;
          if (keyword == "REGION" || keyword == "HOST") net = number, hub = 0;
          const bool nodeLevel = keyword == "" || keyword == "PVT" || keyword == "HOLD" || keyword == "DOWN";
          e.Zone = zone, e.Net = net, e.Node = (nodeLevel || keyword == "HUB") ? number : 0;
          e.Boss = nodeLevel ? hub : 0;
          if (keyword == "HUB") hub = number;
        }
      }
      ASSERT_TRUE(included) << line;
      const tx::NodeRecord& r = parser.Record();
      ASSERT_EQ(std::make_tuple(r.Zone, r.Net, r.Node, r.Point), std::make_tuple(e.Zone, e.Net, e.Node, e.Point))
          << line;
      e.Name = NameField(r.SortName.View());
      entries_.push_back(e);
      if (e.Type == 'O' || e.Type == 'Z') {
        Expected copy = e;
        copy.Class = e.Type;
        entries_.push_back(copy);
      }
    }
  }

  std::vector<Expected> entries_;
};

TEST_F(MaindoorRealList, EveryIncludedEntryIsFoundAndPointsAtItsLine) {
  const std::string real = ReadTestData("real/NODELIST.122");
  WriteList("NODELIST.122", real);
  nlgen::PointlistOptions points;
  points.Form = nlgen::PointForm::Boss;
  points.Entries = 2000;
  points.Seed = 11;
  points.NodelistPath = dir_.HostPath("NL/NODELIST.122");
  nlgen::WritePointlist(points, dir_.HostPath("NL/BOSSPNT.122"));
  nlgen::UserlistOptions users;
  users.Entries = 2000;
  users.Seed = 12;
  users.NodelistPath = points.NodelistPath;
  nlgen::WriteUserlist(users, dir_.HostPath("NL/USERS.LST"));
  AddMdList("NODELIST");
  AddMdList("BOSSPNT");
  AddMdList("USERS.LST", tx::kListUserlist);

  std::vector<std::string> log = Compile();
  for (const auto& l : log) EXPECT_EQ(l.find("CRC fails"), std::string::npos) << l;
  EXPECT_EQ(run_.WarningCount, 0) << log_.Text().substr(0, 3000);
  EXPECT_EQ(File("FILEIDX.MDX"), "NODELIST.122 0\r\nBOSSPNT.122 1\r\nMDPOINTS.LST 2\r\n");

  Expect(real, 0, tx::kListNodelist);
  Expect(File("BOSSPNT.122"), 1, tx::kListNodelist);
  Expect(File("USERS.LST"), 2, tx::kListUserlist);
  ASSERT_FALSE(HasFailure());
  // 2687 entries of the real list, 248 coordinators twice, every point and user.
  EXPECT_EQ(entries_.size(), 2687u + 4 + 33 + 211 + 2000 + 2000);
  EXPECT_EQ(ctx_.Counters.Included, 2687u + 2000 + 2000);

  // MDOOR.NDX: one entry per class and address, found from the root.
  const MdIndexReader door = Door();
  const std::string mdPoints = File("MDPOINTS.LST");
  std::map<std::string, std::vector<const Expected*>> byAddress;
  for (const Expected& e : entries_) byAddress[e.Class + e.Address()].push_back(&e);
  EXPECT_EQ(door.Walk().size(), byAddress.size());
  for (const auto& [address, candidates] : byAddress) {
    auto found = door.FindAddress(address);
    ASSERT_TRUE(found) << address;
    const Expected* match = nullptr;
    for (const Expected* e : candidates) {
      if (e->NodeKey() != found->Key) continue;
      if (e->Class != 'P') {
        if (found->Data == e->Offset) match = e;
        continue;
      }
      // A point's rebuilt line in MDPOINTS.LST.
      std::vector<std::string> f = Fields(LineAt(mdPoints, found->Data));
      if (f.size() >= 7 && f[1] == std::to_string(e->Point) && f[2] == (e->System.empty() ? "_" : e->System) &&
          Words(f[4]) == e->Sysop)
        match = e;
    }
    ASSERT_NE(match, nullptr) << address << " gives " << found->Key << " at " << found->Data;
    if (match->Class != 'P') {
      // The node's own line, with its address, system, sysop and phone.
      EXPECT_EQ(LineAt(File(match->List == 0 ? "NODELIST.122" : "BOSSPNT.122"), found->Data), match->Line);
    }
  }

  // MDNAMES.NDX: the node names, the coordinators' copies, the points, the
  // zones' copies, each group by name and address.
  std::vector<const Expected*> order;
  for (const Expected& e : entries_) order.push_back(&e);
  auto rank = [](const Expected* e) {
    return std::make_tuple(e->Class, e->Name, e->Zone, e->Net, e->Node, e->Point);
  };
  std::stable_sort(order.begin(), order.end(), [&](const Expected* a, const Expected* b) { return rank(a) < rank(b); });
  std::vector<const Expected*> expectedNames;
  for (size_t i = 0; i < order.size(); ++i)
    if (i == 0 || rank(order[i]) != rank(order[i - 1])) expectedNames.push_back(order[i]);
  const std::vector<MdIndexEntry> names = Names().Walk();
  ASSERT_EQ(names.size(), expectedNames.size());
  for (size_t i = 0; i < names.size(); ++i) {
    const Expected& e = *expectedNames[i];
    ASSERT_EQ(names[i].Key, e.NameKey()) << i;
    // A node's name points at the node's line.
    if (e.Class != 'P') {
      EXPECT_EQ(names[i].Data, e.Offset) << e.Line;
    }
  }
  EXPECT_EQ(ctx_.Counters.Names, names.size());
  EXPECT_EQ(ExpectPointersLand(), byAddress.size());

  // The points' lines stand in MDPOINTS.LST in reading order.
  std::vector<uint32_t> pointOffsets;
  for (const MdIndexEntry& e : door.Walk())
    if (e.Key[0] == 'P') pointOffsets.push_back(e.Data);
  std::sort(pointOffsets.begin(), pointOffsets.end());
  EXPECT_EQ(pointOffsets.front(), 0u);
  EXPECT_EQ(std::count(mdPoints.begin(), mdPoints.end(), '\n'), 4000);
}

}  // namespace
}  // namespace txtest
