// The compile phase with the GoldEd index, run in-process on scratch trees;
// every file is read back from its published layout.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "bench/nlgen/nlgen.h"
#include "compile/compile_driver.h"
#include "platform/paths.h"
#include "tests/compile/driver_fixture.h"
#include "tests/support/index_decode.h"

namespace txtest {
namespace {

using ::testing::HasSubstr;

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Matches at position 0 only. Log lines open with a level digit, so a start of "3" or "1" counts
// all lines of that level.
int CountStarting(const std::vector<std::string>& lines, const std::string& start) {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
}

using Address = std::tuple<uint16_t, uint16_t, uint16_t, uint16_t>;
// The tuple compares zone first, then net, node and point, which is the address order the index is
// checked against.
Address AddressOf(const GeName& n) { return {n.Zone, n.Net, n.Node, n.Point}; }

// Adds to the scratch tree what the GoldEd tests share: lists that take part in that one target, a
// view of the file names on the host, and the check of name order against address file.
class CompileGe : public CompileTree {
 protected:
  CompileGe() { run_.WarningCount = 0; }

  tx::NodelistDef& AddGeList(const std::string& name, uint16_t kind = tx::kListNodelist, uint16_t zone = 0) {
    return AddList(name, kind, tx::kTargetGe, zone);
  }

  // The names in C:\NL\ as the host spells them.
  std::set<std::string> HostNames() const {
    // Names are kept in the host's exact spelling, so comparing the whole set also catches a
    // leftover file or one in the wrong case.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.HostPath("NL")))
      names.insert(entry.path().filename().string());
    return names;
  }

  std::string HostPathOf(const std::string& relative) const { return dir_.HostPath(relative); }

