// The Version7 reader on indexes that the real compile writes.
#include <algorithm>
#include <cstdio>

#include "common/crc16.h"
#include "platform/files.h"
#include "query/list_text.h"
#include "query/readers.h"
#include "query/v7_reader.h"
#include "tests/compile/driver_fixture.h"
#include "tests/query/query_fixture.h"

namespace txtest {
namespace {

using tx::query::Address;
using tx::query::FoundEntry;
using tx::query::kVersion7Reader;

// Eight lines give six entries, as the comment line and the Down node are not indexed.
// John_W._Smith is the sysop of two nodes, so one name leads to two records.
const char kList[] =
    ";A comment line\r\n"
    "Zone,2,Europe,Brussels,Zora_Zone,32-1-111,9600,CM\r\n"
    "Host,280,Netherlands,Utrecht,Henk_Host,31-30-280,9600,CM\r\n"
    ",1,First_BBS,Utrecht,John_W._Smith,31-30-1111,9600,CM,XA\r\n"
    "Hub,100,Hub_BBS,Amsterdam,Anna_Hub,31-20-100,9600\r\n"
    ",101,Second,Delft,John_W._Smith,31-15-101,9600\r\n"
    "Point,1,Point_One,Delft,Pete_Point,-Unpublished-,300\r\n"
    "Down,102,Gone,Delft,Nobody_Here,-Unpublished-,300\r\n";

// Compiles a list in C:\NL and reads the result back with kVersion7Reader. A test has to compile
// before it calls Find or Check, and can alter the written files in between with File and Put.
class V7Read : public CompileTree {
 protected:
  V7Read() {
    // Name 0 belongs to bit 0 of the third value in a table entry, and name 8 + 5 to bit 5
    // (0x0020) of the second, so the names for the second value begin at 8.
    cfg_.FlagNames[0] = "XA";
    cfg_.FlagNames[8 + 5] = "CM";
    cfg_.ModemTable = {{tx::FlagHash("CM"), 0x0020, 0, 0}, {tx::FlagHash("XA"), 0, 0x01, 0}};
    // Leaves the table in rising order of FlagHash, whichever of the two hashes is the smaller.
    std::sort(cfg_.ModemTable.begin(), cfg_.ModemTable.end(),
              [](const tx::ModemEntry& a, const tx::ModemEntry& b) { return a.FlagHash < b.FlagHash; });
  }

  // The assertion ends only this helper, so a test goes on to its own checks even when no index
  // was written.
  void CompileList(const std::string& text) {
    AddList("NODELIST");
    WriteList("NODELIST.130", text);
    Compile(true);
    ASSERT_TRUE(dir_.Exists("NL/NODEX.NDX")) << log_.Text();
  }

  tx::query::LookupResult Find(const std::string& target) {
    tx::query::DiskFiles files("C:\\NL", "C:\\NL");
    tx::query::LookupResult result;
    Address where;
    if (tx::query::ParseAddress(target, where)) kVersion7Reader.FindAddress(files, where, result);
    else kVersion7Reader.FindName(files, target, result);
    return result;
  }

  tx::query::CheckReport Check() {
    tx::query::DiskFiles files("C:\\NL", "C:\\NL");
    tx::query::CheckReport report;
    kVersion7Reader.Check(files, report);
    return report;
  }

