// The Frontdoor reader on index files built here from the layouts.
#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "query/readers.h"
#include "tests/query/index_bytes.h"
#include "tests/query/query_fixture.h"

namespace txtest {
namespace {

using tx::query::kFrontdoorReader;

// Builds whole Frontdoor indexes in a scratch directory and runs kFrontdoorReader over them, by
// lookup and by check. The source lists are plain text; the trees over them are made from entries
// that pair a name or address key with a pointer into a list or a record file, and the same
// pointer goes into both trees. FdIndex holds a small index with different kinds of pointer,
// FdLevels one of n nodes for testing the shape of the trees. Write order matters, since
// INCLUDED.FD stores the time of a NODELIST.130 already on disk.
const std::string kMain = Lines({
    ";A main nodelist",
    "Zone,2,Europe,Brussels,Zora_Zone,32-1-111,9600,CM",
    "Host,280,Netherlands,Utrecht,Henk_Host,31-30-280,9600,CM",
    ",1,First_BBS,Utrecht,John_Smith,31-30-1111,9600,CM,XA",
    ",2,Second_BBS,Delft,John_Smith,31-15-2222,9600",
});
const std::string kNet = Lines({
    ";",
    "; Included from REGION24.130",
    ";",
    "Region,24,Region_24,Berlin,Rita_Region,49-30-24,9600",
    ",5,Berlin_Board,Berlin,Bert_Board,49-30-5,9600",
});
const std::string kPoints = Lines({
    ";",
    "; Included from POINTS.130",
    ";",
    "Boss,2:280/1",
    ",1,Point_One,Utrecht,Pete_Point,-Unpublished-,9600",
});

// A pointer to the system name field of a line.
uint32_t Field(const std::string& text, const std::string& line) {
  // OffsetOf gives the start of the line; the keyword and number fields are then skipped by their
  // two commas. In ",1,First_BBS" the commas are at 0 and 2, so the pointer is 3 past the line
  // start; in "Zone,2,Europe" it is 7 past it.
  uint32_t at = OffsetOf(text, line);
  size_t comma = text.find(',', text.find(',', at) + 1);
  return static_cast<uint32_t>(comma + 1);
}

struct Entry {
  std::string Name;
  Address Where;
  // 0 is a node, 1 a zone, 2 a region, 3 a host and 9 a point.
  uint8_t Type;
  // The top byte is the class: 0x00 the main nodelist, 0x10 FDNET.PVT and 0x20 FDPOINT.PVT, with
  // the offset of a system name field in the lower bits, and 0x01 a record of FDNODE.FDA, counted
  // from 1.
  uint32_t Data;
  // For a point this is its boss node, for a node its net, and for a region or host the zone, the
  // last two kinds with 0 as the node number.
  uint16_t BossNet, BossNode;
};

class FdIndex : public IndexDir {
 protected:
  FdIndex() {
    entries_ = {
        {"ZONE ZORA", {2, 2, 0, 0}, 1, Field(kMain, "Zone,2"), 0, 0},
        {"HOST HENK", {2, 280, 0, 0}, 3, Field(kMain, "Host,280"), 2, 0},
        {"SMITH JOHN", {2, 280, 1, 0}, 0, Field(kMain, ",1,"), 280, 0},
        {"SMITH JOHN", {2, 280, 2, 0}, 0, 0x01000001, 280, 0},
        {"POINT PETE", {2, 280, 1, 1}, 9, 0x20000000 | Field(kPoints, ",1,"), 280, 1},
        {"REGION RITA", {2, 24, 0, 0}, 2, 0x10000000 | Field(kNet, "Region,24"), 2, 0},
        {"BOARD BERT", {2, 24, 5, 0}, 0, 0x10000000 | Field(kNet, ",5,"), 24, 0},
    };
    Write("NODELIST.130", kMain);
    Write("FDNET.PVT", kNet);
    Write("FDPOINT.PVT", kPoints);
    // The phone number differs from the one in the list for 2:280/2, so a lookup shows whether the
    // override was read.
    Write("FDNODE.FDA", FdRecordFile(178, {FdnodeRecord({2, 280, 2, 0}, 0, "Second BBS", "31-15-9999", "Delft",
                                                        "John Smith", 0x00000002 | 0x00080000, 7)}));
    Write("PHONE.FDA", FdRecordFile(49, {PhoneRecord("=", 0), PhoneRecord("=", 0x8000), PhoneRecord("0", 12)}));
    WriteTrees();
    // Comes after the list is written, as the time must be the one the list has on disk; the check
    // compares the two.
    Write("INCLUDED.FD", "C:\\IDX\\NODELIST.130 " + std::to_string(static_cast<int32_t>(TimeOf("NODELIST.130"))) +
                             "\r\n");
  }

