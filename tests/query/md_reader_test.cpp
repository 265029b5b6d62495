// The Maindoor reader on index files built here from the layout.
#include <algorithm>

#include "platform/files.h"
#include "query/readers.h"
#include "tests/query/index_bytes.h"
#include "tests/query/query_fixture.h"

namespace txtest {
namespace {

using tx::query::kMaindoorReader;

const std::string kMain = Lines({
    ";A main nodelist",
    "Zone,2,Europe,Brussels,Zora_Zone,32-1-111,9600,CM",
    "Host,280,Netherlands,Utrecht,Henk_Host,31-30-280,9600,CM",
    ",1,First_BBS,Utrecht,John_Smith,31-30-1111,9600,CM,XA",
    ",2,Second_BBS,Delft,John_Smith,31-15-2222,9600",
    "Down,3,Gone_BBS,Delft,Dan_Down,-Unpublished-,300",
    ",4,Quiet_BBS,Delft,,-Unpublished-,300",
});
const std::string kPointList = Lines({"Boss,2:280/1", ",1,Point_One,Utrecht,Pete_Point,-Unpublished-,9600"});
// The line of a point on hold begins with the rest of its keyword.
const std::string kMdPoints = Lines({",1,Point_One,Utrecht,Pete_Point,-Unpublished-,9600",
                                     ",old,2,Point_Two,Utrecht,Hal_Hold,-Unpublished-,9600"});

// One row feeds both trees: the name key takes Name and Where, the address key takes everything
// but Name and Data, and Data is the pointer stored in either tree.
struct Md {
  char Class;
  std::string Name;
  Address Where;
  unsigned List, Boss;
  char Type;
  uint32_t Data;
};

// Writes a small complete index before each test. The order matters: the lists come first, because
// the trees hold offsets into them and INCLUDED.MD records their file times. A test that changes
// entries_ has to call WriteTrees() again.
class MdIndex : public IndexDir {
 protected:
  MdIndex() {
    Write("NODELIST.130", kMain);
    Write("POINTS.130", kPointList);
    Write("MDPOINTS.LST", kMdPoints);
    Write("FILEIDX.MDX", Lines({"NODELIST.130 0", "POINTS.130 1"}));
    auto at = [](const char* line) { return OffsetOf(kMain, line); };
    // The host and the zone each appear twice, under class N and under O or Z, so an address
    // lookup gives two hits for them. Points carry list 1 and their boss's node number.
    entries_ = {
        {'N', "down_dan", {2, 280, 3, 0}, 0, 0, 'D', at("Down,3")},
        {'N', "host_henk", {2, 280, 0, 0}, 0, 0, 'O', at("Host,280")},
        {'N', "smith_john", {2, 280, 1, 0}, 0, 0, '@', at(",1,")},
        {'N', "smith_john", {2, 280, 2, 0}, 0, 0, '@', at(",2,")},
        {'N', "zone_zora", {2, 2, 0, 0}, 0, 0, 'Z', at("Zone,2")},
        {'O', "host_henk", {2, 280, 0, 0}, 0, 0, 'O', at("Host,280")},
        {'P', "point_pete", {2, 280, 1, 1}, 1, 1, '@', 0x01000000u},
        {'P', "hold_hal", {2, 280, 1, 2}, 1, 1, 'L', 0x01000000u | OffsetOf(kMdPoints, ",old,2,")},
        {'N', "", {2, 280, 4, 0}, 0, 0, '@', at(",4,")},  // a sysop without a name
        {'Z', "zone_zora", {2, 2, 0, 0}, 0, 0, 'Z', at("Zone,2")},
    };
    WriteTrees();
    std::string included;
    // The times are read back from the files just written and stored as signed decimal text.
    // Rewriting or touching a list later makes its line here out of date.
    for (const char* list : {"NODELIST.130", "POINTS.130"})
      included += std::string("C:\\IDX\\") + list + " " + std::to_string(static_cast<int32_t>(TimeOf(list))) + "\r\n";
    Write("INCLUDED.MD", included);
  }

  // The name keys in the order of their records (class, name, address); the
  // address keys by class and address.
  void WriteTrees() {
    // The class letter decides the order but isn't part of a name key, so the names in the file
    // start over where a class begins. The rows of the constructor give three runs: class N up to
    // "zone_zora", then "host_henk" of O, then "hold_hal" of P. Class Z continues the third run,
    // since "zone_zora" follows "point_pete".
    std::vector<Md> byName = entries_, byAddress = entries_;
    std::stable_sort(byName.begin(), byName.end(), [](const Md& a, const Md& b) {
      return std::tie(a.Class, a.Name, a.Where) < std::tie(b.Class, b.Name, b.Where);
    });
    std::stable_sort(byAddress.begin(), byAddress.end(),
                     [](const Md& a, const Md& b) { return std::tie(a.Class, a.Where) < std::tie(b.Class, b.Where); });
    std::vector<MdItem> names, nodes;
    for (const Md& e : byName) names.push_back({MdNameKey(e.Name, e.Where), e.Data});
    for (const Md& e : byAddress) nodes.push_back({MdoorKey(e.Class, e.Where, e.List, e.Boss, e.Type), e.Data});
    Write("MDNAMES.NDX", BuildMdTree(names));
    Write("MDOOR.NDX", BuildMdTree(nodes));
  }