  std::string File(const std::string& name) const { return dir_.ReadFile("NL/" + name); }
  void Put(const std::string& name, const std::string& bytes) const { dir_.WriteFile("NL/" + name, bytes); }
};

TEST_F(V7Read, LooksAddressesAndNamesUpAsAMailerDoes) {
  CompileList(kList);
  struct Case {
    const char* Target;
    size_t Hits;
    Address Where;
    const char* System;
    const char* Sysop;
    const char* Phone;
    const char* Kind;
  };
  // Texts come back in the form the index keeps, not as in the list: capitals, spaces for
  // underscores, no period after an initial, and an empty phone for -Unpublished-. A name may be
  // asked for in any case and with the last name first, as "host, henk" shows.
  const Case cases[] = {
      {"2:280/1", 1, {2, 280, 1, 0}, "FIRST BBS", "JOHN W SMITH", "31-30-1111", "node"},
      {"2:280/0", 1, {2, 280, 0, 0}, "NETHERLANDS", "HENK HOST", "31-30-280", "host"},
      {"2:2/0", 1, {2, 2, 0, 0}, "EUROPE", "ZORA ZONE", "32-1-111", "zone"},
      {"2:280/100", 1, {2, 280, 100, 0}, "HUB BBS", "ANNA HUB", "31-20-100", "hub"},
      {"2:280/101.1", 1, {2, 280, 101, 1}, "POINT ONE", "PETE POINT", "", "point"},
      {"2:280/102", 0, {}, "", "", "", ""},  // down nodes stay out
      {"2:280/2", 0, {}, "", "", "", ""},
      {"1:280/1", 0, {}, "", "", "", ""},
      {"Henk Host", 1, {2, 280, 0, 0}, "NETHERLANDS", "HENK HOST", "31-30-280", "host"},
      {"host, henk", 1, {2, 280, 0, 0}, "NETHERLANDS", "HENK HOST", "31-30-280", "host"},
      {"Pete Point", 1, {2, 280, 101, 1}, "POINT ONE", "PETE POINT", "", "point"},
      {"Nobody Here", 0, {}, "", "", "", ""},
      {"Somebody Else", 0, {}, "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Target);
    tx::query::LookupResult r = Find(c.Target);
    EXPECT_TRUE(r.Errors.empty()) << JoinedTexts(r.Errors);
    ASSERT_EQ(r.Entries.size(), c.Hits);
    // The address and texts of a case without hits are placeholders and are not compared.
    if (c.Hits == 0) continue;
    const FoundEntry& e = r.Entries[0];
    EXPECT_EQ(e.Where, c.Where);
    EXPECT_EQ(e.System, c.System);
    EXPECT_EQ(e.Sysop, c.Sysop);
    EXPECT_EQ(e.Phone, c.Phone);
    EXPECT_EQ(e.Kind, c.Kind);
    EXPECT_EQ(e.From, "NODEX.DAT");
    // The head of NODEX.DAT takes 1232 bytes, so a smaller offset could not be a record.
    EXPECT_GE(e.Offset, 1232u);
  }
}

TEST_F(V7Read, ANameSharedByTwoNodesGivesBothAndTheFlagsHaveTheirNames) {
  CompileList(kList);
  tx::query::LookupResult r = Find("John W. Smith");
  ASSERT_EQ(r.Entries.size(), 2u);
  // The query has the first name in front and a period; the key it matches has neither.
  EXPECT_EQ(r.Entries[0].Key, "Smith, John W");
  std::vector<Address> where = {r.Entries[0].Where, r.Entries[1].Where};
  // Sorting keeps the test from depending on the order in which entries with equal keys are
  // returned.
  std::sort(where.begin(), where.end());
  EXPECT_EQ(where, (std::vector<Address>{{2, 280, 1, 0}, {2, 280, 101, 0}}));
  tx::query::LookupResult first = Find("2:280/1");
  ASSERT_EQ(first.Entries.size(), 1u);
  // Flags follow their place in cfg_.FlagNames, 0 before 13, and not the order CM,XA of the list
  // line.
  EXPECT_EQ(first.Entries[0].Flags, "XA,CM");
  EXPECT_EQ(Find("2:280/100").Entries[0].Flags, "");
}

TEST_F(V7Read, AWholeCompiledIndexChecksWithoutFaults) {
  CompileList(kList);
  tx::query::CheckReport report = Check();
  EXPECT_EQ(report.Faults(), 0u) << JoinedTexts(report.FaultTexts());
  // The shared sysop name still makes two keys, so the name index has six keys for six records,
  // just as the address index does.
  EXPECT_TRUE(AnyHas(report.Notes(), "NODEX.DAT: 6 records")) << JoinedTexts(report.Notes());
  EXPECT_TRUE(AnyHas(report.Notes(), "NODEX.NDX: 6 keys"));
  EXPECT_TRUE(AnyHas(report.Notes(), "SYSOP.NDX: 6 keys"));
}

// A list of hosts and nodes whose indexes have leaves and index blocks.
std::string ManyNodes(int nets, int nodes) {
  // The result has nets * (nodes + 1) + 1 entries: the zone, then a host and its nodes for each
  // net from 101 up. Sysop numbers are n * 1000 + i and stay unique up to 1000 nodes; node 1001 of
  // the first net would get 2001, the number of node 1 in the second.
  std::string text = "Zone,2,Europe,Brussels,Zora_Zone,32-1-111,9600\r\n";
  for (int n = 1; n <= nets; ++n) {
    text += "Host," + std::to_string(100 + n) + ",Net,City,Host_Number" + std::to_string(n) + ",-Unpublished-,300\r\n";
    for (int i = 1; i <= nodes; ++i)
      text += "," + std::to_string(i) + ",Board_" + std::to_string(i) + ",Town,Sysop_Number" + std::to_string(n * 1000 + i) +
              ",31-1-" + std::to_string(i) + ",9600\r\n";
  }
  return text;
}

TEST_F(V7Read, EveryEntryOfALargerTreeIsFoundFromTheRoot) {
  CompileList(ManyNodes(4, 60));
  for (int n = 1; n <= 4; ++n)
    for (int i = 1; i <= 60; ++i) {
      tx::query::LookupResult r = Find("2:" + std::to_string(100 + n) + "/" + std::to_string(i));
      ASSERT_EQ(r.Entries.size(), 1u) << n << "/" << i;
      // Board names repeat in every net, so this confirms the node number only. The sysop names
      // differ throughout, which is why the search by name must give exactly one entry.
      EXPECT_EQ(r.Entries[0].System, "BOARD " + std::to_string(i));
      ASSERT_EQ(Find("Sysop Number" + std::to_string(n * 1000 + i)).Entries.size(), 1u);
    }
  tx::query::CheckReport report = Check();
  EXPECT_EQ(report.Faults(), 0u) << JoinedTexts(report.FaultTexts());
  // The compatibility lookup of the compiler's tests reads the same tree.
  EXPECT_TRUE(tx::FindV7Node("C:\\NL\\NODEX.NDX", 2, 103, 7, 0).Found);
  // Net 103 ends at node 60, so 61 is the first number there without a key.
  EXPECT_FALSE(tx::FindV7Node("C:\\NL\\NODEX.NDX", 2, 103, 61, 0).Found);
}

// One way to spoil a compiled file, with the text that Check must then report.
struct Damage {
  const char* Name;
  const char* File;
  // What to do to the file: replace bytes at an offset, or cut it.
  long At;  // negative: from the end
  std::string Bytes;
  // From 0 up this is the new length of the file, and At and Bytes are ignored.
  long CutTo = -1;
  const char* Fault;
  // False leaves the outcome of the lookup open; it does not say that the lookup succeeds.
  bool LookupFails = false;  // a lookup of 2:101/1 reports the damage
};

// Byte offset of a block. Block 0 is the control block, so the first leaf starts at 512.
uint32_t Block(int n) { return static_cast<uint32_t>(512 * n); }

TEST_F(V7Read, EveryKindOfDamageIsReportedWithoutACrash) {
  CompileList(ManyNodes(4, 60));
  // The node tree: 4 x 61 + 1 address keys, 36 to a leaf: 7 leaves (blocks
  // 1-7), the root is index block 8.
  const std::string ndx = File("NODEX.NDX"), dat = File("NODEX.DAT"), sysop = File("SYSOP.NDX");
  // Control block, seven leaves and root make nine blocks. The offsets below rest on this layout,
  // so a list of another size stops the test here.
  ASSERT_EQ(ndx.size(), 9 * 512u);
  // The control block has the root number at 2, the levels at 22 and the parity at 24. A leaf has
  // its key count at 12 and 8-byte key entries from 16 on, each with the offset of the key text
  // first and the record pointer 4 bytes in. Numbers are little-endian: \xFE\x01 is 510, too near
  // the end of a 512-byte block for a 6-byte key, and \xD1\x04 is 1233, one byte into the record
  // at 1232.
  const std::vector<Damage> cases = {
      {"a cut file", "NODEX.NDX", 0, "", 700, "not a whole number of 512-byte blocks", true},
      {"root past the end", "NODEX.NDX", 2, std::string("\x63\0\0\0", 4), -1, "a pointer leads to block 99", true},
      {"root is the control block", "NODEX.NDX", 2, std::string("\0\0\0\0", 4), -1, "a pointer leads to block 0", true},
      {"a loop", "NODEX.NDX", Block(8), std::string("\x08\0\0\0", 4), -1, "reached twice", false},
      {"a count that lies", "NODEX.NDX", Block(1) + 12, std::string("\xFF\x7F", 2), -1, "more than fit in it", true},
      {"a key outside its block", "NODEX.NDX", Block(1) + 16, std::string("\xFE\x01", 2), -1, "lies outside the block",
       true},
      {"levels that lie", "NODEX.NDX", 22, std::string("\x05\0", 2), -1, "of a tree of 5 levels", false},
      {"a parity that does not fit", "NODEX.NDX", 24, std::string("\x00\x00", 2), -1, "parity", false},
      {"a broken leaf link", "NODEX.NDX", Block(1) + 8, std::string("\0\0\0\0", 4), -1, "links back to 0 and on to 0",
       false},
      {"a pointer past NODEX.DAT", "NODEX.NDX", Block(1) + 16 + 4, std::string("\xFF\xFF\xFF\x00", 4), -1,
       "points past the end of NODEX.DAT", false},
      {"a pointer into a record", "NODEX.NDX", Block(1) + 16 + 4, std::string("\xD1\x04\0\0", 4), -1,
       "where no record of NODEX.DAT begins", false},
      {"a record that runs past the end", "NODEX.DAT", 0, "", static_cast<long>(dat.size()) - 3, "runs past the end",
       false},
      {"a packed length that lies", "NODEX.DAT", 1232 + 20, std::string("\x02", 1), -1, "packs 1 words for", false},
      {"a packed word that no text gives", "NODEX.DAT", 1232 + 22 + 8, std::string("\xFF\xFF", 2), -1,
       "does not decode", false},
      {"a cut data file", "NODEX.DAT", 0, "", 1000, "shorter than its head", false},
      {"a name tree cut", "SYSOP.NDX", 0, "", 600, "not a whole number of 512-byte blocks", false},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.Name);
    // All three files are put back, since the case before may have changed any one of them.
    Put("NODEX.NDX", ndx);
    Put("NODEX.DAT", dat);
    Put("SYSOP.NDX", sysop);
    std::string bytes = File(d.File);
    if (d.CutTo >= 0) {
      bytes.resize(static_cast<size_t>(d.CutTo));
    } else {
      size_t at = d.At < 0 ? bytes.size() + static_cast<size_t>(d.At) : static_cast<size_t>(d.At);
      // Overwrites exactly as many bytes as it brings, so the file keeps its length and only the
      // content is wrong.
      bytes.replace(at, d.Bytes.size(), d.Bytes);
    }
    Put(d.File, bytes);
    tx::query::CheckReport report = Check();
    EXPECT_GT(report.Faults(), 0u);
    EXPECT_TRUE(AnyHas(report.FaultTexts(), d.Fault)) << JoinedTexts(report.FaultTexts());
    // 2:101/1 is the third key, after 2:2/0 and 2:101/0, so its search leads to leaf 1. The
    // altered record pointers there belong to 2:2/0, which is not asked for, so those cases expect
    // nothing of the lookup.
    tx::query::LookupResult r = Find("2:101/1");
    if (d.LookupFails) {
      EXPECT_FALSE(r.Errors.empty());
      EXPECT_TRUE(r.Entries.empty());
    }
  }
}

TEST_F(V7Read, KeysOutOfOrderAndAStaleListAreFaults) {
  CompileList(kList);
  tx::query::CheckReport clean = Check();
  ASSERT_EQ(clean.Faults(), 0u) << JoinedTexts(clean.FaultTexts());
  // One leaf: swap the texts of its first two keys (2:2/0 and 2:280/0).
  std::string ndx = File("NODEX.NDX");
  // The casts to uint8_t come first because a plain char above 0x7F can be negative and would fill
  // the high byte with ones.
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(static_cast<uint8_t>(ndx[at]) | static_cast<uint8_t>(ndx[at + 1]) << 8); };
  // The first two key entries of block 1 are at 16 and 24. The offsets they hold count from the
  // start of the block, hence the added 512.
  size_t first = 512 + u16(512 + 16), second = 512 + u16(512 + 24);
  // An address key without a point takes 6 bytes, two each for zone, net and node. Only the key
  // texts change places while the record pointers stay, so the order breaks and each of the two
  // keys also leads to the other's record.
  std::string a = ndx.substr(first, 6), b = ndx.substr(second, 6);
  ndx.replace(first, 6, b);
  ndx.replace(second, 6, a);
  Put("NODEX.NDX", ndx);
  tx::query::CheckReport swapped = Check();
  EXPECT_TRUE(AnyHas(swapped.FaultTexts(), "keys out of order in block 1")) << JoinedTexts(swapped.FaultTexts());
  EXPECT_TRUE(AnyHas(swapped.FaultTexts(), "points at the record of")) << JoinedTexts(swapped.FaultTexts());

