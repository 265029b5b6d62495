// The section readers of Remote Access, Termail and McMail on index files
// built here from the layout, with the list text they point into.
#include "platform/files.h"
#include "query/readers.h"
#include "tests/query/index_bytes.h"
#include "tests/query/query_fixture.h"

namespace txtest {
namespace {

using tx::query::IndexReader;

const std::string kMain = Lines({
    ";A nodelist",
    "Zone,2,Europe,Brussels,Zora_Zone,32-1-111,9600",
    ",7,Zone_Node,Brussels,Zed_Node,32-1-7,9600",
    "Region,24,Germany,Berlin,Rita_Region,49-30-24,9600",
    ",5,Region_Node,Berlin,Rolf_Node,49-30-5,9600",
    "Host,280,Netherlands,Utrecht,Henk_Host,31-30-280,9600",
    ",1,First_BBS,Utrecht,John_Smith,31-30-1111,9600,CM",
    "Hub,100,Hub_BBS,Amsterdam,Anna_Hub,31-20-100,9600",
    ",101,Second,Delft,Sam_Second,31-15-101,9600",
    "Point,1,Point_One,Delft,Pete_Point,-Unpublished-,300",
    "Zone,3,Asia,Tokyo,Zack_Zone,81-3-333,9600",
    "Host,280,Japan,Tokyo,Hiro_Host,81-3-280,9600",
    ",1,Tokyo_BBS,Tokyo,Taro_Node,81-3-1,9600",
});
// There is no Zone line here: that these nodes are in zone 2 is known from the index records
// alone.
const std::string kRegion = Lines({
    "Region,25,Poland,Warsaw,Piotr_Region,48-22-25,9600",
    ",9,Warsaw_BBS,Warsaw,Wanda_Node,48-22-9,9600",
});
const std::string kPoints = Lines({
    ";Points",
    "Boss,2:280/1",
    ",1,Point_A,Utrecht,Paula_Point,-Unpublished-,9600",
    "Boss,2:280/101",
    "Hold,2,Point_B,Delft,Bert_Point,-Unpublished-,9600",
});

// One index format under test: its reader, the file of section records, the file that names the
// lists, and whether point lists get sections too.
struct Shape {
  const IndexReader* Reader;
  const char* Index;
  const char* Lists;
  bool McMail;
};
const Shape kShapes[] = {
    {&tx::query::kRemoteAccessReader, "NODEIDX.RA", "NODEINC.RA", false},
    {&tx::query::kTermailReader, "TM-NODE.IDX", "TM-NODE.INC", false},
    {&tx::query::kMcMailReader, "NODEX.MMI", "NODEX.MMN", true},
};

// Puts the three lists and an index of each shape over them into one directory before each test
// body runs.
class Sections : public IndexDir {
 protected:
  Sections() {
    Write("NODELIST.130", kMain);
    Write("REGION25.130", kRegion);
    Write("POINTS.130", kPoints);
    // The lists must be on disk by now, since WriteIndex copies their time stamps.
    for (const Shape& s : kShapes) WriteIndex(s);
  }

  // Builds 10-byte records: type at offset 0, net at 1, list number at 5 and offset into the list
  // text at 6. Type 0 is a zone, 1 a region and 2 a host. List numbers count from 1 in the order
  // in which WriteIndex names the lists. Within a list the offsets must not fall, which Check
  // verifies.
  std::string Records(const Shape& s) const {
    auto m = [](const char* line) { return OffsetOf(kMain, line); };
    // Searching for "Host,280" alone would give the Utrecht line both times, so the two searches
    // run on into the system name.
    std::string idx = SectionRecord(0, 2, 1, m("Zone,2")) + SectionRecord(1, 24, 1, m("Region,24")) +
                      SectionRecord(2, 280, 1, m("Host,280,Neth")) + SectionRecord(0, 3, 1, m("Zone,3")) +
                      SectionRecord(2, 280, 1, m("Host,280,Japan"));
    // A list that begins below its zone gets the zone first, at its first line.
    idx += SectionRecord(0, 2, 2, 0) + SectionRecord(1, 25, 2, 0);
    // Point sections carry net 0, as the boss address stands in the list text. The zone record and
    // the first boss record share one offset; together with the second boss they are records 8, 9
    // and 10.
    if (s.McMail)
      idx += SectionRecord(0, 0, 3, OffsetOf(kPoints, "Boss,2:280/1")) +
             SectionRecord(2, 0, 3, OffsetOf(kPoints, "Boss,2:280/1")) +
             SectionRecord(2, 0, 3, OffsetOf(kPoints, "Boss,2:280/101"));
    return idx;
  }

