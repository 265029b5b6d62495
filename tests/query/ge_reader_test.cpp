// The GoldEd reader on index files built here from the layout, in both forms.
#include <algorithm>

#include "platform/files.h"
#include "query/readers.h"
#include "tests/query/index_bytes.h"
#include "tests/query/query_fixture.h"

namespace txtest {
namespace {

using tx::query::kGoldEdReader;

// Builds GoldEd indexes from three small lists and runs kGoldEdReader over them, by lookup and by
// check. records_ holds the name file in name order, and slots_ gives the numbers of those records
// in address order, so an address is found through a slot and a name straight in the records.
// WriteCurrent and WriteOld write the same two vectors in the two forms, together with the list
// file that says which list a pointer means. The constructor writes the lists first, because their
// times go into the list file and INCLUDED.GE.
const std::string kMain = Lines({
    ";A main nodelist",
    "Zone,2,Europe,Brussels,Zora_Zone,32-1-111,9600,CM",
    "Host,280,Netherlands,Utrecht,Henk_Host,31-30-280,9600,CM",
    ",1,First_BBS,Utrecht,John_Smith,31-30-1111,9600,CM,XA",
    ",2,Second_BBS,Delft,John_Smith,31-15-2222,9600",
});
const std::string kPoints = Lines({
    ";A point list",
    "Boss,2:280/1",
    ",1,Point_One,Utrecht,Pete_Point,-Unpublished-,9600",
});
const std::string kUsers = Lines({"User, Ursula 2:280/1.7"});

constexpr uint32_t kUser = 0xFFFFFFFFu;

class GeIndex : public IndexDir {
 protected:
  GeIndex() {
    Write("NODELIST.130", kMain);
    Write("POINTS.130", kPoints);
    Write("USERS.LST", kUsers);
    // The top byte of a pointer is the number of the list in Lists(), from 0, and the rest the
    // offset of the line's first byte, not of a field. The records go by name, and the two of
    // "Smith, John" by address.
    records_ = {
        {OffsetOf(kMain, "Host,280"), {2, 280, 0, 0}, "Host, Henk"},
        {0x01000000u | OffsetOf(kPoints, ",1,"), {2, 280, 1, 1}, "Point, Pete"},
        {OffsetOf(kMain, ",1,"), {2, 280, 1, 0}, "Smith, John"},
        {OffsetOf(kMain, ",2,"), {2, 280, 2, 0}, "Smith, John"},
        {kUser, {2, 280, 1, 7}, "User, Ursula"},
        {OffsetOf(kMain, "Zone,2"), {2, 2, 0, 0}, "Zone, Zora"},
    };
    // Record numbers from 0 by rising address: 5 is 2:2/0, 0 is 2:280/0, 2 is 2:280/1, 1 its point
    // 1, 4 its point 7, and 3 is 2:280/2.
    slots_ = {5, 0, 2, 1, 4, 3};
    WriteCurrent();
    std::string included;
    // INCLUDED.GE names the lists by DOS paths, while the list file of the index has host paths.
    for (const char* list : {"NODELIST.130", "POINTS.130", "USERS.LST"})
      included += std::string("C:\\IDX\\") + list + " " + std::to_string(static_cast<int32_t>(TimeOf(list))) + "\r\n";
    Write("INCLUDED.GE", included);
  }

  // The order is the numbering that the pointers use: moving POINTS.130 from second place would
  // send a pointer of 0x01000000 to another list.
  std::vector<std::pair<std::string, uint32_t>> Lists() const {
    std::vector<std::pair<std::string, uint32_t>> lists;
    for (const char* list : {"NODELIST.130", "POINTS.130", "USERS.LST"})
      lists.push_back({dir_.HostPath(std::string("IDX/") + list), TimeOf(list)});
    return lists;
  }

  void WriteCurrent(const std::string& names = "goldnode.gxn", const std::string& addresses = "goldnode.gxa",
                    const std::string& lists = "goldnode.gxl") {
    Write(names, GoldEdNames(records_));
    Write(addresses, GoldEdAddresses(slots_));
    std::string gxl;
    for (const auto& [path, time] : Lists()) gxl += path + " " + std::to_string(static_cast<int32_t>(time)) + "\r\n";
    Write(lists, gxl);
  }

  void WriteOld() {
    Write("goldnode.nix", GoldEdNames(records_));
    Write("goldnode.aix", GoldEdAddresses(slots_));
    Write("goldnode.lix",
          GoldEdLix(3, Lists(), dir_.HostPath("IDX/goldnode.aix"), dir_.HostPath("IDX/goldnode.nix")));
  }

