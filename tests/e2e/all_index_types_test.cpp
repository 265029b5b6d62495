// The real nodelist with a point list and a user list made from it, compiled
// by the real tarnix into all seven index types in one run, then read back
// the way each type's readers read it: every entry of the nodelist is found
// from the roots of every index, and where an index points into a list, the
// pointer lands on the entry's own line.
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "bench/nlgen/nlgen.h"
#include "platform/paths.h"
#include "query/query.h"
#include "tests/e2e/tarnix_fixture.h"

namespace txtest {
namespace {

namespace q = tx::query;

// One entry line of a list as the test reads it, independently of the
// system's own parser.
struct Expected {
  q::Address Where;
  std::string Keyword, System, Sysop, Phone, Text;
  uint64_t Line = 0;
};

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

// The entries of a nodelist (Zone, Region, Host, Hub, Pvt, Hold, Down and
// plain nodes) or of a point list in the Boss form.
std::vector<Expected> ReadEntries(const std::string& text) {
  std::vector<Expected> entries;
  std::istringstream in(text);
  uint16_t zone = 0, net = 0, bossNode = 0;
  bool boss = false;
  uint64_t number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == 0x1A) continue;
    std::vector<std::string> f = Fields(line);
    if (f.size() == 2 && f[0] == "Boss") {
      q::Address a;
      EXPECT_TRUE(q::ParseAddress(f[1], a)) << line;
      zone = a.Zone, net = a.Net, bossNode = a.Node, boss = true;
      continue;
    }
    if (f.size() < 6) continue;
    uint16_t value = static_cast<uint16_t>(std::stoul(f[1]));
    Expected e;
    if (f[0] == "Zone") {
      zone = net = value, boss = false;
      e.Where = {zone, net, 0, 0};
    } else if (f[0] == "Region" || f[0] == "Host") {
      net = value, boss = false;
      e.Where = {zone, net, 0, 0};
    } else if (boss) {
      e.Where = {zone, net, bossNode, value};
    } else {
      e.Where = {zone, net, value, 0};
    }
    e.Keyword = f[0], e.System = f[2], e.Sysop = f[4], e.Phone = f[5], e.Text = line, e.Line = number;
    entries.push_back(e);
  }
  return entries;
}

// The addresses that more than one list gives: a user's address, the boss of
// a point section, a point of the other point list. An index that keeps one entry per address may give
// that entry in place of the node's.
std::set<q::Address> AddressesOfOtherLists(const std::string& users, const std::vector<std::string>& pointLists) {
  std::set<q::Address> addresses;
  auto add = [&](std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    q::Address a;
    if (q::ParseAddress(text, a)) addresses.insert(a);
  };
  std::istringstream userLines(users);
  for (std::string line; std::getline(userLines, line);)
    if (line.find_last_of(' ') != std::string::npos) add(line.substr(line.find_last_of(' ') + 1));
  for (const std::string& text : pointLists) {
    std::istringstream in(text);
    std::string boss;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::vector<std::string> f = Fields(line);
      if (f.size() > 2 && f[0] == "Host") add(boss = f[2]);
      else if (f.size() == 2 && f[0] == "Boss") add(boss = f[1]);
      else if (f.size() > 1 && !boss.empty() && line[0] != ';') add(boss + "." + f[1]);
    }
  }
  return addresses;
}