  // The structure every GoldEd index must have: names in the order the
  // reader searches, one address record per address pointing at a name
  // record of that address, in address order.
  void ExpectOrdered(const std::vector<GeName>& names, const std::vector<uint16_t>& addresses) const {
    // The sort key is the 32 bytes at offset 12 of the raw record; equal keys fall back to the
    // address. Two records with the same key and the same address fail, so this check also rules
    // out duplicates.
    for (size_t i = 1; i < names.size(); ++i) {
      const std::string a = names[i - 1].Raw.substr(12, 32), b = names[i].Raw.substr(12, 32);
      ASSERT_TRUE(a < b || (a == b && AddressOf(names[i - 1]) < AddressOf(names[i])))
          << names[i - 1].Name << " before " << names[i].Name;
    }
    // Several names may share one address, but the address file holds one number for each address,
    // so its size is compared with the distinct addresses and not with the names.
    std::set<Address> distinct;
    for (const GeName& n : names) distinct.insert(AddressOf(n));
    ASSERT_EQ(addresses.size(), distinct.size());
    for (size_t i = 0; i < addresses.size(); ++i) {
      ASSERT_LT(addresses[i], names.size());
      // A strict rise forbids repeats. Together with the equal count above, it means that each
      // address is present exactly once.
      if (i > 0) {
        ASSERT_LT(AddressOf(names[addresses[i - 1]]), AddressOf(names[addresses[i]]));
      }
    }
  }
};

// Nodes 1 and 3 have the same sysop on purpose, so that their order in the index depends on the
// address alone. The Down line is there to be left out.
const char kNodes[] =
    "Zone,2,Europe,Amsterdam,Jan_Jansen,31-20-1234,9600,CM\r\n"
    "Host,280,Net_280,Utrecht,Piet_Pietersen,31-30-1111,9600\r\n"
    ",1,First_BBS,Utrecht,John_W._Smith,31-30-2222,9600\r\n"
    "Down,2,Gone,Utrecht,Nobody,-Unpublished-,300\r\n"
    ",3,Third,Utrecht,John_W._Smith,31-30-3333,9600\r\n";
const char kBossPoints[] =
    "Boss,2:280/1\r\n"
    ",1,Point_One,Utrecht,Anna_Bell,-Unpublished-,9600\r\n"
    "Down,2,Gone_Point,Utrecht,Carl_Down,-Unpublished-,9600\r\n";
// One name is written last name first and the other first name first; both must come out as "Last,
// First". 2:280/3 is also a node in kNodes, which gives that address two name records.
const char kUsers[] = "Smith, John 2:280/3\r\nZed Zulu 2:280/9.1\r\n";

TEST_F(CompileGe, TheCurrentFormFieldByField) {
  AddGeList("NODELIST");
  AddGeList("POINTS.LST", tx::kListNodelist, 2);
  AddGeList("USERS.LST", tx::kListUserlist);
  WriteList("NODELIST.130", kNodes);
  WriteList("POINTS.LST", kBossPoints);
  WriteList("USERS.LST", kUsers);
  std::vector<std::string> log = Compile();
  EXPECT_TRUE(HasLine(log, "5Ge including NODELIST.130")) << log_.Text();
  EXPECT_TRUE(HasLine(log, "5Ge including USERS.LST"));
  EXPECT_EQ(CountStarting(log, "5Ge active for "), 1);
  EXPECT_EQ(run_.WarningCount, 0);
  EXPECT_EQ(HostNames(), (std::set<std::string>{"NODELIST.130", "POINTS.LST", "USERS.LST", "goldnode.gxn",
                                                "goldnode.gxa", "goldnode.gxl", "INCLUDED.GE"}));

  const std::string nodes = kNodes, points = kBossPoints;
  // Gives the offset of the first match, so the searched text must not occur earlier in the list.
  // ",1,Point" is found at 14, behind the 12 characters of the Boss line and its line end.
  auto at = [](const std::string& text, const char* line) { return static_cast<uint32_t>(text.find(line)); };
  struct Expected {
    const char* name;
    Address address;
    // The top byte is the number of the list and the lower 24 bits are the offset of the line in
    // it: 0x0100000E is offset 14 in the second list. Entries of a user list have all bits set
    // instead.
    uint32_t pointer;
  };
  // The down node is left out; the down point is kept. Names sort with
  // their first 32 characters, a shorter name first.
  const Expected expected[] = {
      {"Bell, Anna", {2, 280, 1, 1}, 0x01000000 | at(points, ",1,Point")},
      {"Down, Carl", {2, 280, 1, 2}, 0x01000000 | at(points, "Down,2")},
      {"Jansen, Jan", {2, 2, 0, 0}, at(nodes, "Zone")},
      {"Pietersen, Piet", {2, 280, 0, 0}, at(nodes, "Host")},
      {"Smith, John", {2, 280, 3, 0}, 0xFFFFFFFF},
      {"Smith, John W", {2, 280, 1, 0}, at(nodes, ",1,")},
      {"Smith, John W", {2, 280, 3, 0}, at(nodes, ",3,")},
      {"Zulu, Zed", {2, 280, 9, 1}, 0xFFFFFFFF},
  };
  std::vector<GeName> names = DecodeGeNames(dir_.ReadFile("NL/goldnode.gxn"));
  // Fatal, because the loop below indexes the expected table by the position of the decoded
  // record.
  ASSERT_EQ(names.size(), std::size(expected));
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i].Name, expected[i].name) << i;
    EXPECT_EQ(AddressOf(names[i]), expected[i].address) << i;
    EXPECT_EQ(names[i].Pointer, expected[i].pointer) << i;
    // The address file is checked apart from this; here the record must end in two zero bytes
    // after offset 46, which makes it 48 bytes long.
    EXPECT_EQ(names[i].Raw.substr(46), std::string(2, '\0'));
  }
  std::vector<uint16_t> addresses = DecodeGeAddresses(dir_.ReadFile("NL/goldnode.gxa"));
  ExpectOrdered(names, addresses);
  ASSERT_EQ(addresses.size(), 7u) << "2:280/3 is in two lists and once in the address file";
  // Each value is a position in the name file. The lowest address, 2:2/0, belongs to Jansen, who
  // is record 2 by name; 2:280/0 follows with record 3, and point 2:280/1.1 leads back to record
  // 0.
  EXPECT_EQ(addresses[0], 2);
  EXPECT_EQ(addresses[1], 3);
  EXPECT_EQ(addresses[2], 5);
  EXPECT_EQ(addresses[3], 0);
  EXPECT_EQ(addresses[4], 1);
  // Records 4 and 6 both carry 2:280/3, and either one is a valid target for the single address
  // entry.
  EXPECT_TRUE(addresses[5] == 4 || addresses[5] == 6) << addresses[5];
  EXPECT_EQ(addresses[6], 7);
  // Names counts the records and Nodes the distinct addresses: eight names, of which two share
  // 2:280/3, leave seven.
  EXPECT_EQ(ctx_.Counters.Names, 8u);
  EXPECT_EQ(ctx_.Counters.Nodes, 7u);

  // The list file names the host paths GoldED+ opens, with the packed
  // date-time of each file.
  std::string gxl;
  // The lines follow the order of the definitions. The time is printed as a signed 32-bit number,
  // so a value with its top bit set appears with a minus sign.
  for (const char* file : {"NODELIST.130", "POINTS.LST", "USERS.LST"})
    gxl += HostPathOf(std::string("NL/") + file) + " " +
           std::to_string(static_cast<int32_t>(DosTimeOfHostFile(HostPathOf(std::string("NL/") + file)))) + "\r\n";
  EXPECT_EQ(dir_.ReadFile("NL/goldnode.gxl"), gxl);
  std::string included;
  for (const char* file : {"NODELIST.130", "POINTS.LST", "USERS.LST"})
    included += std::string("C:\\NL\\") + file + " " +
                std::to_string(static_cast<int32_t>(DosTimeOfHostFile(HostPathOf(std::string("NL/") + file)))) + "\r\n";
  EXPECT_EQ(dir_.ReadFile("NL/INCLUDED.GE"), included);

  // Compile clears the log first, so the count below covers this second run only.
  log = Compile();
  EXPECT_EQ(CountStarting(log, "5Ge active for "), 0) << "nothing changed";
}