  std::vector<GoldEdItem> records_;
  std::vector<uint16_t> slots_;
};

struct LookupCase {
  const char* Target;
  size_t Hits;
  const char* FromEnd;  // the end of the list file's path
  uint64_t Line;
  const char* System;
  const char* Sysop;
};

// The misses probe both ends of the search: 1:1/1 and Aardvark sort before the first entry, 9:9/9
// and Zzz after the last, as "Zo" comes before "Zz". Smith alone finds nothing, since a part of
// the name is no match. Case does not matter: "pete point" is found.
const LookupCase kLookups[] = {
    {"2:280/1", 1, "NODELIST.130", 4, "First BBS", "John Smith"},
    {"2:280/0", 1, "NODELIST.130", 3, "Netherlands", "Henk Host"},
    {"2:2/0", 1, "NODELIST.130", 2, "Europe", "Zora Zone"},
    {"2:280/1.1", 1, "POINTS.130", 3, "Point One", "Pete Point"},
    {"2:280/1.7", 1, "", 0, "", "User, Ursula"},  // a user list's entry has no line
    {"2:280/3", 0, "", 0, "", ""},
    {"1:1/1", 0, "", 0, "", ""},
    {"9:9/9", 0, "", 0, "", ""},
    {"Henk Host", 1, "NODELIST.130", 3, "Netherlands", "Henk Host"},
    {"pete point", 1, "POINTS.130", 3, "Point One", "Pete Point"},
    {"Ursula User", 1, "", 0, "", "User, Ursula"},
    {"Smith", 0, "", 0, "", ""},
    {"Aaron Aardvark", 0, "", 0, "", ""},
    {"Zacharias Zzz", 0, "", 0, "", ""},
};

void ExpectLookups(const IndexDir& dir) {
  for (const LookupCase& c : kLookups) {
    SCOPED_TRACE(c.Target);
    tx::query::DiskFiles files = tx::query::DiskFiles("C:\\IDX", "C:\\IDX");
    tx::query::LookupResult r;
    tx::query::Address where;
    if (tx::query::ParseAddress(c.Target, where)) kGoldEdReader.FindAddress(files, where, r);
    else kGoldEdReader.FindName(files, c.Target, r);
    EXPECT_TRUE(r.Errors.empty()) << JoinedTexts(r.Errors);
    ASSERT_EQ(r.Entries.size(), c.Hits);
    if (c.Hits == 0) continue;
    const tx::query::FoundEntry& e = r.Entries[0];
    std::string from = e.From;
    // Only the end is compared, as the path before it changes with the scratch directory; an empty
    // FromEnd fits whatever From holds.
    EXPECT_EQ(from.substr(from.size() - std::string(c.FromEnd).size()), c.FromEnd);
    EXPECT_EQ(e.Line, c.Line);
    EXPECT_EQ(e.System, c.System);
    EXPECT_EQ(e.Sysop, c.Sysop);
  }
}

TEST_F(GeIndex, TheCurrentFormFindsAddressesAndNamesByBinarySearch) {
  ExpectLookups(*this);
  tx::query::LookupResult shared = Find(kGoldEdReader, "John Smith");
  // A binary search may land on either of the equal names; both have to come back, in the order of
  // their addresses.
  ASSERT_EQ(shared.Entries.size(), 2u);
  EXPECT_EQ(shared.Entries[0].Where, (Address{2, 280, 1, 0}));
  EXPECT_EQ(shared.Entries[1].Where, (Address{2, 280, 2, 0}));
  EXPECT_EQ(shared.Entries[1].Key, "Smith, John");
  EXPECT_EQ(shared.Entries[1].From, dir_.HostPath("IDX/NODELIST.130")) << "the list path stands as written";
}

TEST_F(GeIndex, TheOldFormIsReadTheSameWay) {
  // With the current files gone the lookups can only be answered from the old form.
  for (const char* f : {"goldnode.gxn", "goldnode.gxa", "goldnode.gxl"}) plat::DeleteFile(std::string("C:\\IDX\\") + f);
  WriteOld();
  ExpectLookups(*this);
  tx::query::CheckReport report = Check(kGoldEdReader);
  EXPECT_EQ(report.Faults(), 0u) << JoinedTexts(report.FaultTexts());
}

TEST_F(GeIndex, FilesInUpperCaseAreFoundToo) {
  for (const char* f : {"goldnode.gxn", "goldnode.gxa", "goldnode.gxl"}) plat::DeleteFile(std::string("C:\\IDX\\") + f);
  WriteCurrent("GOLDNODE.GXN", "GOLDNODE.GXA", "GOLDNODE.GXL");
  ExpectLookups(*this);
  // GoldED+ on this host opens them only under lower-case names.
  tx::query::CheckReport report = Check(kGoldEdReader);
  EXPECT_EQ(report.Faults(), 3u) << JoinedTexts(report.FaultTexts());
  EXPECT_TRUE(AnyHas(report.FaultTexts(), "GOLDNODE.GXN: stored under that name, its readers open it as goldnode.gxn"));
  EXPECT_TRUE(AnyHas(report.FaultTexts(), "GOLDNODE.GXL: stored under that name"));
}

TEST_F(GeIndex, DosPathsInTheListFileAreFaults) {
  Write("goldnode.gxl", "C:\\IDX\\NODELIST.130 " + std::to_string(static_cast<int32_t>(TimeOf("NODELIST.130"))) + "\r\n");
  tx::query::CheckReport report = Check(kGoldEdReader);
  EXPECT_TRUE(AnyHas(report.FaultTexts(),
                     "goldnode.gxl: C:\\IDX\\NODELIST.130 is no host path, and GoldED+ opens the path as it stands"))
      << JoinedTexts(report.FaultTexts());
  // The current files stay where they are, and the check still goes through the old list file
  // beside them.
  WriteOld();
  Write("goldnode.lix", GoldEdLix(3, Lists(), "C:\\IDX\\GOLDNODE.AIX", dir_.HostPath("IDX/goldnode.nix")));
  EXPECT_TRUE(AnyHas(Check(kGoldEdReader).FaultTexts(), "goldnode.lix: C:\\IDX\\GOLDNODE.AIX is no host path"));
}

TEST_F(GeIndex, AWholeIndexChecksWithoutFaults) {
  tx::query::CheckReport report = Check(kGoldEdReader);
  EXPECT_EQ(report.Faults(), 0u) << JoinedTexts(report.FaultTexts());
  EXPECT_TRUE(AnyHas(report.Notes(), "goldnode.gxn: 6 records, 6 addresses, 3 list files")) << JoinedTexts(report.Notes());
}

TEST_F(GeIndex, MoreRecordsThanAFormAllowsIsAFault) {
  for (bool old : {false, true}) {
    SCOPED_TRACE(old ? "old form" : "current form");
    // The loop below runs up to and including the limit, so there is one record too many. Numbers
    // from 100000 up all have six digits here, so the names sort like the addresses and slot i is
    // record i. Being user entries, they need no list line.
    const uint32_t limit = old ? 32700 : 65500;
    records_.clear();
    slots_.clear();
    for (uint32_t i = 0; i <= limit; ++i) {
      records_.push_back({kUser, {2, 1, static_cast<uint16_t>(i + 1), 0}, "Name " + Fixed(std::to_string(100000 + i), 6)});
      slots_.push_back(static_cast<uint16_t>(i));
    }
    for (const char* f : {"goldnode.gxn", "goldnode.gxa", "goldnode.gxl", "goldnode.nix", "goldnode.aix", "goldnode.lix"})
      plat::DeleteFile(std::string("C:\\IDX\\") + f);
    if (old) WriteOld();
    else WriteCurrent();
    tx::query::CheckReport report = Check(kGoldEdReader);
    // Exactly one fault: only the count is wrong, the records are still in order, and the lookup
    // below still finds its entry.
    EXPECT_EQ(report.Faults(), 1u) << JoinedTexts(report.FaultTexts());
    EXPECT_TRUE(AnyHas(report.FaultTexts(), std::to_string(limit + 1) + " records, more than the " +
                                                std::to_string(limit) + " the form allows"));
    EXPECT_EQ(Find(kGoldEdReader, "2:1/" + std::to_string(limit)).Entries.size(), 1u);
  }
}

struct GeDamage {
  const char* Name;
  std::string File;
  size_t At;          // where the bytes go; with Cut the size the file is cut to
  std::string Bytes;
  const char* Fault;
  // A cut of the list file does not use At; it falls just before the first CR.
  bool Cut = false;
};

TEST_F(GeIndex, EveryKindOfDamageIsReportedWithoutACrash) {
  const std::string gxn = Read("goldnode.gxn"), gxa = Read("goldnode.gxa"), gxl = Read("goldnode.gxl");
  // A name record has 48 bytes, with the pointer at 0 and the name from 12 on. Slots have 2 bytes,
  // so offset 4 is the third, that of 2:280/1. "Zzz" over "Hos" puts record 0 behind record 1, and
  // slot 0 set to record 3, which is 2:280/2, leaves slot 1 below it. "Host, Henk" takes 10 bytes,
  // so an x at 20 stands after its end, and 10 bytes of slots are 5 addresses.
  const std::vector<GeDamage> cases = {
      {"a cut name file", "goldnode.gxn", 48 * 5 + 10, "", "not a whole number of 48-byte records", true},
      {"a slot past the records", "goldnode.gxa", 4, U16(60), "record 60 is not in the file"},
      {"names out of order", "goldnode.gxn", 12, "Zzz", "record 1 (2:280/1.1) is out of order"},
      {"addresses out of order", "goldnode.gxa", 0, U16(3), "slot 1 (2:280/0) is out of order"},
      {"a pointer past the end", "goldnode.gxn", 0, U32(0x00FFFF00), "points past the end of"},
      {"a pointer into a line", "goldnode.gxn", 0, U32(OffsetOf(kMain, "Host,280") + 3), "points into the middle of a line"},
      {"a pointer at another line", "goldnode.gxn", 0, U32(OffsetOf(kMain, ",1,")), "points at offset"},
      {"a list that is not named", "goldnode.gxn", 0, U32(0x05000000), "names 3 list files, not list 5"},
      {"bytes after a name", "goldnode.gxn", 12 + 20, "x", "has bytes after the end of its name"},
      {"a slot missing", "goldnode.gxa", 10, "", "5 addresses, the name file has 6", true},
      {"a list file line broken", "goldnode.gxl", 0, "", "line 1 does not end in CR LF", true},
  };
  for (const GeDamage& d : cases) {
    SCOPED_TRACE(d.Name);
    Write("goldnode.gxn", gxn);
    Write("goldnode.gxa", gxa);
    Write("goldnode.gxl", gxl);
    if (d.Cut) Truncate(d.File, d.File == "goldnode.gxl" ? gxl.find('\r') : d.At);
    else Patch(d.File, d.At, d.Bytes);
    tx::query::CheckReport report = Check(kGoldEdReader);
    EXPECT_GT(report.Faults(), 0u);
    EXPECT_TRUE(AnyHas(report.FaultTexts(), d.Fault)) << JoinedTexts(report.FaultTexts());
    for (const LookupCase& c : kLookups) Find(kGoldEdReader, c.Target);
  }
  Write("goldnode.gxn", gxn);
  Write("goldnode.gxl", gxl);
  Write("goldnode.gxa", gxa);
  Patch("goldnode.gxa", 4, U16(60));
  EXPECT_TRUE(AnyHas(Find(kGoldEdReader, "2:280/1").Errors, "record 60 is not in the file"));
}

TEST_F(GeIndex, ListFilesThatChangedOrWentAreFaults) {
  // The time of the list stands in the list file and in INCLUDED.GE, so one change gives a fault
  // from each.
  Touch("POINTS.130");
  tx::query::CheckReport report = Check(kGoldEdReader);
  EXPECT_TRUE(AnyHas(report.FaultTexts(), "goldnode.gxl: " + dir_.HostPath("IDX/POINTS.130") +
                                              " has changed since the index was compiled"))
      << JoinedTexts(report.FaultTexts());
  EXPECT_TRUE(AnyHas(report.FaultTexts(), "INCLUDED.GE: C:\\IDX\\POINTS.130 has changed"));
  ASSERT_EQ(plat::DeleteFile("C:\\IDX\\POINTS.130"), 0);
  report = Check(kGoldEdReader);
  EXPECT_TRUE(AnyHas(report.FaultTexts(), "POINTS.130, which is not there")) << JoinedTexts(report.FaultTexts());
  EXPECT_TRUE(AnyHas(Find(kGoldEdReader, "2:280/1.1").Errors, "POINTS.130: cannot be opened"));
  // The old list file: too short, and paths that lead nowhere.
  Write("POINTS.130", kPoints);
  // Needs POINTS.130 back on disk, since it takes the time of each list.
  WriteOld();
  Write("goldnode.lix", GoldEdLix(3, Lists(), "/nowhere/goldnode.aix", "/nowhere/goldnode.nix"));
  EXPECT_TRUE(AnyHas(Check(kGoldEdReader).FaultTexts(), "names /nowhere/goldnode.aix, which cannot be opened"));
  Write("goldnode.lix", "\x03");
  EXPECT_TRUE(AnyHas(Check(kGoldEdReader).FaultTexts(), "shorter than the 3066 of the old list file"));
}

}  // namespace
}  // namespace txtest