  // Compiling again replaces the swapped index before the time stamp is tried.
  CompileList(kList);
  uint32_t packed = 0;
  ASSERT_EQ(plat::GetFileTime("C:\\NL\\NODELIST.130", packed), 0);
  // Moves the stamp by two seconds, backwards from 29, so that the seconds stay valid.
  ASSERT_EQ(plat::SetFileTime("C:\\NL\\NODELIST.130", (packed & 31) < 29 ? packed + 1 : packed - 1), 0);
  tx::query::CheckReport stale = Check();
  EXPECT_TRUE(AnyHas(stale.FaultTexts(), "INCLUDED.V7: C:\\NL\\NODELIST.130 has changed since the index was compiled"))
      << JoinedTexts(stale.FaultTexts());
  // From here on the damage adds up, as nothing is restored between the steps; each check looks
  // for its own text among the faults.
  dir_.WriteFile("NL/INCLUDED.V7", "not a path and a stamp\r\n");
  EXPECT_TRUE(AnyHas(Check().FaultTexts(), "INCLUDED.V7: line 1 is not a path and a time stamp"));
  plat::DeleteFile("C:\\NL\\INCLUDED.V7");
  EXPECT_TRUE(AnyHas(Check().FaultTexts(), "INCLUDED.V7: not there"));
  // The rename uses host paths, as only the case of the stored name changes. Check still has to
  // find the file and report the name it is stored under.
  ASSERT_EQ(rename(dir_.HostPath("NL/SYSOP.NDX").c_str(), dir_.HostPath("NL/sysop.ndx").c_str()), 0);
  EXPECT_TRUE(AnyHas(Check().FaultTexts(), "sysop.ndx: stored under that name, its readers open it as SYSOP.NDX"));
}

TEST_F(V7Read, TheRealListIsReadBackEntryByEntry) {
  const std::string list = ReadTestData("real/NODELIST.122");
  AddList("NODELIST");
  WriteList("NODELIST.122", list);
  Compile(true);
  tx::query::CheckReport report = Check();
  EXPECT_EQ(report.Faults(), 0u) << JoinedTexts(report.FaultTexts());
  // Every node line by its address, as the list's context gives it.
  uint16_t zone = 0, net = 0;
  size_t lines = 0, found = 0;
  for (size_t at = 0; at < list.size();) {
    // A last line without a newline gives npos: substr then takes the rest, and at moves to the
    // end of the list, which ends the loop.
    size_t end = list.find('\n', at);
    std::string line = list.substr(at, end - at);
    at = end == std::string::npos ? list.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // \x1A is the DOS end-of-file mark and holds no entry.
    if (line.empty() || line[0] == ';' || line[0] == '\x1A') continue;
    tx::query::ListFields f = tx::query::SplitListLine(line);
    std::string k = tx::query::KeywordOf(f);
    ASSERT_TRUE(f.HasNumber) << line;
    // Right for nodes, hubs and down entries, which take the zone and net of the lines above and
    // their own number as the node. The lines that open a zone or net replace it below.
    Address where{zone, net, f.Number, 0};
    // A Zone line sets the zone and then, in the next test, the net to the same number, so Zone,2
    // becomes 2:2/0. Region and Host lines change the net and keep the zone.
    if (k == "ZONE") zone = f.Number;
    if (k == "ZONE" || k == "REGION" || k == "HOST") {
      net = f.Number;
      where = Address{zone, net, 0, 0};
    }
    ++lines;
    tx::query::LookupResult r = Find(tx::query::FormatAddress(where));
    ASSERT_TRUE(r.Errors.empty()) << line;
    // A down entry must be absent without an error; a line with any other keyword must give
    // exactly one entry.
    if (k == "DOWN") {
      EXPECT_TRUE(r.Entries.empty()) << line;
      continue;
    }
    ASSERT_EQ(r.Entries.size(), 1u) << line;
    ++found;
    // Compares only as many characters as the index kept, so a shortened system name still
    // matches.
    EXPECT_EQ(r.Entries[0].System, AsPacked(f.System).substr(0, r.Entries[0].System.size())) << line;
  }
  // Sets a floor on the hits, since a list that was empty or barely read would pass the loop
  // without testing much.
  EXPECT_GT(found, 2500u);
  EXPECT_LE(found, lines);
}

}  // namespace
}  // namespace txtest

