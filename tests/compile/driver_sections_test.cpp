// The compile phase with the section indexes of Remote Access, Termail and
// McMail, run in-process on scratch trees; every file is read back from its
// published layout.
#include <algorithm>
#include <filesystem>

#include "bench/nlgen/nlgen.h"
#include "compile/compile_driver.h"
#include "tests/compile/driver_fixture.h"
#include "tests/support/index_decode.h"

namespace txtest {
namespace {

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int CountStarting(const std::vector<std::string>& lines, const std::string& start) {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
}

// One type of section index: its bit, its files below the scratch tree.
struct SectionType {
  const char* label;
  uint16_t target;
  const char* screenCode;
  const char* index;  // relative to the scratch tree
  const char* lists;
  const char* included;  // nullptr: none
};

const SectionType kRa{"Ra", tx::kTargetRa, "Ra", "NL/NODEIDX.RA", "NL/NODEINC.RA", nullptr};
const SectionType kTm{"Tm", tx::kTargetTm, "Tm", "TM/TM-NODE.IDX", "TM/TM-NODE.INC", nullptr};
const SectionType kMc{"Mc", tx::kTargetMc, "Mc", "NL/NODEX.MMI", "NL/NODEX.MMN", "NL/INCLUDED.MC"};

class CompileSections : public CompileTree {
 protected:
  CompileSections() {
    dir_.MakeDirs("TM");
    cfg_.TerPath = "C:\\TM\\";
    run_.WarningCount = 0;
  }
  uint32_t TimeOf(const std::string& file) const { return DosTimeOfHostFile(dir_.HostPath("NL/" + file)); }
  std::vector<Section> Sections(const SectionType& t) const { return DecodeSections(dir_.ReadFile(t.index)); }
  std::vector<ListName> Lists(const SectionType& t) const { return DecodeListNames(dir_.ReadFile(t.lists)); }
};

const char kZoneList[] =
    ";A header\r\n"
    "Zone,2,Europe,Amsterdam,Jan_Jansen,31-20-1234,9600\r\n"
    ",507,Coordinator,Amsterdam,Jan_Jansen,31-20-1234,9600\r\n"
    "Region,24,Germany,Berlin,Hans_Meier,49-30-1,9600\r\n"
    "Host,2401,Berlin,Berlin,Karl_Koch,49-30-2,9600\r\n"
    ",1,Node,Berlin,Otto_Ott,49-30-3,9600\r\n"
    "Bogus,7,malformed,x,y,z,300\r\n"
    "Host,2402,Potsdam,Potsdam,Eva_Engel,49-33-4,9600\r\n";
const char kRegional[] =
    "Region,28,Nederland,Utrecht,Piet_Pietersen,31-30-1,9600\r\n"
    "Host,280,Utrecht,Utrecht,Kees_Koek,31-30-2,9600\r\n";
const char kNetList[] =
    "Host,201,Net_201,Stockholm,Sven_Svensson,46-8-1,9600\r\n"
    ",1,Node,Stockholm,Olle_Olsson,46-8-2,9600\r\n";
const char kBossPoints[] =
    ";S points\r\n"
    "Boss,2:280/1\r\n"
    "\r\n"
    ",1,Point,Utrecht,Anna_Bell,-Unpublished-,9600\r\n"
    "Boss,2:280/2\r\n"
    ";\r\n"
    ",1,Point,Utrecht,Carl_Cool,-Unpublished-,9600\r\n";

uint32_t At(const std::string& text, const std::string& line) { return static_cast<uint32_t>(text.find(line)); }

// The Remote Access and Termail forms are one compiler in two places.
class ZoneIndex : public CompileSections, public ::testing::WithParamInterface<SectionType> {};

TEST_P(ZoneIndex, ZonesRegionsAndNetsOfEveryListInListOrder) {
  const SectionType& t = GetParam();
  AddList("NODELIST", tx::kListNodelist, t.target);
  AddList("MISSING.LST", tx::kListNodelist, t.target);
  AddList("REGION.LST", tx::kListNodelist, t.target, 2);
  AddList("POINTS.LST", tx::kListNodelist, t.target, 2);
  WriteList("NODELIST.130", kZoneList);
  WriteList("REGION.LST", kRegional);
  WriteList("POINTS.LST", kBossPoints);
  std::vector<std::string> log = Compile();
  const std::string code = t.screenCode;
  EXPECT_TRUE(HasLine(log, "5" + code + " including NODELIST.130")) << log_.Text();
  EXPECT_TRUE(HasLine(log, "5" + code + " including POINTS.LST"));
  EXPECT_EQ(CountStarting(log, "5" + code + " active for "), 1);
  EXPECT_EQ(CountStarting(log, "1"), 1) << "a malformed line is skipped without a message";
  EXPECT_TRUE(HasLine(log, "1Cannot find MISSING.LST"));

  // The missing list uses up number 2; the point list gives no section.
  const std::vector<Section> expected = {
      {0, 2, 0, 1, At(kZoneList, "Zone")},
      {1, 24, 0, 1, At(kZoneList, "Region")},
      {2, 2401, 0, 1, At(kZoneList, "Host,2401")},
      {2, 2402, 0, 1, At(kZoneList, "Host,2402")},
      {0, 2, 0, 3, 0},
      {1, 28, 0, 3, 0},
      {2, 280, 0, 3, At(kRegional, "Host")},
  };
  EXPECT_EQ(Sections(t), expected);
  const std::vector<ListName> lists = {{"NODELIST.130", TimeOf("NODELIST.130")},
                                       {"MISSING.LST", 0},
                                       {"REGION.LST", TimeOf("REGION.LST")},
                                       {"POINTS.LST", TimeOf("POINTS.LST")}};
  EXPECT_EQ(Lists(t), lists);
  EXPECT_FALSE(dir_.Exists("NL/INCLUDED.RA"));

  EXPECT_EQ(CountStarting(Compile(), "5" + code + " active for "), 0) << "nothing changed";
}

TEST_P(ZoneIndex, TheIncFileDecidesWhatIsStale) {
  const SectionType& t = GetParam();
  const std::string code = t.screenCode;
  AddList("NODELIST", tx::kListNodelist, t.target);
  AddList("NETLIST.LST", tx::kListNodelist, t.target, 2);
  WriteList("NODELIST.130", kZoneList);
  WriteList("NETLIST.LST", kNetList);
  Compile();
  const std::string inc = dir_.ReadFile(t.lists);
  auto rebuilt = [&] { return CountStarting(Compile(), "5" + code + " active for ") == 1; };

  // Records naming no list do not count, a list named in any case does.
  std::string lower = inc;
  for (size_t i = 1; i < 13; ++i) lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i])));
  dir_.WriteFile(t.lists, lower + std::string("\x07OLD.LST\0\0\0\0\0\x01\0\0\0", 17));
  EXPECT_FALSE(rebuilt());
  // The same list twice cannot stand in for the other one.
  dir_.WriteFile(t.lists, inc.substr(0, 17) + inc.substr(0, 17));
  EXPECT_TRUE(rebuilt());
  EXPECT_FALSE(rebuilt());
  // A changed date-time, a short .INC file, a missing index file.
  std::filesystem::last_write_time(
      dir_.HostPath("NL/NETLIST.LST"),
      std::filesystem::last_write_time(dir_.HostPath("NL/NETLIST.LST")) - std::chrono::hours(30));
  EXPECT_TRUE(rebuilt());
  dir_.WriteFile(t.lists, "x");
  EXPECT_TRUE(rebuilt());
  std::filesystem::remove(dir_.HostPath(t.index));
  EXPECT_TRUE(rebuilt());
  EXPECT_FALSE(rebuilt());
  EXPECT_EQ(Sections(t).size(), 4u + 2u);
}