TEST_F(CompileGe, TheOldFormWithAMissingList) {
  cfg_.OldGolded = 1;
  AddGeList("NODELIST");
  AddGeList("MISSING.LST");
  AddGeList("USERS.LST", tx::kListUserlist);
  WriteList("NODELIST.130", kNodes);
  WriteList("USERS.LST", kUsers);
  std::vector<std::string> log = Compile();
  EXPECT_TRUE(HasLine(log, "1Cannot find MISSING.LST"));
  EXPECT_EQ(HostNames().count("goldnode.nix") + HostNames().count("goldnode.aix") + HostNames().count("goldnode.lix"),
            3u);
  EXPECT_EQ(HostNames().count("goldnode.gxn"), 0u);
  std::vector<GeName> names = DecodeGeNames(dir_.ReadFile("NL/goldnode.nix"));
  ExpectOrdered(names, DecodeGeAddresses(dir_.ReadFile("NL/goldnode.aix")));
  // Four entries of the nodelist, without the down node, and two of the user list.
  EXPECT_EQ(names.size(), 6u);

  const std::string lix = dir_.ReadFile("NL/goldnode.lix");
  ASSERT_EQ(lix.size(), 2906u + 160u);
  // A path fills 80 bytes and ends at its first zero byte; whatever follows that byte is not
  // looked at here.
  auto field = [&](size_t at) {
    std::string f = lix.substr(at, 80);
    return f.substr(0, f.find('\0'));
  };
  // Reads four bytes with the lowest first, starting from the last one: 34 12 00 00 in hex gives
  // 0x1234.
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(lix[at + i]);
    return v;
  };
  EXPECT_EQ(static_cast<uint8_t>(lix[0]) | static_cast<uint8_t>(lix[1]) << 8, 3) << "three lists, one missing";
  EXPECT_EQ(field(2), HostPathOf("NL/NODELIST.130"));
  EXPECT_EQ(u32(82), DosTimeOfHostFile(HostPathOf("NL/NODELIST.130")));
  // An entry is 80 bytes of path and 4 of time, so the second begins at 2 + 84 = 86. The user list
  // stands there directly behind the nodelist: the missing list leaves no gap, although the count
  // above includes it.
  EXPECT_EQ(field(86), HostPathOf("NL/USERS.LST"));
  EXPECT_EQ(u32(166), DosTimeOfHostFile(HostPathOf("NL/USERS.LST")));
  // Two entries end at 2 + 2 * 84 = 170; from there to the two index paths all must be zero.
  EXPECT_EQ(lix.substr(170, 2906 - 170), std::string(2906 - 170, '\0'));
  EXPECT_EQ(field(2906), HostPathOf("NL") + "/goldnode.aix");
  EXPECT_EQ(field(2986), HostPathOf("NL") + "/goldnode.nix");
  // The user list's entries carry no line; the nodelist is list 0.
  for (const GeName& n : names) EXPECT_TRUE(n.Pointer == 0xFFFFFFFF || n.Pointer >> 24 == 0) << n.Name;
  // INCLUDED.GE has a line for the missing list too.
  EXPECT_THAT(dir_.ReadFile("NL/INCLUDED.GE"), HasSubstr("C:\\NL\\MISSING.LST 0\r\n"));
}