  std::vector<Md> entries_;
};

TEST_F(MdIndex, FindsAddressesInEveryClassAndNamesThroughTheRuns) {
  // From is compared with the end of the reported path, so the directory isn't fixed here. An
  // empty Kind means that the kind isn't checked, as in the rows that look up names.
  struct Case {
    const char* Target;
    size_t Hits;
    const char* From;
    uint64_t Line;
    const char* Sysop;
    const char* Kind;
  };
  const Case cases[] = {
      {"2:280/1", 1, "NODELIST.130", 4, "John Smith", "node"},
      {"2:280/0", 2, "NODELIST.130", 3, "Henk Host", "host or region"},  // a node and a coordinator
      {"2:2/0", 2, "NODELIST.130", 2, "Zora Zone", "zone"},
      {"2:280/3", 1, "NODELIST.130", 6, "Dan Down", "down"},  // down nodes are in
      {"2:280/1.1", 1, "MDPOINTS.LST", 1, "Pete Point", "node"},
      {"2:280/1.2", 1, "MDPOINTS.LST", 2, "Hal Hold", "hold"},
      {"2:280/4", 1, "NODELIST.130", 7, "", "node"},
      {"2:280/9", 0, "", 0, "", ""},
      {"2:280/1.3", 0, "", 0, "", ""},
      {"Henk Host", 1, "NODELIST.130", 3, "Henk Host", ""},  // the coordinator's copy once
      {"Pete Point", 1, "MDPOINTS.LST", 1, "Pete Point", ""},
      {"Zora Zone", 1, "NODELIST.130", 2, "Zora Zone", ""},
      {"Nobody At All", 0, "", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Target);
    tx::query::LookupResult r = Find(kMaindoorReader, c.Target);
    EXPECT_TRUE(r.Errors.empty()) << JoinedTexts(r.Errors);
    ASSERT_EQ(r.Entries.size(), c.Hits);
    // Without a hit there is no first entry to compare. For two hits the loop checks just the
    // first; the second ones are checked after it.
    if (c.Hits == 0) continue;
    const tx::query::FoundEntry& e = r.Entries[0];
    std::string from = e.From;
    EXPECT_EQ(from.substr(from.size() - std::string(c.From).size()), c.From);
    EXPECT_EQ(e.Line, c.Line);
    EXPECT_EQ(e.Sysop, c.Sysop);
    if (*c.Kind != 0) {
      EXPECT_EQ(e.Kind, c.Kind);
    }
  }
  tx::query::LookupResult host = Find(kMaindoorReader, "2:280/0");
  EXPECT_EQ(host.Entries[1].Kind, "host or region (the coordinator's second entry)");
  // Two nodes share this sysop, so the name must give both, in the order of their addresses.
  tx::query::LookupResult shared = Find(kMaindoorReader, "John Smith");
  ASSERT_EQ(shared.Entries.size(), 2u);
  EXPECT_EQ(shared.Entries[0].Where, (Address{2, 280, 1, 0}));
  EXPECT_EQ(shared.Entries[1].Where, (Address{2, 280, 2, 0}));
}

TEST_F(MdIndex, AnIndexInOneBlockIsBlockZeroAndItsCopy) {
  const std::string names = Read("MDNAMES.NDX");
  // 2054 is block 0 with 1030 bytes and one block of 1024. The comparison starts at byte 4 because
  // the first four bytes differ: block 0 gives 0 as its own offset and the copy gives 1030.
  ASSERT_EQ(names.size(), 2054u);
  EXPECT_EQ(names.substr(4, 1020), names.substr(1030 + 4, 1020));
  tx::query::CheckReport report = Check(kMaindoorReader);
  EXPECT_EQ(report.Faults(), 0u) << JoinedTexts(report.FaultTexts());
  EXPECT_TRUE(AnyHas(report.Notes(), "MDNAMES.NDX: 10 entries in 3 runs")) << JoinedTexts(report.Notes());
}

// Many nodes and as many points: trees of several levels whose name runs
// (nodes, then points) overlap in the alphabet.
class MdBig : public MdIndex {
 protected:
  // Replaces the lists and entries of the base class with n nodes and one point under each.
  // POINTS.130 stays as the constructor wrote it, but INCLUDED.MD is written again because
  // NODELIST.130 has a new time.
  void Build(int n) {
    std::vector<std::string> lines = {"Host,280,Net,Utrecht,Henk_Host,-Unpublished-,300"};
    std::vector<std::string> points;
    for (int i = 1; i <= n; ++i) {
      lines.push_back("," + std::to_string(i) + ",Board,Town,Node_" + std::to_string(i) + ",-Unpublished-,300");
      points.push_back(",1,Point,Town,Point_" + std::to_string(i) + ",-Unpublished-,300");
    }
    const std::string list = Lines(lines), mdpoints = Lines(points);
    Write("NODELIST.130", list);
    Write("MDPOINTS.LST", mdpoints);
    entries_.clear();
    for (int i = 1; i <= n; ++i) {
      Address node{2, 280, static_cast<uint16_t>(i), 0}, point{2, 280, static_cast<uint16_t>(i), 1};
      // The comma after the number keeps node 1 from matching the line of node 10. All point lines
      // begin alike, so their search text runs on to the name and its comma.
      entries_.push_back({'N', "node_" + std::to_string(i), node, 0, 0, '@', OffsetOf(list, "," + std::to_string(i) + ",")});
      entries_.push_back({'P', "point_" + std::to_string(i), point, 1, static_cast<unsigned>(i), '@',
                          0x01000000u | OffsetOf(mdpoints, ",1,Point,Town,Point_" + std::to_string(i) + ",")});
    }
    WriteTrees();
    Write("INCLUDED.MD", "C:\\IDX\\NODELIST.130 " + std::to_string(static_cast<int32_t>(TimeOf("NODELIST.130"))) +
                             "\r\nC:\\IDX\\POINTS.130 " +
                             std::to_string(static_cast<int32_t>(TimeOf("POINTS.130"))) + "\r\n");
  }
};

TEST_F(MdBig, EveryEntryOfEveryClassIsFoundInATreeOfSeveralLevels) {
  Build(1500);
  // A node's entry takes 33 bytes, so at most 30 fit in a block. A root with one level of leaves
  // below it then makes no more than 32 blocks, and this size needs at least 59, so there are
  // three levels or more.
  ASSERT_GT(Read("MDOOR.NDX").size(), 60u * 1024) << "several levels";
  for (int i = 1; i <= 1500; i += 7) {
    SCOPED_TRACE(i);
    std::string n = std::to_string(i);
    ASSERT_EQ(Find(kMaindoorReader, "2:280/" + n).Entries.size(), 1u);
    ASSERT_EQ(Find(kMaindoorReader, "2:280/" + n + ".1").Entries.size(), 1u);
    tx::query::LookupResult point = Find(kMaindoorReader, "Point " + n);
    ASSERT_EQ(point.Entries.size(), 1u) << JoinedTexts(point.Errors);
    EXPECT_EQ(point.Entries[0].Where, (Address{2, 280, static_cast<uint16_t>(i), 1}));
    ASSERT_EQ(Find(kMaindoorReader, "Node " + n).Entries.size(), 1u);
  }
  tx::query::CheckReport report = Check(kMaindoorReader);
  EXPECT_EQ(report.Faults(), 0u) << JoinedTexts(report.FaultTexts());
}

// A case either overwrites Bytes at offset At of File or, when CutTo isn't negative, cuts the file
// to that length and ignores both.
struct MdDamage {
  const char* Name;
  const char* File;
  size_t At;
  std::string Bytes;
  const char* Fault;
  long CutTo = -1;
};

TEST_F(MdBig, EveryKindOfDamageIsReportedWithoutACrash) {
  Build(300);
  const std::string mdoor = Read("MDOOR.NDX"), names = Read("MDNAMES.NDX");
  // BuildMdTree writes the root last, so it is the final 1024 bytes.
  const size_t root = mdoor.size() - 1024;
  // The offsets follow the block layout: own offset at 0, size of the entries at 4, leftmost link
  // at 6, first entry at 10. Within an entry the right link is at 0, the pointer at 4 and the key
  // at 8. So 1030 + 10 + 8 is the first key of the first leaf, and "N00003" there puts zone 3
  // ahead of the zone 2 keys that follow. In MDNAMES.NDX, 7 bytes further on is the first digit
  // after "node_1 ".
  const std::vector<MdDamage> cases = {
      {"a cut file", "MDOOR.NDX", 0, "", "not block 0 of 1030 bytes and whole blocks of 1024",
       static_cast<long>(mdoor.size()) - 10},
      {"block 0 that is no copy", "MDOOR.NDX", 20, "x", "block 0 is not a copy of the root"},
      {"block 0 without its zero end", "MDOOR.NDX", 1025, "x", "block 0 does not end in six zero bytes"},
      {"a link to the root itself", "MDOOR.NDX", 10, U32(static_cast<uint32_t>(root)),
       "which is not before it in the file"},
      {"a link outside the file", "MDOOR.NDX", 1030 + 1024 * 12 + 6, U32(999999), "which is no block of the file"},
      {"a count that lies", "MDOOR.NDX", 1030 + 4, U16(1020), "more than it holds"},
      {"an entry without its end", "MDOOR.NDX", 1030 + 4, U16(12), "runs past its entries"},
      {"an own offset that lies", "MDOOR.NDX", 1030 + 1024, U32(1030), "gives 1030 as its own offset"},
      {"keys out of order", "MDOOR.NDX", 1030 + 10 + 8, "N00003", "keys out of order"},
      {"a key of no form", "MDOOR.NDX", 1030 + 10 + 8, "X", "is not a class, an address, a list, a boss and a type"},
      {"a pointer past the end", "MDOOR.NDX", 1030 + 10 + 4, U32(0x00FFFF00), "points past the end of"},
      {"a pointer into a line", "MDOOR.NDX", 1030 + 10 + 4, U32(OffsetOf(Read("NODELIST.130"), ",1,") + 2),
       "points into the middle of a line"},
      {"a name pointer at another line", "MDNAMES.NDX", 1030 + 10 + 4, U32(0), "which is the line of that entry in no list file"},
      {"a name of no form", "MDNAMES.NDX", 1030 + 10 + 8 + 7, "!", "is not a name and an address"},
  };
  for (const MdDamage& d : cases) {
    SCOPED_TRACE(d.Name);
    // Both files are restored first, so each case has its own damage and nothing left over from
    // the one before.
    Write("MDOOR.NDX", mdoor);
    Write("MDNAMES.NDX", names);
    if (d.CutTo >= 0) Truncate(d.File, static_cast<size_t>(d.CutTo));
    else Patch(d.File, d.At, d.Bytes);
    tx::query::CheckReport report = Check(kMaindoorReader);
    EXPECT_GT(report.Faults(), 0u);
    EXPECT_TRUE(AnyHas(report.FaultTexts(), d.Fault)) << JoinedTexts(report.FaultTexts());
    // The results are ignored: on a damaged index a lookup may find nothing, but it has to return.
    for (const char* target : {"2:280/1", "2:280/150", "2:280/299.1", "Node 7", "Point 250"}) Find(kMaindoorReader, target);
  }
  // The leftmost link of the root now leads back to the root. Block 0 gets the same link so that
  // it still matches its copy. 2:280/1 is the lowest key, so its search follows that link.
  Write("MDOOR.NDX", mdoor);
  Patch("MDOOR.NDX", root + 6, U32(static_cast<uint32_t>(root)));
  Patch("MDOOR.NDX", 6, U32(static_cast<uint32_t>(root)));
  EXPECT_TRUE(AnyHas(Find(kMaindoorReader, "2:280/1").Errors, "(a loop)"));
}

TEST_F(MdIndex, FaultsOfTheWholeIndex) {
  // Five runs of names where there are four classes.
  std::vector<MdItem> runs;
  // The names go down from "e" to "a" and BuildMdTree keeps that order, so each name starts a run
  // of its own and the last one is the fifth.
  for (const char* name : {"e", "d", "c", "b", "a"}) runs.push_back({MdNameKey(name, {2, 280, 1, 0}), 0});
  Write("MDNAMES.NDX", BuildMdTree(runs));
  EXPECT_TRUE(AnyHas(Check(kMaindoorReader).FaultTexts(), "starts a fifth run of names"));
  WriteTrees();
  Write("FILEIDX.MDX", Lines({"NODELIST.130 0", "POINTS.130 5", "MISSING.130 2"}));
  tx::query::CheckReport report = Check(kMaindoorReader);
  EXPECT_TRUE(AnyHas(report.FaultTexts(), "FILEIDX.MDX: line 2 gives the number 5")) << JoinedTexts(report.FaultTexts());
  EXPECT_TRUE(AnyHas(report.FaultTexts(), "MISSING.130: cannot be opened"));
  Write("FILEIDX.MDX", Lines({"NODELIST.130 0", "POINTS.130 1"}));
  // The list gets a new time while INCLUDED.MD keeps the old one. FILEIDX.MDX was put right just
  // before, so the two faults above don't come along.
  Touch("NODELIST.130");
  EXPECT_TRUE(AnyHas(Check(kMaindoorReader).FaultTexts(), "INCLUDED.MD: C:\\IDX\\NODELIST.130 has changed"));
}

}  // namespace
}  // namespace txtest