INSTANTIATE_TEST_SUITE_P(Types, ZoneIndex, ::testing::Values(kRa, kTm),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CompileSections, McMailFillsInLevelsAndTakesBossSections) {
  AddList("NODELIST", tx::kListNodelist, tx::kTargetMc);
  AddList("USERS.LST", tx::kListUserlist, tx::kTargetMc);
  AddList("MISSING.LST", tx::kListNodelist, tx::kTargetMc);
  AddList("NETLIST.LST", tx::kListNodelist, tx::kTargetMc, 2);
  AddList("POINTS.LST", tx::kListNodelist, tx::kTargetMc, 2);
  WriteList("NODELIST.130", kZoneList);
  WriteList("USERS.LST", "Smith, John 2:280/3\r\n");
  WriteList("NETLIST.LST", kNetList);
  WriteList("POINTS.LST", kBossPoints);
  std::vector<std::string> log = Compile();
  EXPECT_FALSE(HasLine(log, "5Mc including USERS.LST")) << log_.Text();
  EXPECT_EQ(CountStarting(log, "5Mc active for "), 1);

  const std::string points = kBossPoints;
  const std::vector<Section> expected = {
      // A list beginning with its zone needs no filler.
      {0, 2, 0, 1, At(kZoneList, "Zone")},
      {1, 24, 0, 1, At(kZoneList, "Region")},
      {2, 2401, 0, 1, At(kZoneList, "Host,2401")},
      {2, 2402, 0, 1, At(kZoneList, "Host,2402")},
      // The user list has no number; the missing list uses up 2. A net list
      // gets zone and region, all at its Host line.
      {0, 2, 0, 3, 0},
      {1, 201, 0, 3, 0},
      {2, 201, 0, 3, 0},
      // Boss form: a zone 0 before the first section, then nets 0; the blank
      // and comment lines after a Boss line are no sections.
      {0, 0, 0, 4, At(points, "Boss,2:280/1")},
      {2, 0, 0, 4, At(points, "Boss,2:280/1")},
      {2, 0, 0, 4, At(points, "Boss,2:280/2")},
  };
  EXPECT_EQ(DecodeSections(dir_.ReadFile("NL/NODEX.MMI")), expected);
  const std::vector<ListName> lists = {{"NODELIST.130", TimeOf("NODELIST.130")},
                                       {"MISSING.LST", 0},
                                       {"NETLIST.LST", TimeOf("NETLIST.LST")},
                                       {"POINTS.LST", TimeOf("POINTS.LST")}};
  EXPECT_EQ(DecodeListNames(dir_.ReadFile("NL/NODEX.MMN")), lists);
  // One line per taking-part definition, the user list's too.
  std::string included;
  for (const char* f : {"NODELIST.130", "USERS.LST", "MISSING.LST", "NETLIST.LST", "POINTS.LST"})
    included += std::string("C:\\NL\\") + f + " " +
                std::to_string(std::string(f) == "MISSING.LST" ? 0 : static_cast<int32_t>(TimeOf(f))) + "\r\n";
  EXPECT_EQ(dir_.ReadFile("NL/INCLUDED.MC"), included);

  EXPECT_EQ(CountStarting(Compile(), "5Mc active for "), 0);
  std::filesystem::remove(dir_.HostPath("NL/NODEX.MMI"));
  EXPECT_EQ(CountStarting(Compile(), "5Mc active for "), 1) << "a lost index file is built again";
}