namespace txtest {
namespace {

TEST_F(V7Read, ASystemNameThatIsAnAddressIsFoundUnderItsSecondKey) {
  // Has to be set before the compile, which is where the second key is written.
  cfg_.AddInternet = 1;
  CompileList(
      "Zone,2,Europe,Brussels,Zora_Zone,32-1-111,9600\r\n"
      "Host,280,Netherlands,Utrecht,Henk_Host,31-30-280,9600\r\n"
      ",1,bbs@fido.example.org,Utrecht,John_Smith,31-30-1111,9600\r\n"
      ",2,Sysops_Own,Delft,anna@example.org,31-15-2222,9600\r\n");
  tx::query::LookupResult system = Find("BBS@Fido.Example.org");
  ASSERT_EQ(system.Entries.size(), 1u) << JoinedTexts(system.Errors);
  EXPECT_EQ(system.Entries[0].Where, (Address{2, 280, 1, 0}));
  // The key made from a system name has a capital at the start of each part, while the sysop's
  // address below is all capitals. The query matches although its case differs from both the list
  // and the key.
  EXPECT_EQ(system.Entries[0].Key, "Bbs@Fido.Example.Org");
  tx::query::LookupResult sysop = Find("anna@example.org");
  ASSERT_EQ(sysop.Entries.size(), 1u);
  EXPECT_EQ(sysop.Entries[0].Key, "ANNA@EXAMPLE.ORG");
  // Node 1 has two name keys, so its sysop must still be found beside the system name.
  EXPECT_EQ(Find("John Smith").Entries.size(), 1u);
  // The name index now has five keys for four records, and Check must accept that.
  EXPECT_EQ(Check().Faults(), 0u) << JoinedTexts(Check().FaultTexts());
}

}  // namespace
}  // namespace txtest