// The missing list comes first on purpose. If it took a number, the two lists that exist would be
// 1 and 2, and every pointer would lead into the wrong line of the list file.
TEST_F(CompileGe, ListNumbersCountOnlyTheListsFound) {
  AddGeList("GONE.LST");
  AddGeList("NODELIST");
  AddGeList("POINTS.LST", tx::kListNodelist, 2);
  WriteList("NODELIST.130", kNodes);
  WriteList("POINTS.LST", kBossPoints);
  Compile();
  std::set<uint32_t> lists;
  for (const GeName& n : DecodeGeNames(dir_.ReadFile("NL/goldnode.gxn"))) lists.insert(n.Pointer >> 24);
  EXPECT_EQ(lists, (std::set<uint32_t>{0, 1}));
  const std::string gxl = dir_.ReadFile("NL/goldnode.gxl");
  // One line for each list found, so that line numbers and list numbers stay in step.
  EXPECT_EQ(std::count(gxl.begin(), gxl.end(), '\n'), 2);
}

struct PlaceholderCase {
  const char* label;
  const char* list;
};

class GePlaceholder : public CompileGe, public ::testing::WithParamInterface<PlaceholderCase> {};

// Covers two ways to end up with no entry: a list with a comment only, and one whose nodes are all
// down and therefore dropped. Both must still give a readable index with one name record and one
// address that refers to it.
TEST_P(GePlaceholder, AnIndexThatWouldHoldNothingHoldsThePlaceholder) {
  AddGeList("NODELIST", tx::kListNodelist, 2);
  WriteList("NODELIST.130", GetParam().list);
  Compile();
  std::vector<GeName> names = DecodeGeNames(dir_.ReadFile("NL/goldnode.gxn"));
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(AddressOf(names[0]), (Address{tx::NodelistParser::kPlaceholderZone, tx::NodelistParser::kPlaceholderNet,
                                          tx::NodelistParser::kPlaceholderNode, 0}));
  EXPECT_EQ(names[0].Pointer, 0u);
  EXPECT_EQ(names[0].Name, "Keeper, Index");
  EXPECT_EQ(DecodeGeAddresses(dir_.ReadFile("NL/goldnode.gxa")), std::vector<uint16_t>{0});
}

// The label becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GePlaceholder,
                         ::testing::Values(PlaceholderCase{"NoEntry", ";A nothing but a comment\r\n"},
                                           PlaceholderCase{"OnlyDownNodes",
                                                           "Down,1,D,L,S,-,300\r\nDown,2,D,L,T,-,300\r\n"}),
                         [](const auto& info) { return std::string(info.param.label); });