TEST_F(CompileSections, ARegionalListStartingWithAHost) {
  AddList("REGION.LST", tx::kListNodelist, tx::kTargetMc | tx::kTargetRa, 2);
  WriteList("REGION.LST", "Host,201,Net,City,Sysop_Name,1-2-3,9600\r\n");
  Compile();
  EXPECT_EQ(DecodeSections(dir_.ReadFile("NL/NODEX.MMI")),
            (std::vector<Section>{{0, 2, 0, 1, 0}, {1, 201, 0, 1, 0}, {2, 201, 0, 1, 0}}));
  EXPECT_EQ(DecodeSections(dir_.ReadFile("NL/NODEIDX.RA")), (std::vector<Section>{{0, 2, 0, 1, 0}, {2, 201, 0, 1, 0}}));
}

// The real list of 2 May 2014: one record per Zone, Region and Host line,
// each at the offset of its own line.
TEST_F(CompileSections, TheRealNodelistSectionBySection) {
  const std::string text = ReadTestData("real/NODELIST.122");
  WriteList("NODELIST.122", text);
  nlgen::PointlistOptions points;
  points.Form = nlgen::PointForm::Boss;
  points.Entries = 2000;
  points.NodelistPath = dir_.HostPath("NL/NODELIST.122");
  nlgen::WritePointlist(points, dir_.HostPath("NL/POINTS.122"));
  const uint16_t all = tx::kTargetRa | tx::kTargetTm | tx::kTargetMc;
  AddList("NODELIST", tx::kListNodelist, all);
  AddList("POINTS", tx::kListNodelist, all, 2);
  std::vector<std::string> log = Compile();
  for (const auto& l : log) EXPECT_EQ(l[0], '5') << l;

  std::vector<Section> expected;
  for (const ListEntry& e : ScanList(text)) {
    if (e.Keyword == "ZONE") expected.push_back({0, e.Zone, 0, 1, e.Offset});
    if (e.Keyword == "REGION") expected.push_back({1, e.Net, 0, 1, e.Offset});
    if (e.Keyword == "HOST") expected.push_back({2, e.Net, 0, 1, e.Offset});
  }
  ASSERT_EQ(expected.size(), 4u + 33u + 211u);
  EXPECT_EQ(expected.front().Type, 0) << "the list begins with its zone";
  EXPECT_EQ(DecodeSections(dir_.ReadFile("NL/NODEIDX.RA")), expected);
  EXPECT_EQ(DecodeSections(dir_.ReadFile("TM/TM-NODE.IDX")), expected);
  const std::vector<ListName> lists = {{"NODELIST.122", TimeOf("NODELIST.122")}, {"POINTS.122", TimeOf("POINTS.122")}};
  EXPECT_EQ(DecodeListNames(dir_.ReadFile("NL/NODEINC.RA")), lists);
  EXPECT_EQ(DecodeListNames(dir_.ReadFile("TM/TM-NODE.INC")), lists);

  // McMail adds a section for every Boss line of the point list.
  std::vector<Section> mc = expected;
  bool first = true;
  for (const ListEntry& e : ScanList(dir_.ReadFile("NL/POINTS.122"))) {
    if (!e.IsBoss) continue;
    if (first) mc.push_back({0, 0, 0, 2, e.Offset});
    mc.push_back({2, 0, 0, 2, e.Offset});
    first = false;
  }
  ASSERT_GT(mc.size(), expected.size() + 100);
  EXPECT_EQ(DecodeSections(dir_.ReadFile("NL/NODEX.MMI")), mc);
  EXPECT_EQ(DecodeListNames(dir_.ReadFile("NL/NODEX.MMN")), lists);
  // Each offset lands on the line its record names.
  for (const Section& s : expected) {
    const std::string line = text.substr(s.Offset, text.find('\r', s.Offset) - s.Offset);
    const char* keyword = s.Type == 0 ? "Zone," : s.Type == 1 ? "Region," : "Host,";
    EXPECT_EQ(line.rfind(keyword + std::to_string(s.Number) + ",", 0), 0u) << line;
  }
}

}  // namespace
}  // namespace txtest