// Texts compared the way every index type may keep them: letters in one case,
// underscores and punctuation as blanks, runs of blanks as one.
std::string Folded(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    char f = std::isalnum(c) ? static_cast<char>(std::toupper(c)) : ' ';
    if (f == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += f;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string Text(const q::Address& a) { return q::FormatAddress(a); }

// The file name at the end of a DOS or host path.
std::string BaseName(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

struct TypeRow {
  const char* Code;
  const char* IndexDir;  // in the tree
  bool PointsIntoLists;  // the entry's data is its list line
  bool HasNames;
  bool KeepsDown;    // down nodes are indexed too
  bool KeepsDownPoints;
  bool PointPhones;  // a point keeps its phone (Maindoor rebuilds point lines without)
};

constexpr TypeRow kTypes[] = {
    {"MD", "C:\\FIDO\\NODELIST", true, true, true, true, false},   {"FD", "C:\\FIDO\\NODELIST", true, true, true, true, true},
    {"V7", "C:\\FIDO\\NODELIST", false, true, false, false, true},  {"GE", "C:\\FIDO\\NODELIST", true, true, false, true, true},
    {"MC", "C:\\FIDO\\NODELIST", true, false, true, true, true},   {"TM", "C:\\FIDO\\TM", true, false, true, true, true},
    {"RA", "C:\\FIDO\\NODELIST", true, false, true, true, true},
};

class AllIndexTypes : public TarnixTree {
 protected:
  // The included-lists files name the lists by the DOS paths of the run, so
  // this process maps C: as the run did.
  void SetUp() override {
    setenv("TARNIX_DRIVE_C", dir_.Host().c_str(), 1);
    plat::ReloadDriveTable();
    dir_.MakeDirs("FIDO/TM");
    dir_.WriteFile("FIDO/NODELIST/NODELIST.122", ReadTestData("real/NODELIST.122"));
    const std::string list = dir_.HostPath("FIDO/NODELIST/NODELIST.122");
    nlgen::PointlistOptions points;
    points.Entries = 400;
    points.NodelistPath = list;
    nlgen::WritePointlist(points, dir_.HostPath("FIDO/NODELIST/POINTS24.122"));
    points.Form = nlgen::PointForm::Boss;
    points.Seed = 2;
    nlgen::WritePointlist(points, dir_.HostPath("FIDO/NODELIST/BOSSPNT.122"));
    nlgen::UserlistOptions users;
    users.Entries = 300;
    users.NodelistPath = list;
    nlgen::WriteUserlist(users, dir_.HostPath("FIDO/NODELIST/USERS.LST"));

    TestBin bin = StandardBin();
    bin.Paths["TERPATH"] = "C:\\FIDO\\TM\\";
    bin.Definitions.push_back({"FidoNet", "NODELIST", "", "", 0xFF, 0, 7, 0});
    bin.Definitions.push_back({"Boss points", "BOSSPNT", "", "", 0xFF, 0, 1, 0});
    bin.Definitions.push_back({"Points", "POINTS24", "", "", 0xFF, 2, 1, 0});
    bin.Definitions.push_back({"Users", "USERS.LST", "", "", 0xFF, 1, 1, 0});
    Install(bin);
    RunResult r = Tarnix({"/D"});
    ASSERT_EQ(r.ExitCode, 0) << r.Output;
    ASSERT_THAT(r.Output, ::testing::HasSubstr("no errors"));
  }

  void TearDown() override {
    unsetenv("TARNIX_DRIVE_C");
    plat::ReloadDriveTable();
  }

  static std::string Lists() { return "C:\\FIDO\\NODELIST"; }

  // Looks every entry up in one index type and checks what it gives.
  // The addresses of the user list and of the named point lists.
  std::set<q::Address> Others(const std::vector<std::string>& pointLists) const {
    std::vector<std::string> texts;
    for (const std::string& name : pointLists) texts.push_back(dir_.ReadFile("FIDO/NODELIST/" + name));
    return AddressesOfOtherLists(dir_.ReadFile("FIDO/NODELIST/USERS.LST"), texts);
  }

  void ExpectAllFound(const TypeRow& type, const std::vector<Expected>& entries, const std::string& listName,
                      const std::set<q::Address>& others) {
    size_t missing = 0;
    for (const Expected& e : entries) {
      const bool shadowed = others.count(e.Where) != 0;
      q::LookupResult r = q::LookUp(type.Code, type.IndexDir, Text(e.Where), Lists());
      ASSERT_TRUE(r.Errors.empty()) << type.Code << " " << Text(e.Where) << ": " << r.Errors.front();
      // A boss node is also the record its points hang from: take the entry
      // of the list itself where there are two.
      auto hit = std::find_if(r.Entries.begin(), r.Entries.end(), [&](const q::FoundEntry& f) {
        return f.Where == e.Where && BaseName(f.From) == listName;
      });
      if (hit == r.Entries.end())
        hit = std::find_if(r.Entries.begin(), r.Entries.end(),
                           [&](const q::FoundEntry& f) { return f.Where == e.Where; });
      if (e.Keyword == "Down" && !(e.Where.Point ? type.KeepsDownPoints : type.KeepsDown)) {
        if (!shadowed) {
          EXPECT_EQ(hit, r.Entries.end()) << type.Code << " holds the down entry " << e.Text;
        }
        continue;
      }
      if (hit == r.Entries.end()) {
        if (++missing <= 5) ADD_FAILURE() << type.Code << " has no " << Text(e.Where) << ": " << e.Text;
        continue;
      }
      if (shadowed) continue;
      SCOPED_TRACE(std::string(type.Code) + " " + Text(e.Where) + ": " + e.Text + " <- " + hit->Kind + " in " + hit->From + ": " + hit->LineText);
      if (type.PointsIntoLists && BaseName(hit->From) == listName) {
        EXPECT_EQ(hit->LineText, e.Text);
        EXPECT_EQ(hit->Line, e.Line);
      }
      // Version7 keeps its texts in fixed fields and in upper case.
      const std::string system = Folded(hit->System), sysop = Folded(hit->Sysop);
      EXPECT_EQ(Folded(e.System).substr(0, system.size()), system);
      EXPECT_FALSE(sysop.empty());
      EXPECT_EQ(Folded(e.Sysop).substr(0, sysop.size()), sysop);
      // Private, held and down entries lose their own phone; with routing
      // they take the one above them.
      bool stripped = e.Keyword == "Pvt" || e.Keyword == "Hold" || e.Keyword == "Down";
      if (!stripped && e.Phone != "-Unpublished-" && (e.Where.Point == 0 || type.PointPhones)) {
        EXPECT_EQ(hit->Phone, e.Phone);
      }
    }
    EXPECT_EQ(missing, 0u) << type.Code;
  }
};

TEST_F(AllIndexTypes, EveryTypeIsWholeAndFindsEveryEntryOfTheNodelist) {
  const std::vector<Expected> nodes = ReadEntries(dir_.ReadFile("FIDO/NODELIST/NODELIST.122"));
  ASSERT_GT(nodes.size(), 2600u);
  const std::set<q::Address> others = Others({"POINTS24.122", "BOSSPNT.122"});
  for (const TypeRow& type : kTypes) {
    q::CheckReport check = q::CheckIndex(type.Code, type.IndexDir, Lists());
    EXPECT_EQ(check.Faults(), 0u) << type.Code << ": "
                                  << (check.FaultTexts().empty() ? "" : check.FaultTexts().front());
    ExpectAllFound(type, nodes, "NODELIST.122", others);
  }
}

TEST_F(AllIndexTypes, BossPointsAreFoundWhereTheTypeKeepsPoints) {
  const std::vector<Expected> points = ReadEntries(dir_.ReadFile("FIDO/NODELIST/BOSSPNT.122"));
  ASSERT_EQ(points.size(), 400u);
  const std::set<q::Address> others = Others({"POINTS24.122"});
  for (const TypeRow& type : kTypes) {
    if (std::string(type.Code) == "TM" || std::string(type.Code) == "RA") continue;  // no point sections
    ExpectAllFound(type, points, "BOSSPNT.122", others);
  }
}

TEST_F(AllIndexTypes, NamesLeadBackToTheirAddresses) {
  const std::vector<Expected> nodes = ReadEntries(dir_.ReadFile("FIDO/NODELIST/NODELIST.122"));
  for (const TypeRow& type : kTypes) {
    if (!type.HasNames) continue;
    for (size_t i = 0; i < nodes.size(); i += 37) {
      const Expected& e = nodes[i];
      if (e.Keyword == "Down" && !type.KeepsDown) continue;
      std::string name = e.Sysop;
      std::replace(name.begin(), name.end(), '_', ' ');
      q::LookupResult r = q::LookUp(type.Code, type.IndexDir, name, Lists());
      bool found = std::any_of(r.Entries.begin(), r.Entries.end(),
                               [&](const q::FoundEntry& f) { return f.Where == e.Where; });
      EXPECT_TRUE(found) << type.Code << " by \"" << name << "\" does not give " << Text(e.Where) << " but "
                         << r.Entries.size() << " entries " << (r.Errors.empty() ? "" : r.Errors.front());
    }
  }
}

}  // namespace
}  // namespace txtest