// A list of exactly n entries at distinct addresses of zone `zone`: a Zone
// line, then a Host line before every 1000 nodes.
std::string NumberedList(int n, uint16_t zone) {
  std::string text = "Zone," + std::to_string(zone) + ",Z,L,Zone_Keeper,-Unpublished-,300\r\n";
  // Starting at 1000 makes the first pass write a Host line before any node. For n = 5 the result
  // is the Zone line, Host 101 and nodes 1 to 3.
  int net = 100, node = 1000;  // no net shares the zone line's address
  for (int i = 1; i < n; ++i) {
    if (node == 1000) {
      text += "Host," + std::to_string(++net) + ",H,L,Host_Keeper,-Unpublished-,300\r\n";
      node = 0;
      // The Host line is an entry too and uses up this pass; without that the list would hold more
      // than n entries.
      continue;
    }
    text += "," + std::to_string(++node) + ",S,L,Sysop_" + std::to_string(i) + ",-Unpublished-,300\r\n";
  }
  return text;
}

struct LimitCase {
  const char* label;
  bool old;
  std::vector<int> lists;  // entries of each list
  uint32_t written;
  const char* limitedList;  // nullptr: the limit is not reached
};

class GeLimit : public CompileGe, public ::testing::WithParamInterface<LimitCase> {};

// Fills the index up to its limit and past it. With lists of 20000, 20000 and 5 entries in the old
// form, the first goes in whole, the second gives 12700 to reach 32700, and the third must not be
// opened.
TEST_P(GeLimit, TheLimitStopsTheReading) {
  const LimitCase& c = GetParam();
  cfg_.OldGolded = c.old ? 1 : 0;
  for (size_t i = 0; i < c.lists.size(); ++i) {
    const std::string name = "LIST" + std::to_string(i + 1) + ".NL";
    AddGeList(name);
    // Each list gets a zone of its own, so no address occurs twice and the counts of names,
    // included entries and addresses must all be equal.
    WriteList(name, NumberedList(c.lists[i], static_cast<uint16_t>(i + 1)));
  }
  std::vector<std::string> log = Compile();
  const std::string nameFile = c.old ? "NL/goldnode.nix" : "NL/goldnode.gxn";
  std::vector<GeName> names = DecodeGeNames(dir_.ReadFile(nameFile));
  EXPECT_EQ(names.size(), c.written);
  EXPECT_EQ(ctx_.Counters.Included, c.written);
  EXPECT_EQ(DecodeGeAddresses(dir_.ReadFile(c.old ? "NL/goldnode.aix" : "NL/goldnode.gxa")).size(), c.written);
  const std::string message = std::string("3") + (c.limitedList ? c.limitedList : "") +
                              ", limit reached! cannot include more in a GoldEd index";
  EXPECT_EQ(HasLine(log, message), c.limitedList != nullptr) << log_.Text();
  // Catches a limit line for another list or a repeated one, which the search for the exact
  // message would miss.
  EXPECT_EQ(CountStarting(log, "3"), c.limitedList ? 1 : 0);
  EXPECT_EQ(run_.WarningCount, 0) << "the limit is no warning";
  if (c.limitedList) {
    // No list is started after the one the limit cut short.
    bool after = false;
    for (size_t i = 0; i < c.lists.size(); ++i) {
      const std::string name = "LIST" + std::to_string(i + 1) + ".NL";
      EXPECT_EQ(HasLine(log, "5Ge including " + name), !after) << name;
      // Set only after the check, because the list that was cut short must still have its own
      // "including" line; the lists behind it must not.
      if (name == c.limitedList) after = true;
    }
  }
}