  // Writes a complete index that matches the lists, and so also undoes earlier damage to it.
  void WriteIndex(const Shape& s) {
    Write(s.Index, Records(s));
    // MISSING becomes list 4. Its stamp of 0 marks a list that was absent at compile time, which
    // Check gives as a note and not as a fault.
    Write(s.Lists, ListRecord("NODELIST.130", TimeOf("NODELIST.130")) +
                       ListRecord("REGION25.130", TimeOf("REGION25.130")) +
                       ListRecord("POINTS.130", TimeOf("POINTS.130")) + ListRecord("MISSING", 0));
    if (s.McMail) {
      std::string included;
      // The stamp is written as a signed number, so one with its top bit set appears negative.
      for (const char* list : {"NODELIST.130", "REGION25.130", "POINTS.130"})
        included += std::string("C:\\IDX\\") + list + " " + std::to_string(static_cast<int32_t>(TimeOf(list))) + "\r\n";
      Write("INCLUDED.MC", included);
    }
  }
};

TEST_F(Sections, AddressesAreFoundInTheirSectionOfTheListText) {
  struct Case {
    const char* Target;
    bool Found;
    bool McMailOnly;  // a point of a Boss section
    const char* From;
    uint64_t Line;
    const char* System;
    const char* Kind;
  };
  const Case cases[] = {
      {"2:2/7", true, false, "NODELIST.130", 3, "Zone Node", "node"},
      {"2:2/0", true, false, "NODELIST.130", 2, "Europe", "zone"},
      {"2:24/0", true, false, "NODELIST.130", 4, "Germany", "region"},
      {"2:24/5", true, false, "NODELIST.130", 5, "Region Node", "node"},
      {"2:280/0", true, false, "NODELIST.130", 6, "Netherlands", "host"},
      {"2:280/1", true, false, "NODELIST.130", 7, "First BBS", "node"},
      {"2:280/100", true, false, "NODELIST.130", 8, "Hub BBS", "Hub"},
      {"2:280/101.1", true, false, "NODELIST.130", 10, "Point One", "point"},
      {"3:280/1", true, false, "NODELIST.130", 13, "Tokyo BBS", "node"},
      {"2:25/9", true, false, "REGION25.130", 2, "Warsaw BBS", "node"},
      {"2:280/1.1", true, true, "POINTS.130", 3, "Point A", "point"},
      {"2:280/101.2", true, true, "POINTS.130", 5, "Point B", "Hold point"},
      {"2:280/999", false, false, "", 0, "", ""},
      {"2:281/1", false, false, "", 0, "", ""},
      {"1:280/1", false, false, "", 0, "", ""},
      {"2:2/5", false, false, "", 0, "", ""},  // 2:24/5 is in the region, not in the zone's own net
  };
  for (const Shape& s : kShapes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(s.Index) + " " + c.Target);
      tx::query::LookupResult r = Find(*s.Reader, c.Target);
      EXPECT_TRUE(r.Errors.empty()) << JoinedTexts(r.Errors);
      // For the other two readers a point of a Boss section is a plain miss, with no entry and no
      // error. The assertion on the size also guards the access to Entries[0].
      const bool found = c.Found && (!c.McMailOnly || s.McMail);
      ASSERT_EQ(r.Entries.size(), found ? 1u : 0u);
      if (!found) continue;
      const tx::query::FoundEntry& e = r.Entries[0];
      EXPECT_EQ(e.From, std::string("C:\\IDX\\") + c.From);
      EXPECT_EQ(e.Line, c.Line);
      EXPECT_EQ(e.System, c.System);
      EXPECT_EQ(e.Kind, c.Kind);
    }
  }
  // The miss is explained by a note, so a caller can tell it from an address that no list has.
  tx::query::LookupResult point = Find(tx::query::kRemoteAccessReader, "2:280/1.1");
  EXPECT_TRUE(AnyHas(point.Notes, "NODEIDX.RA has no sections for point lists")) << JoinedTexts(point.Notes);
  EXPECT_EQ(tx::query::kRemoteAccessReader.FindName, nullptr) << "a section index holds no names";
}

TEST_F(Sections, WholeIndexesCheckWithoutFaults) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.Index);
    tx::query::CheckReport report = Check(*s.Reader);
    EXPECT_EQ(report.Faults(), 0u) << JoinedTexts(report.FaultTexts());
    EXPECT_TRUE(AnyHas(report.Notes(), "list 4 (MISSING) was not found when the index was compiled"))
        << JoinedTexts(report.Notes());
    // List 3 has three records, but the one for the zone does not count as a boss section.
    if (s.McMail) {
      EXPECT_TRUE(AnyHas(report.Notes(), "(2 boss sections)")) << JoinedTexts(report.Notes());
    }
  }
}