namespace txtest {
namespace {

// A list number that no longer fits its field would wrap onto another list:
// the lists past the last number are left out with a line and a warning.
struct ListLimitCase {
  const char* label;
  uint16_t target;
  int lists;  // the most an index can number
  const char* code;
  const char* index;
};

class ListNumberLimit : public CompileSections, public ::testing::WithParamInterface<ListLimitCase> {};

TEST_P(ListNumberLimit, ListsPastTheLastNumberAreLeftOut) {
  const ListLimitCase& c = GetParam();
  for (int i = 1; i <= c.lists + 1; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "L%03d.NL", i);
    AddList(name, tx::kListNodelist, c.target, 2);
    WriteList(name, "Host," + std::to_string(i) + ",Net,City,Sysop_Name,1-2-3,9600\r\n");
  }
  std::vector<std::string> log = Compile();
  char last[16];
  std::snprintf(last, sizeof last, "L%03d.NL", c.lists + 1);
  EXPECT_TRUE(HasLine(log, std::string("1") + c.code + " index holds at most " + std::to_string(c.lists) + " lists, " +
                               last + " left out"))
      << log_.Text().substr(log_.Text().size() - 500);
  EXPECT_EQ(run_.WarningCount, 1);
  const std::string index = dir_.ReadFile(c.index);
  if (c.target == tx::kTargetGe) {
    std::vector<GeName> names = DecodeGeNames(index);
    ASSERT_EQ(names.size(), static_cast<size_t>(c.lists));
    for (const GeName& n : names) EXPECT_EQ(n.Pointer >> 24, n.Net - 1u) << n.Net;
  } else {
    std::vector<Section> sections = DecodeSections(index);
    // A list of one net: its zone and net, and for McMail the region too.
    ASSERT_EQ(sections.size(), (c.target == tx::kTargetMc ? 3u : 2u) * static_cast<size_t>(c.lists));
    for (const Section& s : sections) EXPECT_EQ(s.List, s.Type == 0 ? s.List : s.Number) << s.Number;
  }
}

INSTANTIATE_TEST_SUITE_P(Types, ListNumberLimit,
                         ::testing::Values(ListLimitCase{"Ge", tx::kTargetGe, 256, "GE", "NL/goldnode.gxn"},
                                           ListLimitCase{"Ra", tx::kTargetRa, 255, "RA", "NL/NODEIDX.RA"},
                                           ListLimitCase{"Mc", tx::kTargetMc, 255, "MC", "NL/NODEX.MMI"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace txtest