// Each form is tried with exactly its limit, which must pass silently, and with one entry more,
// which must be reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeLimit,
    ::testing::Values(LimitCase{"CurrentAtItsLimit", false, {65500}, 65500, nullptr},
                      LimitCase{"CurrentPastItsLimit", false, {65501}, 65500, "LIST1.NL"},
                      LimitCase{"OldAtItsLimit", true, {32700}, 32700, nullptr},
                      LimitCase{"OldPastItsLimit", true, {32701}, 32700, "LIST1.NL"},
                      LimitCase{"OldInTheSecondOfThreeLists", true, {20000, 20000, 5}, 32700, "LIST2.NL"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CompileGe, FilesOfAnyCaseAreReplacedByLowerCaseOnes) {
  AddGeList("NODELIST");
  WriteList("NODELIST.130", kNodes);
  // The list file exists in two spellings at once, so replacing just the first match would leave a
  // stale twin behind.
  for (const char* f : {"GOLDNODE.GXN", "GoldNode.Gxa", "GOLDNODE.GXL", "goldnode.gxl"}) WriteList(f, "stale");
  Compile(true);
  EXPECT_EQ(HostNames(),
            (std::set<std::string>{"NODELIST.130", "goldnode.gxn", "goldnode.gxa", "goldnode.gxl", "INCLUDED.GE"}));
  EXPECT_EQ(DecodeGeNames(dir_.ReadFile("NL/goldnode.gxn")).size(), 4u);
}

TEST_F(CompileGe, TheUpToDateTestFindsUpperCaseFiles) {
  AddGeList("NODELIST");
  WriteList("NODELIST.130", kNodes);
  Compile();
  // Renaming keeps content and times, so the spelling is the only thing that could make the index
  // look out of date.
  for (const char* f : {"gxn", "gxa", "gxl"})
    std::filesystem::rename(HostPathOf(std::string("NL/goldnode.") + f), HostPathOf(std::string("NL/GOLDNODE.") + f));
  EXPECT_EQ(CountStarting(Compile(), "5Ge active for "), 0);
  // With one of the three files gone the index is incomplete, and an unchanged list must no longer
  // be enough to skip the work.
  std::filesystem::remove(HostPathOf("NL/GOLDNODE.gxa"));
  EXPECT_EQ(CountStarting(Compile(), "5Ge active for "), 1) << "a missing address file";
}

TEST_F(CompileGe, TheInUseCheckFindsATwinOfAnotherCase) {
  AddGeList("NODELIST");
  WriteList("NODELIST.130", kNodes);
  Compile();
  WriteList("GOLDNODE.GXN", "a copy an older reader holds");
  // The lock sits on the upper-case twin while the index just built is the lower-case file. An
  // flock lock belongs to the open file description, so it also conflicts with another open of the
  // file within this same process.
  int fd = open(HostPathOf("NL/GOLDNODE.GXN").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_SH), 0);
  const std::string before = dir_.ReadFile("NL/goldnode.gxn");
  // Forced, because an unchanged list would otherwise end the run before the files need to be
  // replaced.
  std::vector<std::string> log = Compile(true);
  close(fd);
  EXPECT_TRUE(HasLine(log, "1GE index files are currently in use")) << log_.Text();
  EXPECT_EQ(dir_.ReadFile("NL/goldnode.gxn"), before);
}