  // Rebuilds the trees from entries_, dayTag_ and zones_ as they stand, so a test changes those
  // and calls this again. With rule33 false BuildFdx splits a level without keeping a record back
  // for the last block.
  void WriteTrees(bool rule33 = true) {
    std::vector<FdxItem> names, nodes;
    for (const Entry& e : entries_) {
      names.push_back({FdNameKey(e.Name, e.Where, e.Type), e.Data});
      nodes.push_back({FdNodeKey(e.Where, e.BossNet, e.BossNode, e.Type), e.Data});
    }
    auto byKey = [](const FdxItem& a, const FdxItem& b) { return a.Key < b.Key; };
    std::sort(names.begin(), names.end(), byKey);
    std::sort(nodes.begin(), nodes.end(), byKey);
    Write("USERLIST.FDX", BuildFdx(names, kUserlistLayout, "", rule33));
    Write("NODELIST.FDX", BuildFdx(nodes, kNodelistLayout, FdNodelistHead(dayTag_, 2, zones_), rule33));
    Write("PHONE.FDX", BuildFdx({{"31", 3}, {"DOM", 1}, {"INTL", 2}}, kPhoneLayout));
  }

  std::vector<Entry> entries_;
  std::string dayTag_ = "130";
  std::vector<uint16_t> zones_ = {2};
};

TEST_F(FdIndex, FollowsEveryKindOfPointerToItsLine) {
  struct Case {
    const char* Target;
    size_t Hits;
    const char* From;
    uint64_t Line;
    const char* System;
    const char* Sysop;
    const char* Phone;
    const char* Kind;
  };
  const Case cases[] = {
      {"2:280/1", 1, "NODELIST.130", 4, "First BBS", "John Smith", "31-30-1111", "node"},
      {"2:280/0", 1, "NODELIST.130", 3, "Netherlands", "Henk Host", "31-30-280", "host"},
      {"2:2/0", 1, "NODELIST.130", 2, "Europe", "Zora Zone", "32-1-111", "zone"},
      {"2:24/5", 1, "FDNET.PVT", 5, "Berlin Board", "Bert Board", "49-30-5", "node"},
      {"2:24/0", 1, "FDNET.PVT", 4, "Region 24", "Rita Region", "49-30-24", "region"},
      {"2:280/1.1", 1, "FDPOINT.PVT", 5, "Point One", "Pete Point", "", "point"},
      {"2:280/2", 1, "FDNODE.FDA", 0, "Second BBS", "John Smith", "31-15-9999", "node"},
      {"2:280/3", 0, "", 0, "", "", "", ""},
      {"2:280/1.2", 0, "", 0, "", "", "", ""},
      {"Henk Host", 1, "NODELIST.130", 3, "Netherlands", "Henk Host", "31-30-280", "host"},
      {"Pete Point", 1, "FDPOINT.PVT", 5, "Point One", "Pete Point", "", "point"},
      {"Nobody", 0, "", 0, "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Target);
    tx::query::LookupResult r = Find(kFrontdoorReader, c.Target);
    EXPECT_TRUE(r.Errors.empty()) << JoinedTexts(r.Errors);
    ASSERT_EQ(r.Entries.size(), c.Hits);
    if (c.Hits == 0) continue;
    const tx::query::FoundEntry& e = r.Entries[0];
    EXPECT_EQ(e.From, c.From);
    EXPECT_EQ(e.Line, c.Line);
    EXPECT_EQ(e.System, c.System);
    EXPECT_EQ(e.Sysop, c.Sysop);
    EXPECT_EQ(e.Phone, c.Phone);
    EXPECT_EQ(e.Kind, c.Kind);
  }
  // The override record carries the capability flags and the baud code.
  tx::query::LookupResult overridden = Find(kFrontdoorReader, "2:280/2");
  EXPECT_EQ(overridden.Entries[0].Flags, "CM,XA");
  EXPECT_EQ(overridden.Entries[0].Baud, 9600u);
}

TEST_F(FdIndex, ANameSharedByTwoNodesGivesBoth) {
  tx::query::LookupResult r = Find(kFrontdoorReader, "John Smith");
  // The name key is made with the address too, so the shared name stands in the tree twice, node 1
  // first.
  ASSERT_EQ(r.Entries.size(), 2u) << JoinedTexts(r.Errors);
  EXPECT_EQ(r.Entries[0].Where, (Address{2, 280, 1, 0}));
  EXPECT_EQ(r.Entries[1].Where, (Address{2, 280, 2, 0}));
  EXPECT_EQ(r.Entries[0].Key, "SMITH JOHN");
  EXPECT_EQ(r.Entries[1].From, "FDNODE.FDA");
}

TEST_F(FdIndex, AWholeIndexChecksWithoutFaults) {
  tx::query::CheckReport report = Check(kFrontdoorReader);
  EXPECT_EQ(report.Faults(), 0u) << JoinedTexts(report.FaultTexts());
  EXPECT_TRUE(AnyHas(report.Notes(), "NODELIST.FDX: 7 entries in 1 blocks")) << JoinedTexts(report.Notes());
  EXPECT_TRUE(AnyHas(report.Notes(), "day tag 130"));
}

// A main nodelist of n nodes and both trees over it.
class FdLevels : public IndexDir {
 protected:
  // Node i of 2:280 gets line i + 1, after the host line, and the host has no entry itself. The
  // nodes go in by rising address and need no sort; the names are sorted by their keys.
  void Build(int n, bool rule33 = true) {
    std::vector<std::string> lines = {"Host,280,Net,Utrecht,Henk_Host,-Unpublished-,300"};
    for (int i = 1; i <= n; ++i)
      lines.push_back("," + std::to_string(i) + ",Board,Town,Sysop_" + Fixed(std::to_string(i), 3) + ",-Unpublished-,300");
    list_ = Lines(lines);
    Write("NODELIST.130", list_);
    std::vector<FdxItem> names, nodes;
    for (int i = 1; i <= n; ++i) {
      Address a{2, 280, static_cast<uint16_t>(i), 0};
      uint32_t data = Field(list_, "," + std::to_string(i) + ",");
      nodes.push_back({FdNodeKey(a, 280, 0, 0), data});
      std::string num = std::to_string(i);
      names.push_back({FdNameKey(Fixed(num, 3) + " SYSOP", a, 0), data});
    }
    auto byKey = [](const FdxItem& a, const FdxItem& b) { return a.Key < b.Key; };
    std::sort(names.begin(), names.end(), byKey);
    Write("NODELIST.FDX", BuildFdx(nodes, kNodelistLayout, FdNodelistHead("130", 2, {2}), rule33));
    Write("USERLIST.FDX", BuildFdx(names, kUserlistLayout, "", rule33));
    Write("PHONE.FDX", BuildFdx({{"DOM", 1}}, kPhoneLayout));
    Write("PHONE.FDA", FdRecordFile(49, {PhoneRecord("=", 0)}));
    Write("INCLUDED.FD", "C:\\IDX\\NODELIST.130 " + std::to_string(static_cast<int32_t>(TimeOf("NODELIST.130"))) +
                             "\r\n");
  }
  // Puts four bytes together, lowest first. Each goes through uint8_t, as a negative char would
  // set all the bits above it, and the top one through uint32_t, as shifting it as an int could
  // reach the sign bit.
  uint32_t Word(const std::string& file, size_t at) const {
    std::string b = Read(file).substr(at, 4);
    return static_cast<uint8_t>(b[0]) | static_cast<uint8_t>(b[1]) << 8 | static_cast<uint8_t>(b[2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[3])) << 24;
  }
  std::string list_;
};

TEST_F(FdLevels, ThirtyTwoThirtyThreeAndSixtyFiveEntriesAreFoundAndWhole) {
  struct Case {
    int Entries;
    uint32_t Blocks;      // after the header
    uint32_t RootCount;   // entries in the root
    uint32_t RootLower;   // 0 for a leaf root
  };
  // For 1200 nodes, 36 times a leaf of 32 and one record going up use 1188, and the last 12 make
  // leaf 37. The 36 that went up make blocks 38 and 39 with 32 and 3, and the one between them is
  // the root, block 40, whose lower pointer is 38.
  const Case cases[] = {{32, 1, 32, 0}, {33, 3, 1, 1}, {34, 3, 1, 1}, {65, 3, 1, 1}, {1200, 40, 1, 38}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Entries);
    Build(c.Entries);
    const std::string ndx = Read("NODELIST.FDX");
    // A block is a count byte, a 4-byte lower pointer and room for 32 entries of 23 bytes, 741 in
    // all. An entry has 4 bytes of data, 4 for the block with the keys above its own, a length
    // byte and a 14-byte key.
    ASSERT_EQ(ndx.size(), 741u * (c.Blocks + 1));
    EXPECT_EQ(Word("NODELIST.FDX", 8), c.Blocks) << "the root is the last block";
    std::string root = ndx.substr(741 * c.Blocks, 741);
    EXPECT_EQ(static_cast<uint8_t>(root[0]), c.RootCount);
    EXPECT_EQ(Word("NODELIST.FDX", 741 * c.Blocks + 1), c.RootLower);
    for (int i = 1; i <= c.Entries; ++i) {
      tx::query::LookupResult r = Find(kFrontdoorReader, "2:280/" + std::to_string(i));
      ASSERT_EQ(r.Entries.size(), 1u) << i;
      EXPECT_EQ(r.Entries[0].Line, static_cast<uint64_t>(i + 1));
    }
    tx::query::CheckReport report = Check(kFrontdoorReader);
    EXPECT_EQ(report.Faults(), 0u) << JoinedTexts(report.FaultTexts());
  }
  // 33: leaves of 31 and 1, the 32nd the root's only entry, over leaf 2.
  Build(33);
  const std::string ndx = Read("NODELIST.FDX");
  EXPECT_EQ(static_cast<uint8_t>(ndx[741]), 31);
  EXPECT_EQ(static_cast<uint8_t>(ndx[741 * 2]), 1);
  EXPECT_EQ(Word("NODELIST.FDX", 741 * 3 + 5 + 4), 2u);
  // Behind data and block pointer stands the key: its length 14, then zone, net, node and point.
  EXPECT_EQ(ndx.substr(741 * 3 + 5 + 8, 9), std::string("\x0E") + B16(2) + B16(280) + B16(32) + B16(0));
}

TEST_F(FdLevels, ALevelThatMissesTheThirtyThreeRuleIsAFault) {
  Build(33, false);
  tx::query::CheckReport report = Check(kFrontdoorReader);
  EXPECT_TRUE(AnyHas(report.FaultTexts(), "level 2 holds blocks of 32 entries; 33 records give blocks of 31, 1"))
      << JoinedTexts(report.FaultTexts());
  // The 33rd record went up with no block after it: the root names itself.
  EXPECT_TRUE(AnyHas(report.FaultTexts(), "block 2 is reached twice"));
  EXPECT_TRUE(AnyHas(Find(kFrontdoorReader, "2:280/33").Errors, "(a loop)"));
}

struct FdDamage {
  const char* Name;
  const char* File;
  size_t At;
  // Empty means that the file is cut by 100 bytes instead, and At is not used.
  std::string Bytes;
  const char* Fault;
};

TEST_F(FdLevels, EveryKindOfDamageIsReportedWithoutACrash) {
  Build(65);  // leaves 1 and 2, root 3
  const std::string ndx = Read("NODELIST.FDX"), names = Read("USERLIST.FDX");
  // Block 0 is the header, so leaf 1 starts at 741 and the root at 2223. Past the 5-byte start of
  // a block an entry has its data at 0, its block pointer at 4, the key length at 8 and the key at
  // 9; the second entry is 23 further on.
  const size_t leaf1 = 741, root = 741 * 3, firstData = leaf1 + 5, secondKey = leaf1 + 5 + 23 + 9;
  // Each row damages one place of one file, and the check must name the rule it breaks. The count
  // 0x28 is 40 where a block has room for 32; key 2:280/0 in second place comes below 2:280/1; the
  // pointer of node 1 moved to the field of node 2 is well formed but leads to another address's
  // line. PHONE.FDA has one record here, so 7 is past its end.
  const std::vector<FdDamage> cases = {
      {"root past the end", "NODELIST.FDX", 8, U32(99), "a pointer leads to block 99, outside the tree"},
      {"a block size that lies", "NODELIST.FDX", 12, U32(742), "a block size of 742"},
      {"a loop", "NODELIST.FDX", root + 5 + 4, U32(3), "block 3 is reached twice"},
      {"a count that lies", "NODELIST.FDX", leaf1, std::string(1, '\x28'), "claims 40 entries"},
      {"a key length that lies", "NODELIST.FDX", leaf1 + 5 + 8, std::string(1, '\x0D'), "has the key length 13"},
      {"keys out of order", "NODELIST.FDX", secondKey, B16(2) + B16(280) + B16(0), "keys out of order at block 1"},
      {"a pointer past the end", "NODELIST.FDX", firstData, U32(0x00FFFFF0), "is past the end"},
      {"a pointer of no class", "NODELIST.FDX", firstData, U32(0x77000010), "has no known class"},
      {"a pointer beside its field", "NODELIST.FDX", firstData, U32(Field(list_, ",1,") + 1),
       "is not the start of a system name field"},
      {"a pointer at another line", "NODELIST.FDX", firstData, U32(Field(list_, ",2,")),
       "the entry of 2:280/1 points at offset"},
      {"a record that is not there", "NODELIST.FDX", firstData, U32(0x01000009), "points into FDNODE.FDA, which is not there"},
      {"a day tag that is none", "NODELIST.FDX", 256, Str("1x0", 3), "neither a day number nor pvt"},
      {"a zone set without the zone", "NODELIST.FDX", 274, std::string(1, '\0'), "zone 2 is not in the zone set"},
      {"a cut name tree", "USERLIST.FDX", 0, "", "not a whole number of 1061-byte blocks"},
      {"a phone pointer past PHONE.FDA", "PHONE.FDX", 933 + 5, U32(7), "points at record 7 of PHONE.FDA"},
  };
  for (const FdDamage& d : cases) {
    SCOPED_TRACE(d.Name);
    Write("NODELIST.FDX", ndx);
    Write("USERLIST.FDX", names);
    // Writes every file of the index again, so damage to PHONE.FDX, too, is gone before the next
    // row.
    Build(65);
    if (d.Bytes.empty()) Truncate(d.File, Read(d.File).size() - 100);
    else Patch(d.File, d.At, d.Bytes);
    tx::query::CheckReport report = Check(kFrontdoorReader);
    EXPECT_GT(report.Faults(), 0u);
    EXPECT_TRUE(AnyHas(report.FaultTexts(), d.Fault)) << JoinedTexts(report.FaultTexts());
    for (const char* target : {"2:280/1", "2:280/40", "2:280/64", "001 Sysop", "064 Sysop"}) Find(kFrontdoorReader, target);
  }
  Build(65);
  Patch("NODELIST.FDX", 8, U32(99));
  tx::query::LookupResult r = Find(kFrontdoorReader, "2:280/1");
  EXPECT_TRUE(AnyHas(r.Errors, "block 99 is not a tree block of the file")) << JoinedTexts(r.Errors);
  Build(65);
  // The root's one entry is node 33; 2:280/64 is higher, so the search follows this pointer, back
  // into the root.
  Patch("NODELIST.FDX", root + 5 + 4, U32(3));
  EXPECT_TRUE(AnyHas(Find(kFrontdoorReader, "2:280/64").Errors, "(a loop)"));
}

TEST_F(FdIndex, FaultsOfTheWholeIndex) {
  // A point whose boss was written big-endian.
  entries_[4].BossNet = static_cast<uint16_t>(280 << 8 | 280 >> 8);
  WriteTrees();
  EXPECT_TRUE(AnyHas(Check(kFrontdoorReader).FaultTexts(), "the point 2:280/1.1 gives the boss 6145/1 (little-endian)"));
  entries_[4].BossNet = 280;
  // A name with no entry of its address among the nodes.
  WriteTrees();
  std::vector<FdxItem> names = {{FdNameKey("GHOST", {2, 999, 1, 0}, 0), Field(kMain, ",1,")}};
  Write("USERLIST.FDX", BuildFdx(names, kUserlistLayout));
  tx::query::CheckReport report = Check(kFrontdoorReader);
  EXPECT_TRUE(AnyHas(report.FaultTexts(), "the name of 2:999/1 has no entry in NODELIST.FDX"));
  EXPECT_TRUE(AnyHas(report.FaultTexts(), "7 entries of NODELIST.FDX have no name"));
  WriteTrees();
  // The main list gone, then changed since the compilation.
  ASSERT_EQ(plat::RenameFile("C:\\IDX\\NODELIST.130", "C:\\IDX\\NODELIST.OLD"), 0);
  report = Check(kFrontdoorReader);
  EXPECT_TRUE(AnyHas(report.FaultTexts(), "the main nodelist NODELIST.130 is not beside it"));
  EXPECT_TRUE(AnyHas(report.FaultTexts(), "INCLUDED.FD: names C:\\IDX\\NODELIST.130, which is not there"));
  EXPECT_TRUE(AnyHas(Find(kFrontdoorReader, "2:280/1").Errors, "NODELIST.130: cannot be opened"));
  // GoldED+ opens the main nodelist beside NODELIST.FDX in upper case only.
  ASSERT_EQ(rename(dir_.HostPath("IDX/NODELIST.OLD").c_str(), dir_.HostPath("IDX/nodelist.130").c_str()), 0);
  EXPECT_TRUE(AnyHas(Check(kFrontdoorReader).FaultTexts(),
                     "nodelist.130: stored under that name, its readers open it as NODELIST.130"));
  ASSERT_EQ(rename(dir_.HostPath("IDX/nodelist.130").c_str(), dir_.HostPath("IDX/NODELIST.130").c_str()), 0);
  Touch("NODELIST.130");
  EXPECT_TRUE(AnyHas(Check(kFrontdoorReader).FaultTexts(), "has changed since the index was compiled"));
}

}  // namespace
}  // namespace txtest