struct SectionDamage {
  const char* Name;
  bool InLists;  // the list file rather than the index
  size_t At;
  std::string Bytes;  // empty: cut the file to At bytes
  const char* Fault;
};

TEST_F(Sections, EveryKindOfDamageIsReportedWithoutACrash) {
  // Bytes 10 to 19 are record 2 of the index, so 15 is its list number and 16 its text offset; 26
  // is the text offset of record 3. In the list file record 2 starts at 17 with the length of its
  // name. GONE.130 keeps the nonzero stamp of the list it replaces, so unlike MISSING it is a
  // fault.
  const std::vector<SectionDamage> cases = {
      {"a cut index", false, 25, "", "not a whole number of 10-byte records"},
      {"a type of no section", false, 10, std::string(1, '\x07'), "record 2 has the type 7"},
      {"reserved bytes", false, 3, U16(1), "has bytes at offset 3 and 4"},
      {"a list not named", false, 15, std::string(1, '\x09'), "list number 9 is not one of the 4 lists named"},
      {"an offset past the end", false, 16, U32(999999), "points past the end of C:\\IDX\\NODELIST.130"},
      {"an offset into a line", false, 16, U32(OffsetOf(kMain, "Region,24") + 2), "points into the middle of a line"},
      {"an offset at a node line", false, 26, U32(OffsetOf(kMain, ",1,First")), "(net 280) points at line 7"},
      {"records out of order", false, 26, U32(1), "lies before the record ahead of it"},
      {"a cut list file", true, 20, "", "not a whole number of 17-byte records"},
      {"a list name of no length", true, 17, std::string(1, '\0'), "list 2 has a name of 0 characters"},
      {"a list missing that was there", true, 0, Str("GONE.130", 12), "names GONE.130, which is not there"},
  };
  for (const Shape& s : kShapes) {
    for (const SectionDamage& d : cases) {
      SCOPED_TRACE(std::string(s.Index) + ": " + d.Name);
      // Starts from a whole index each time, so that no damage carries over into the next case.
      WriteIndex(s);
      const std::string file = d.InLists ? s.Lists : s.Index;
      // A single zero byte is a string of length 1, so the case that zeroes a name length patches
      // the file and does not cut it.
      if (d.Bytes.empty()) Truncate(file, d.At);
      else Patch(file, d.At, d.Bytes);
      tx::query::CheckReport report = Check(*s.Reader);
      EXPECT_GT(report.Faults(), 0u);
      EXPECT_TRUE(AnyHas(report.FaultTexts(), d.Fault)) << JoinedTexts(report.FaultTexts());
      // The results are dropped: on a damaged index these lookups only have to return.
      for (const char* target : {"2:280/1", "2:24/5", "2:25/9", "2:280/1.1", "3:280/1"}) Find(*s.Reader, target);
    }
    WriteIndex(s);
    // Byte 5 is the list number of record 1, the zone section that holds 2:2/7, so here the lookup
    // itself has to report the damage.
    Patch(s.Index, 5, std::string(1, '\x09'));
    EXPECT_TRUE(AnyHas(Find(*s.Reader, "2:2/7").Errors, "list number 9 is not one of the 4 lists named"));
  }
  // McMail: a Boss record that points at no Boss line.
  WriteIndex(kShapes[2]);
  // Eight records of 10 bytes lie ahead of record 9, and its text offset is 6 bytes in.
  Patch("NODEX.MMI", 80 + 6, U32(OffsetOf(kPoints, ",1,")));
  EXPECT_TRUE(AnyHas(Check(tx::query::kMcMailReader).FaultTexts(), "record 9 (net 0) points at line 3"));
}

TEST_F(Sections, AListChangedSinceTheCompilationIsAFault) {
  // Moves the stamp after the indexes have recorded the old one, while the text stays the same. A
  // WriteIndex after this line would record the new stamp and hide the change.
  Touch("REGION25.130");
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.Index);
    EXPECT_TRUE(AnyHas(Check(*s.Reader).FaultTexts(), std::string(s.Lists) + ": REGION25.130 has changed since the index was compiled"));
  }
  // McMail has the stamps twice, in its list file and in INCLUDED.MC, and a change must show
  // against both.
  EXPECT_TRUE(AnyHas(Check(tx::query::kMcMailReader).FaultTexts(), "INCLUDED.MC: C:\\IDX\\REGION25.130 has changed"));
}

}  // namespace
}  // namespace txtest