// Entries whose line begins past 16 MB cannot be pointed at in 24 bits: they
// are refused with one line and one warning, never wrapped.
TEST_F(CompileGe, EntriesPastSixteenMegabytesAreRefused) {
  nlgen::NodelistOptions options;
  options.Entries = 330000;
  options.Zones = 8;
  options.Seed = 3;
  nlgen::ListStats stats = nlgen::WriteNodelist(options, dir_.HostPath("NL/NODELIST.005"));
  // A precondition of the test: the generated list has to reach well beyond the 16 MB mark, or
  // nothing would be refused.
  ASSERT_GT(stats.Bytes, 17u << 20);
  const std::string text = dir_.ReadFile("NL/NODELIST.005");
  // Only the zone that spans the 16 MB mark is taken, so that the limit is
  // not reached.
  const std::vector<ListEntry> all = ScanList(text);
  // 16 << 20 is 2 to the power of 24, the first offset that no longer fits below the list number
  // in a pointer.
  const auto mark = std::find_if(all.begin(), all.end(), [](const ListEntry& e) { return e.Offset >= 16u << 20; });
  ASSERT_NE(mark, all.end());
  const uint16_t spanning = mark->Zone;
  std::vector<ListEntry> zone;
  for (const ListEntry& e : all)
    if (e.Zone == spanning && e.Keyword != "DOWN") zone.push_back(e);
  // These three make sure that the chosen zone has entries on both sides of the mark and too few
  // to reach the limit of 65500, which would stop the reading for another reason.
  ASSERT_LT(zone.front().Offset, 16u << 20);
  ASSERT_GT(zone.back().Offset, 16u << 20);
  ASSERT_LT(zone.size(), 65500u);
  cfg_.GoldedDefault = 1;
  std::string pattern = std::to_string(spanning);
  // The pattern is padded with spaces to five characters, so zone 2 becomes "2" and four spaces.
  pattern.resize(5, ' ');
  cfg_.NodeTable = {{tx::kNodeInclude | int32_t{tx::kTargetGe}, pattern, "", {}, ""}};
  AddGeList("NODELIST");
  std::vector<std::string> log = Compile();

  const auto firstPast =
      std::find_if(zone.begin(), zone.end(), [](const ListEntry& e) { return e.Offset >= 16u << 20; });
  // Entries of the zone ahead of the mark; this is exactly how many names the index must hold.
  const size_t before = static_cast<size_t>(firstPast - zone.begin());
  // Line numbers count from 1, so the number is the line ends before the entry plus one.
  const auto lineNumber = std::count(text.begin(), text.begin() + firstPast->Offset, '\n') + 1;
  EXPECT_TRUE(HasLine(log, "1NODELIST.005 (#" + std::to_string(lineNumber) +
                               ") begins past 16 MB: the entries from there on are left out of the GoldEd index"))
      << log_.Text().substr(0, 2000);
  EXPECT_EQ(CountStarting(log, "1"), 1);
  EXPECT_EQ(run_.WarningCount, 1);
  EXPECT_EQ(ctx_.Counters.Names, before);

  std::vector<GeName> names = DecodeGeNames(dir_.ReadFile("NL/goldnode.gxn"));
  ASSERT_EQ(names.size(), before);
  std::map<Address, uint32_t> offsets;
  for (auto it = zone.begin(); it != firstPast; ++it) offsets[{it->Zone, it->Net, it->Node, it->Point}] = it->Offset;
  for (const GeName& n : names) {
    // An offset that spilled over 24 bits would show up as a list number other than 0.
    ASSERT_EQ(n.Pointer >> 24, 0u);
    auto found = offsets.find(AddressOf(n));
    ASSERT_NE(found, offsets.end()) << n.Name;
    EXPECT_EQ(n.Pointer, found->second) << n.Name;
  }
}

// Empty lines are dropped, and a last line without a line end is still returned.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    if (end > at) lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The characters of a name, without the separators that the sort name and
// the list's own spelling differ in, in order.
std::string Letters(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '_' || c == '.' || c == ',') continue;
    out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The real list of 2 May 2014 with a point list and a user list made from it
// by the project's generator: every entry that is not a down node is found
// in the address file, and its name record points at its own line.
TEST_F(CompileGe, TheRealNodelistWithPointsAndUsersEntryByEntry) {
  WriteList("NODELIST.122", ReadTestData("real/NODELIST.122"));
  nlgen::PointlistOptions points;
  points.Form = nlgen::PointForm::Boss;
  points.Entries = 3000;
  points.NodelistPath = dir_.HostPath("NL/NODELIST.122");
  nlgen::WritePointlist(points, dir_.HostPath("NL/POINTS.122"));
  nlgen::UserlistOptions users;
  users.Entries = 2000;
  users.NodelistPath = points.NodelistPath;
  nlgen::WriteUserlist(users, dir_.HostPath("NL/USERS.LST"));
  AddGeList("NODELIST");
  AddGeList("POINTS", tx::kListNodelist, 2);
  AddGeList("USERS.LST", tx::kListUserlist);
  std::vector<std::string> log = Compile();
  // Level 5 lines only: a warning, a missing list or a reached limit would begin with another
  // digit.
  for (const auto& l : log) EXPECT_EQ(l[0], '5') << l;

  const std::string texts[] = {dir_.ReadFile("NL/NODELIST.122"), dir_.ReadFile("NL/POINTS.122")};
  std::map<Address, std::vector<ListEntry>> expected;  // by address: the lines of each list
  for (uint32_t list = 0; list < 2; ++list)
    for (ListEntry e : ScanList(texts[list], 2)) {
      // Boss lines only name the node of the points below them. A down node is left out, while a
      // down point stays, as its point number is not 0.
      if (e.IsBoss || (e.Keyword == "DOWN" && e.Point == 0)) continue;
      // Puts the list number in the top byte, so that the offset can be compared with a pointer
      // from the index as it stands.
      e.Offset |= list << 24;
      expected[{e.Zone, e.Net, e.Node, e.Point}].push_back(e);
    }
  // The user list's entries: the name before the address.
  std::set<std::pair<std::string, Address>> userEntries;
  for (const std::string& line : SplitLines(dir_.ReadFile("NL/USERS.LST"))) {
    // The address stands behind the last space, since the name itself may contain spaces.
    size_t space = line.rfind(' ');
    unsigned z = 0, n = 0, d = 0, p = 0;
    // Three numbers are enough: without a point part p keeps its 0, which is how the index stores
    // a node.
    ASSERT_GE(std::sscanf(line.c_str() + space + 1, "%u:%u/%u.%u", &z, &n, &d, &p), 3) << line;
    userEntries.insert({Letters(line.substr(0, space)), {z, n, d, p}});
  }

  std::vector<GeName> names = DecodeGeNames(dir_.ReadFile("NL/goldnode.gxn"));
  std::vector<uint16_t> addresses = DecodeGeAddresses(dir_.ReadFile("NL/goldnode.gxa"));
  ExpectOrdered(names, addresses);
  std::set<uint32_t> pointed;
  std::set<std::pair<std::string, Address>> fromUsers;
  for (const GeName& n : names) {
    if (n.Pointer == 0xFFFFFFFF) {
      if (n.Name.size() < 34) {  // a name cut to 34 characters keeps only part of its letters
        EXPECT_TRUE(userEntries.count({Letters(n.Name), AddressOf(n)})) << n.Name;
      }
      fromUsers.insert({Letters(n.Name), AddressOf(n)});
      continue;
    }
    auto found = expected.find(AddressOf(n));
    ASSERT_NE(found, expected.end()) << n.Name;
    // One address may have several lines, so the pointer must match one of them and not just the
    // first.
    auto line = std::find_if(found->second.begin(), found->second.end(),
                             [&](const ListEntry& e) { return e.Offset == n.Pointer; });
    ASSERT_NE(line, found->second.end()) << n.Name << " points at no line of its address";
    // Long names are not compared, because the index may have cut them and their letters would
    // differ.
    if (line->Sysop.size() < 30) {
      EXPECT_EQ(Letters(n.Name), Letters(line->Sysop)) << n.Name << " / " << line->Sysop;
    }
    pointed.insert(n.Pointer);
  }
  // A line without a record of its own shares name and address with a user
  // entry, of which one record stays.
  for (const auto& [address, entries] : expected)
    for (const ListEntry& e : entries)
      if (!pointed.count(e.Offset) && e.Sysop.size() < 30) {
        // Such a line is acceptable only if a user entry with the same letters and address is in
        // the index; otherwise the entry was lost.
        EXPECT_TRUE(fromUsers.count({Letters(e.Sysop), address})) << e.Sysop;
      }
  // Both sets drop repeats, so the sum falls short if two records point at one line or if a user
  // entry is stored twice.
  EXPECT_EQ(fromUsers.size() + pointed.size(), names.size());
  // Every address of the lists is found through the address file.
  std::set<Address> inIndex;
  // Goes through the address file and not the name file, because a reader that looks up an address
  // finds only what is listed there.
  for (uint16_t number : addresses) inIndex.insert(AddressOf(names[number]));
  for (const auto& [address, entries] : expected) EXPECT_TRUE(inIndex.count(address)) << std::get<2>(address);
}

}  // namespace
}  // namespace txtest
