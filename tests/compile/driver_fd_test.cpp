// The compile phase with the Frontdoor index, run in-process on scratch trees
// and read back through the index files as Frontdoor's readers read them.
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <map>
#include <set>
#include <sstream>

#include "bench/nlgen/nlgen.h"
#include "common/crc16.h"
#include "compile/compile_driver.h"
#include "nodelist/parser.h"
#include "tests/compile/driver_fixture.h"
#include "tests/support/fdx_reader.h"

namespace txtest {
namespace {

using ::testing::HasSubstr;

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  for (const auto& l : lines)
    if (l == line) return true;
  return false;
}

// rfind with position 0 tries only the start of the line, so a match further on does not count.
bool HasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (const auto& l : lines)
    if (l.rfind(start, 0) == 0) return true;
  return false;
}

// The first eight bytes of a node key are the address, two bytes for each of its four parts. The
// boss and the type come after them, so the zeros passed for those are cut off again and the
// result serves to look up an entry by address alone.
std::string Address8(uint16_t zone, uint16_t net, uint16_t node, uint16_t point) {
  return FdNodeKey(zone, net, node, point, 0, 0, 0).substr(0, 8);
}

// The text after the second comma of a line: where its system field begins.
std::string FromSystemField(const std::string& line) {
  // In ",1,First_BBS,Utrecht" the commas are at 0 and 2, so the text begins at First_BBS.
  size_t first = line.find(',');
  return line.substr(line.find(',', first + 1) + 1);
}

// Fixture for Frontdoor compiles: the lists and the index files share C:\NL\, which is the scratch
// directory NL on the host. A test adds list definitions, writes the list files, runs Compile and
// only then reads the result back with Fd.
class CompileFd : public CompileTree {
 protected:
  CompileFd() { cfg_.LstPath = "C:\\NL\\"; }

  tx::NodelistDef& AddFdList(const std::string& name, uint16_t kind = tx::kListNodelist, uint16_t zone = 2) {
    return AddList(name, kind, tx::kTargetFd, zone);
  }
  // Each call builds a new reader on the directory, so a result taken before a later Compile does
  // not show that compile's files.
  FdIndexFiles Fd() const { return FdIndexFiles(dir_.HostPath("NL")); }
  // File times decide which list wins a duplicate and whether anything is compiled again, so tests
  // set them outright instead of relying on the order of writing.
  void SetTime(const std::string& relative, time_t when) const {
    struct utimbuf t;
    t.actime = t.modtime = when;
    ASSERT_EQ(utime(dir_.HostPath(relative).c_str(), &t), 0);
  }
  // This log line is the sign that the Frontdoor index was really built in this run.
  bool Active(const std::vector<std::string>& log) const { return HasLineStarting(log, "5Fd active for "); }
};

// Eight lines that give six entries: "Bogus" is rejected, and "Boss" gives no entry but names the
// node to which the following point belongs. Tests refer to the lines by index, so a new line in
// the middle would shift kMainEntries and the checks that use kMainLines[2].
const char* const kMainLines[] = {
    "Zone,2,Europe,Amsterdam,Jan_Jansen,31-20-1234,9600,CM",
    "Host,280,Net_280,Utrecht,Piet_Pietersen,31-30-1111,9600",
    ",1,First_BBS,Utrecht,John_W._Smith,31-30-2222,9600,CM,XA",
    "Down,2,Gone,Utrecht,Nobody,-Unpublished-,300",
    "Bogus,4,x,y,z,-,300",
    "Boss,2:280/1",
    ",5,Point_Five,Utrecht,Kees_Klein,-Unpublished-,9600",
    "Zone,3,Asia,Tokyo,Ken_Sato,81-3-1111,9600",
};

std::string MainList() {
  std::string text = ";A Test list\r\n";
  for (const char* line : kMainLines) text += std::string(line) + "\r\n";
  return text;
}

// What both indexes must hold for one line. Type is the parser's record kind less one, as in
// CollectEntries, and Name has the surname first, in upper case.
struct Expected {
  uint16_t Zone, Net, Node, Point;
  uint8_t Type;
  const char* Line;
  const char* Name;
};

// A zone line uses its number for the net too, so Zone,2 becomes 2:2/0. The point keeps node 1
// from its Boss line and has 5 as its point number. "Bogus" and "Boss" have no row.
const Expected kMainEntries[] = {
    {2, 2, 0, 0, 1, kMainLines[0], "JANSEN JAN"},      {2, 280, 0, 0, 3, kMainLines[1], "PIETERSEN PIET"},
    {2, 280, 1, 0, 0, kMainLines[2], "SMITH JOHN W"},  {2, 280, 2, 0, 7, kMainLines[3], "NOBODY"},
    {2, 280, 1, 5, 9, kMainLines[6], "KLEIN KEES"},    {3, 3, 0, 0, 1, kMainLines[7], "SATO KEN"},
};

TEST_F(CompileFd, OnlyTheMainNodelistPointsIntoItAndDropsFdnodeFda) {
  cfg_.SwePulse = 1;
  AddFdList("NODELIST");
  WriteList("NODELIST.130", MainList());
  // The old file is planted so that its absence after the compile proves a removal.
  dir_.WriteFile("NL/FDNODE.FDA", "an old one");
  std::vector<std::string> log = Compile();
  EXPECT_TRUE(HasLine(log, "5Fd including NODELIST.130")) << log_.Text();
  EXPECT_TRUE(Active(log)) << log_.Text();
  EXPECT_TRUE(HasLine(log, "1NODELIST.130 (#6) Invalid keyword"));
  for (const char* f : {"USERLIST.FDX", "NODELIST.FDX", "PHONE.FDX", "PHONE.FDA", "FDNET.PVT", "FDPOINT.PVT",
                        "INCLUDED.FD"})
    EXPECT_TRUE(dir_.Exists(std::string("NL/") + f)) << f;
  EXPECT_FALSE(dir_.Exists("NL/FDNODE.FDA")) << "no entry was changed by the node table";
  EXPECT_FALSE(dir_.Exists("TMP/$ME$.$1"));
  // One line per list: the path found and the file time, printed as a signed 32-bit number.
  EXPECT_EQ(dir_.ReadFile("NL/INCLUDED.FD"),
            "C:\\NL\\NODELIST.130 " + std::to_string(static_cast<int32_t>(ctx_.Lists[0].CurrentFileTime)) + "\r\n");
  EXPECT_EQ(ctx_.Counters.Names, 6u);
  EXPECT_EQ(ctx_.Counters.Nodes, 6u);

  FdIndexFiles fd = Fd();
  EXPECT_TRUE(fd.Faults.empty()) << fd.Faults.front();
  EXPECT_EQ(fd.DayTag, "130");
  EXPECT_EQ(fd.NetList, "");
  EXPECT_EQ(fd.PointList, "");
  const std::string& header = fd.Nodes.Bytes();
  // The third of these bytes, at offset 262, is the SwePulse setting; the next test finds 0 there
  // without it.
  EXPECT_EQ(header.substr(260, 3), "\x02\x03\x01") << "SwePulse";
  EXPECT_EQ(Le16(header, 272), 3) << "the highest zone";
  // The zones form a bit map with bit n for zone n: 1 << 2 plus 1 << 3 is 0x0C. The 31 zero bytes
  // after it complete the map's 32 bytes for zones 0 to 255.
  EXPECT_EQ(static_cast<uint8_t>(header[274]), 0x0C) << "zones 2 and 3";
  EXPECT_EQ(header.substr(275, 31), std::string(31, '\0'));

  for (const Expected& e : kMainEntries) {
    SCOPED_TRACE(e.Line);
    auto node = fd.Nodes.Find(Address8(e.Zone, e.Net, e.Node, e.Point));
    ASSERT_TRUE(node.has_value());
    // The type is the last byte of the 13-byte node key, after eight bytes of address and four of
    // boss.
    EXPECT_EQ(static_cast<uint8_t>(node->Key[12]), e.Type);
    // The top byte of the pointer tells which file it leads into, and 0x00 is the main nodelist.
    // The other three bytes give the place in that file.
    EXPECT_EQ(node->Data >> 24, 0u) << "class 0x00";
    EXPECT_EQ(fd.TextAt(node->Data), FromSystemField(e.Line));
    auto name = fd.Users.Find(FdNameKey(e.Name, e.Zone, e.Net, e.Node, e.Point, e.Type));
    ASSERT_TRUE(name.has_value());
    // The name index and the node index must lead to the very same place, not merely to equal
    // text.
    EXPECT_EQ(name->Data, node->Data);
  }
  // The point's boss and the hub-less node's net above it.
  EXPECT_EQ(fd.Nodes.Find(Address8(2, 280, 1, 5))->Key, FdNodeKey(2, 280, 1, 5, 280, 1, 9));
  EXPECT_EQ(fd.Nodes.Find(Address8(2, 280, 1, 0))->Key, FdNodeKey(2, 280, 1, 0, 280, 0, 0));
  // The entries are not needed here; the walks are made so that faults met on the way are there
  // for the check below.
  fd.Users.InOrder();
  fd.Nodes.InOrder();
  EXPECT_TRUE(fd.Users.Faults.empty() && fd.Nodes.Faults.empty());
}

TEST_F(CompileFd, ARegionalListAndAPointListGoToThePrivateFiles) {
  AddFdList("NODELIST");
  AddFdList("REGION24");
  AddFdList("POINTS");
  WriteList("NODELIST.130", MainList());
  const std::string region[] = {"Region,24,Region_24,Berlin,Hans_Meier,49-30-1000,9600",
                                "Host,2401,Net_2401,Berlin,Eva_Braun,49-30-2000,9600",
                                ",7,Seven,Berlin,Max_Muster,49-30-7777,9600"};
  // The lone ";" between the region and the host is a comment in the source list, and it must not
  // be copied to FDNET.PVT.
  WriteList("REGION24.130", region[0] + "\r\n;\r\n" + region[1] + "\r\n" + region[2] + "\r\n");
  // Both lines after Boss are points of 2:2401/7, the one with a keyword too: "Hold,2" becomes
  // point 2, not a node.
  WriteList("POINTS.130",
            "Boss,2:2401/7\r\n,1,Pointy,Berlin,Lisa_Muster,-Unpublished-,9600\r\n"
            "Hold,2,Held,Berlin,Otto_Muster,49-30-5555,2400\r\n");
  Compile();
  FdIndexFiles fd = Fd();
  EXPECT_TRUE(fd.Faults.empty()) << fd.Faults.front();
  EXPECT_EQ(fd.Nodes.Bytes()[262], 0) << "no SwePulse";
  auto comment = [](const std::string& file) { return ";\r\n; Included from " + file + "\r\n;\r\n"; };
  // Each list other than the main one puts its heading in both private files, even where none of
  // its entries follow. So POINTS.130 closes the net list with a bare heading, and REGION24.130
  // opens the point list with one.
  EXPECT_EQ(fd.NetList,
            comment("REGION24.130") + region[0] + "\r\n" + region[1] + "\r\n" + region[2] + "\r\n" + comment("POINTS.130"));
  // A point's telephone number is not carried over: 49-30-5555 on the "Hold" line becomes
  // -Unpublished-.
  EXPECT_EQ(fd.PointList, comment("REGION24.130") + comment("POINTS.130") +
                              "Boss,2:2401/7\r\n"
                              ",1,Pointy,Berlin,Lisa_Muster,-Unpublished-,9600\r\n"
                              "Hold,2,Held,Berlin,Otto_Muster,-Unpublished-,9600\r\n");
  // The class follows from where the text lies: 0x00 for the main nodelist, 0x10 for FDNET.PVT and
  // 0x20 for FDPOINT.PVT.
  const struct {
    uint16_t Net, Node, Point;
    uint32_t Class;
    std::string Text;
  } cases[] = {
      {24, 0, 0, 0x10, FromSystemField(region[0])},
      {2401, 0, 0, 0x10, FromSystemField(region[1])},
      {2401, 7, 0, 0x10, FromSystemField(region[2])},
      {2401, 7, 1, 0x20, "Pointy,Berlin,Lisa_Muster,-Unpublished-,9600"},
      {2401, 7, 2, 0x20, "Held,Berlin,Otto_Muster,-Unpublished-,9600"},
      {280, 1, 0, 0x00, FromSystemField(kMainLines[2])},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    auto node = fd.Nodes.Find(Address8(2, c.Net, c.Node, c.Point));
    ASSERT_TRUE(node.has_value());
    EXPECT_EQ(node->Data >> 24, c.Class);
    EXPECT_EQ(fd.TextAt(node->Data), c.Text);
  }
}

// The same address stands in both lists with a different system name, so the text found shows
// which file was used. The four cases cross the newer file with an equal or a different sysop, as
// the sysop's name is part of the key in one index only.
TEST_F(CompileFd, ANodeInTwoListsIsTakenFromTheNewerFileInBothIndexes) {
  struct Case {
    bool MainNewer;
    bool SameSysop;
  };
  for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.MainNewer) + std::to_string(c.SameSysop));
    // The fixture lives through all four rounds, so the lists of the round before have to go
    // first.
    cfg_.NodelistTable.clear();
    AddFdList("NODELIST");
    AddFdList("OTHER");
    const std::string mainLine = ",1,Main_System,Utrecht,John_Smith,31-30-2222,9600";
    const std::string otherLine = std::string(",1,Other_System,Utrecht,") + (c.SameSysop ? "John_Smith" : "Jan_Smith") +
                                  ",31-30-2222,9600";
    WriteList("NODELIST.130", "Host,280,Net,Utrecht,Piet,-Unpublished-,300\r\n" + mainLine + "\r\n");
    WriteList("OTHER.130", "Host,280,Net,Utrecht,Piet,-Unpublished-,300\r\n" + otherLine + "\r\n");
    const time_t now = time(nullptr);
    // The newer file is a minute old and the other two hours, a gap wide enough that the precision
    // of file times does not matter.
    SetTime("NL/NODELIST.130", c.MainNewer ? now - 60 : now - 7200);
    SetTime("NL/OTHER.130", c.MainNewer ? now - 7200 : now - 60);
    Compile(true);
    const std::string& winner = c.MainNewer ? mainLine : otherLine;
    FdIndexFiles fd = Fd();
    auto node = fd.Nodes.Find(Address8(2, 280, 1, 0));
    ASSERT_TRUE(node.has_value());
    // The node index is keyed by address, so it has room for one of the two and must take the
    // newer, whoever the sysop is.
    EXPECT_EQ(fd.TextAt(node->Data), FromSystemField(winner));
    // John_Smith is filed as SMITH JOHN, with the surname first.
    auto john = fd.Users.Find(FdNameKey("SMITH JOHN", 2, 280, 1, 0, 0));
    ASSERT_TRUE(john.has_value());
    auto jan = fd.Users.Find(FdNameKey("SMITH JAN", 2, 280, 1, 0, 0));
    if (c.SameSysop) {
      EXPECT_EQ(fd.TextAt(john->Data), FromSystemField(winner));
      EXPECT_FALSE(jan.has_value());
      EXPECT_EQ(ctx_.Counters.Names, 2u) << "the host and the node, once each";
    } else {
      // Different names are different keys: both stay, each with its line.
      ASSERT_TRUE(jan.has_value());
      EXPECT_EQ(fd.TextAt(john->Data), FromSystemField(mainLine));
      EXPECT_EQ(fd.TextAt(jan->Data), FromSystemField(otherLine));
      // Three names are the host, John and Jan; the nodes stay at two, because John and Jan share
      // one address.
      EXPECT_EQ(ctx_.Counters.Names, 3u);
    }
    EXPECT_EQ(ctx_.Counters.Nodes, 2u);
  }
}

TEST_F(CompileFd, AMissingListUsesUpTheLastNumberAndTheOthersKeepTheirOrder) {
  AddFdList("GONE");
  AddFdList("OTHER");
  AddFdList("NODELIST");
  WriteList("NODELIST.130", "Host,280,Net,Utrecht,Piet,-Unpublished-,300\r\n,1,Main_System,Utrecht,John_Smith,-,300\r\n");
  WriteList("OTHER.130", "Host,280,Net,Utrecht,Piet,-Unpublished-,300\r\n,1,Other_System,Utrecht,John_Smith,-,300\r\n");
  const time_t now = time(nullptr);
  SetTime("NL/NODELIST.130", now - 60);
  SetTime("NL/OTHER.130", now - 7200);
  std::vector<std::string> log = Compile();
  EXPECT_TRUE(HasLine(log, "1Cannot find GONE"));
  EXPECT_TRUE(HasLine(log, "5Fd including OTHER.130"));
  EXPECT_TRUE(HasLine(log, "5Fd including NODELIST.130"));
  EXPECT_TRUE(Active(log));
  // Order 1 is the newest file. NODELIST is a minute old and gets 1, OTHER is two hours old and
  // gets 2, and GONE, though configured first, gets 3.
  EXPECT_EQ(ctx_.Lists[0].DateOrder, 3) << "the missing list comes last";
  EXPECT_EQ(ctx_.Lists[1].DateOrder, 2);
  EXPECT_EQ(ctx_.Lists[2].DateOrder, 1);
  FdIndexFiles fd = Fd();
  auto node = fd.Nodes.Find(Address8(2, 280, 1, 0));
  ASSERT_TRUE(node.has_value());
  EXPECT_EQ(fd.TextAt(node->Data).substr(0, 11), "Main_System");
  // The missing list has its line, so that a run that finds it rebuilds.
  EXPECT_THAT(dir_.ReadFile("NL/INCLUDED.FD"), HasSubstr("C:\\NL\\GONE 0\r\n"));
  // The list is still missing, as it was when INCLUDED.FD was written, so nothing has changed and
  // nothing is built.
  EXPECT_FALSE(Active(Compile()));
  // With a file to be found, the recorded time of 0 no longer fits, and the index is built again.
  WriteList("GONE.131", "Host,281,Net,Utrecht,Piet,-Unpublished-,300\r\n");
  EXPECT_TRUE(Active(Compile()));
}

TEST_F(CompileFd, NodeTableOverridesGetFdnodeFdaRecordsWithTheirFieldsCut) {
  // The record has room for 30 characters of system name and 40 of location, so both are made five
  // too long.
  const std::string longSystem(35, 'S'), longPlace(45, 'L');
  // The first rule replaces the number and flags of one node. The second, by its *, covers net 281
  // as a whole and sets only flags, leaving the number empty.
  cfg_.NodeTable = {{tx::kNodeOverride, "2    280  1    0    ", "31-30-9999", {tx::KeywordCode("V34")}, ""},
                    {tx::kNodeOverride, "2    281  *", "", {tx::KeywordCode("CM"), tx::KeywordCode("XA")}, ""}};
  AddFdList("NODELIST");
  AddFdList("OTHER");
  WriteList("NODELIST.130", "Host,280,Net,Utrecht,Piet,31-30-1111,9600\r\n,1," + longSystem + "," + longPlace +
                                ",Johannes_Wilhelminus_Alexander_van_der_Berg,31-30-2222,2400\r\n,2,Plain,Here,Jan,-,300\r\n");
  WriteList("OTHER.130", "Host,281,Net_281,Utrecht,Kees,31-30-3333,9600\r\n");
  Compile();
  FdIndexFiles fd = Fd();
  ASSERT_TRUE(fd.HasNodeDb);
  // One leading record and one for each of the two overridden entries, all of 178 bytes.
  ASSERT_EQ(fd.NodeDb.size(), 3u * 178);
  EXPECT_EQ(Le32(fd.NodeDb, 0), 0xFFFFFFFFu);
  EXPECT_EQ(Le32(fd.NodeDb, 12), 178u);

  auto node = fd.Nodes.Find(Address8(2, 280, 1, 0));
  ASSERT_TRUE(node.has_value());
  const std::string r = fd.NodeRecord(node->Data);
  ASSERT_EQ(r.size(), 178u);
  // The address is stored from its small end: node at 5, net at 7, zone at 9.
  EXPECT_EQ(Le16(r, 5), 1);
  EXPECT_EQ(Le16(r, 7), 280);
  EXPECT_EQ(Le16(r, 9), 2);
  EXPECT_EQ(Le16(r, 15), 280) << "routing net";
  EXPECT_EQ(Le32(r, 19), 0x00010000u) << "the node table's flags";
  EXPECT_EQ(r[23], 5) << "2400 baud";
  // Text fields hold a length byte and then the characters: 0x1E is 30, so 31 bytes in all, and
  // the last five of the 35 are lost.
  EXPECT_EQ(r.substr(24, 31), "\x1E" + std::string(30, 'S'));
  // The number comes from the node table, not the 31-30-2222 of the list. The literal is split
  // after \x0A because the hex escape would otherwise take in the digits that follow.
  EXPECT_EQ(r.substr(55, 11), "\x0A" "31-30-9999");
  EXPECT_EQ(r.substr(96, 41), "\x28" + std::string(40, 'L'));
  // 0x24 is 36, which cuts the name after the "D" of "Der". Underscores have become spaces, and
  // "van" has gained its capital.
  EXPECT_EQ(r.substr(137, 37), "\x24" + std::string("Johannes Wilhelminus Alexander Van D"));

  // The other list's override: record 2, and no line in FDNET.PVT.
  auto host = fd.Nodes.Find(Address8(2, 281, 0, 0));
  ASSERT_TRUE(host.has_value());
  // Class 0x01 leads into FDNODE.FDA, and the low three bytes are a record number there, not an
  // offset into text.
  EXPECT_EQ(host->Data, 0x01000002u);
  EXPECT_EQ(Le32(fd.NodeRecord(host->Data), 19), 0x00080002u);
  EXPECT_EQ(fd.NetList, ";\r\n; Included from OTHER.130\r\n;\r\n");
  auto plain = fd.Nodes.Find(Address8(2, 280, 2, 0));
  ASSERT_TRUE(plain.has_value());
  // A node that no rule covers still points into the main nodelist, beside a neighbour that was
  // overridden.
  EXPECT_EQ(fd.TextAt(plain->Data), "Plain,Here,Jan,-,300");
}

// The list has no zone of its own and its only line names none, so no entry can be included. The
// indexes must still be well formed, so each holds one entry of zeros, which the counters count.
TEST_F(CompileFd, NoIncludableEntryGivesOneEntryOfZeroBytes) {
  AddFdList("NODELIST", tx::kListNodelist, 0);
  WriteList("NODELIST.130", ",1,Zoneless,Utrecht,Nobody,-Unpublished-,300\r\n");
  Compile();
  EXPECT_EQ(ctx_.Counters.Names, 1u);
  EXPECT_EQ(ctx_.Counters.Nodes, 1u);
  FdIndexFiles fd = Fd();
  for (FdxFile* fdx : {&fd.Users, &fd.Nodes}) {
    std::vector<FdxEntry> all = fdx->InOrder();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].Data, 0u);
    // A name key is 24 bytes long: 15 of name, 8 of address and 1 of type. A node key has 13.
    std::string zeros(fdx == &fd.Users ? 24 : 13, '\0');
    EXPECT_EQ(all[0].Key.substr(0, zeros.size()), zeros);
  }
}

TEST_F(CompileFd, ThePhoneIndexFollowsTheDialTableAndItsMarks) {
  constexpr int32_t all = tx::kDialDial | tx::kDialCost | tx::kDialFee;
  // The entries cover the kinds that are written differently: an ordinary prefix, one without the
  // dial mark, the domestic one, a longer replacement, and the international default with its
  // empty prefix.
  cfg_.DialTable.Entries = {
      {all, "31-30-", "", 12, 1},
      {tx::kDialCost | tx::kDialFee, "31-20-", "", 25, 0},
      {all | tx::kDialDomestic, "31-", "0", 30, 2},
      {all, "1-", "001-1-", 90, 4},
      {all | tx::kDialInternational, "", "00", 100, 5},
  };
  // Slots not set below lead to entry 4, the international default. Slot 3 + d leads to the first
  // entry whose prefix begins with digit d: 3 + 3 to "31-30-" at 0, and 3 + 1 to "1-" at 3.
  cfg_.DialTable.Index.fill(4);
  cfg_.DialTable.Index[1] = 2;
  cfg_.DialTable.Index[3 + 3] = 0;
  cfg_.DialTable.Index[3 + 1] = 3;
  AddFdList("NODELIST");
  WriteList("NODELIST.130", MainList());
  Compile();
  FdIndexFiles fd = Fd();
  struct Row {
    const char* Key;
    const char* Dial;
    uint16_t Cost;
  };
  // Five entries give six rows, since the domestic one makes two: DOM with its cost of 30, and its
  // own prefix "31-" with 0x8000 in place of a cost. The international one makes INTL alone.
  // "31-20-" lacks kDialDial and gets "=" as its dial text.
  const Row rows[] = {{"DOM", "0", 30},      {"INTL", "00", 100}, {"31-30-", "", 12},
                      {"31-20-", "=", 25},   {"31-", "0", 0x8000}, {"1-", "001-1-", 90}};
  std::vector<FdxEntry> everything = fd.Phones.InOrder();
  EXPECT_TRUE(fd.Phones.Faults.empty());
  EXPECT_EQ(everything.size(), std::size(rows)) << "no row for the international default's own prefix";
  // Six rows and one leading record make 7 * 49 = 343 bytes.
  EXPECT_EQ(fd.PhoneDb.size(), (std::size(rows) + 1) * 49);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Key);
    auto found = fd.Phones.Find(FdPhoneKey(row.Key));
    ASSERT_TRUE(found.has_value());
    // The index gives a record number. In each 49-byte record the dial text starts at 4 with its
    // length byte, and the cost is the two bytes at 45.
    const size_t at = found->Data * 49;
    ASSERT_LE(at + 49, fd.PhoneDb.size());
    EXPECT_EQ(fd.PhoneDb.substr(at + 5, static_cast<uint8_t>(fd.PhoneDb[at + 4])), row.Dial);
    EXPECT_EQ(Le16(fd.PhoneDb, at + 45), row.Cost);
  }
}

TEST_F(CompileFd, NothingChangedCompilesNothingAndAMissingIndexFileRebuilds) {
  AddFdList("NODELIST");
  WriteList("NODELIST.130", MainList());
  ASSERT_TRUE(Active(Compile()));
  EXPECT_FALSE(Active(Compile())) << log_.Text();
  // FDNODE.FDA is absent without overrides and the private lists may be
  // removed by the sysop: neither is part of the test.
  std::remove(dir_.HostPath("NL/FDNET.PVT").c_str());
  EXPECT_FALSE(Active(Compile()));
  for (const char* f : {"INCLUDED.FD", "PHONE.FDX", "PHONE.FDA", "NODELIST.FDX", "USERLIST.FDX"}) {
    SCOPED_TRACE(f);
    // The file exists but is far too short, so a test for existence alone would not notice it. The
    // compile that follows must write it whole again, ready to be removed in the next step.
    dir_.WriteFile(std::string("NL/") + f, "xx");
    EXPECT_TRUE(Active(Compile())) << "a file of two bytes";
    std::remove(dir_.HostPath(std::string("NL/") + f).c_str());
    EXPECT_TRUE(Active(Compile())) << "a missing file";
  }
  // The new time is earlier than the recorded one, so a rebuild shows that any difference counts
  // and not only a newer file.
  SetTime("NL/NODELIST.130", time(nullptr) - 3600);
  EXPECT_TRUE(Active(Compile())) << "a touched list";
}

TEST_F(CompileFd, IndexFilesInUseAreReportedAndTheOtherIndexesStillBuilt) {
  // Both targets are asked for, so that a V7 index can show that the run went on after the
  // Frontdoor one was refused.
  AddList("NODELIST", tx::kListNodelist, tx::kTargetFd | tx::kTargetV7, 2);
  WriteList("NODELIST.130", MainList());
  Compile();
  const std::string before = dir_.ReadFile("NL/NODELIST.FDX");
  int fd = open(dir_.HostPath("NL/NODELIST.FDX").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // flock belongs to the open file and not to the process, so this shared lock conflicts with an
  // exclusive one even though the compile runs in the same process.
  ASSERT_EQ(flock(fd, LOCK_SH), 0);
  std::vector<std::string> log = Compile(true);
  // Closing the descriptor drops the lock before the checks, so the index file can be read freely
  // again.
  close(fd);
  EXPECT_TRUE(HasLine(log, "1FD index files are currently in use")) << log_.Text();
  EXPECT_FALSE(Active(log));
  EXPECT_TRUE(HasLineStarting(log, "5V7 active for "));
  // The refused compile must leave the old index as it was, byte for byte, and not half replaced.
  EXPECT_EQ(dir_.ReadFile("NL/NODELIST.FDX"), before);
}

TEST_F(CompileFd, AMainNodelistTheReadersCannotOpenIsCompiledAsAPrivateList) {
  struct Case {
    const char* Directory;  // relative, and as configured
    const char* File;
    const char* Found;
  };
  // In the first case the file lies in another directory. In the second it is in the right place
  // but has a lower-case name on the host, although the path the compiler reports is in upper
  // case.
  for (Case c : {Case{"NL2", "NODELIST.130", "C:\\NL2\\NODELIST.130"},
                 Case{"NL", "nodelist.130", "C:\\NL\\NODELIST.130"}}) {
    SCOPED_TRACE(c.File);
    cfg_.NodelistTable.clear();
    std::remove(dir_.HostPath("NL/nodelist.130").c_str());
    tx::NodelistDef& def = AddFdList("NODELIST");
    if (std::string(c.Directory) != "NL") {
      dir_.MakeDirs(c.Directory);
      def.OwnLstPath = std::string("C:\\") + c.Directory + "\\";
    }
    dir_.WriteFile(std::string(c.Directory) + "/" + c.File, MainList());
    std::vector<std::string> log = Compile(true);
    EXPECT_TRUE(HasLine(log, std::string("3Fd: ") + c.Found +
                                 " is not the file C:\\NL\\NODELIST.130 by its upper-case name; its entries go to "
                                 "FDNET.PVT and FDPOINT.PVT"))
        << log_.Text();
    FdIndexFiles fd = Fd();
    // With no usable main nodelist there is no day number to store, and "pvt" stands in its place.
    EXPECT_EQ(fd.DayTag, "pvt");
    auto node = fd.Nodes.Find(Address8(2, 280, 1, 0));
    ASSERT_TRUE(node.has_value());
    // The same entry has class 0x00 when the list is the main one. Here its text is a copy in
    // FDNET.PVT.
    EXPECT_EQ(node->Data >> 24, 0x10u);
    EXPECT_EQ(fd.TextAt(node->Data), FromSystemField(kMainLines[2]));
    // The points of the list move as well, with a Boss line so that they keep their node.
    EXPECT_THAT(fd.PointList, HasSubstr("Boss,2:280/1\r\n"));
  }
}

TEST_F(CompileFd, OfTwoListsNamedNodelistOnlyTheFirstIsTheMainOne) {
  dir_.MakeDirs("NL2");
  AddFdList("NODELIST");
  // The second list differs in directory and in day, 131 against 130, so taking it for the main
  // one would show in the day tag.
  AddFdList("NODELIST").OwnLstPath = "C:\\NL2\\";
  WriteList("NODELIST.130", MainList());
  dir_.WriteFile("NL2/NODELIST.131", "Host,290,Net_290,Bonn,Udo_Lange,49-228-1,9600\r\n");
  Compile();
  FdIndexFiles fd = Fd();
  EXPECT_EQ(fd.DayTag, "130") << "the second list must not move the day tag away from the first";
  auto main = fd.Nodes.Find(Address8(2, 280, 1, 0));
  ASSERT_TRUE(main.has_value());
  EXPECT_EQ(fd.TextAt(main->Data), FromSystemField(kMainLines[2]));
  auto second = fd.Nodes.Find(Address8(2, 290, 0, 0));
  ASSERT_TRUE(second.has_value());
  // The second list is treated like any other private list, so its host is in FDNET.PVT.
  EXPECT_EQ(second->Data >> 24, 0x10u);
  EXPECT_EQ(fd.TextAt(second->Data), "Net_290,Bonn,Udo_Lange,49-228-1,9600");
}

// ---- The real list, with a point list and a user list made from it --------

// One entry as the lists give it, and where its pointer must lead.
struct ListEntry {
  uint8_t Order;  // date order of its list
  uint16_t Zone, Net, Node, Point;
  uint8_t Type;
  uint16_t BossNet, BossNode;
  std::string Name;  // upper case, 15 characters
  std::string Text;  // from the system field to the end of its line
  std::string System, Location, Sysop, Phone;
};

// The entries of one list, as the parser includes them for Frontdoor.
void CollectEntries(const tx::Configuration& cfg, const std::string& text, uint16_t listKind, uint16_t zone,
                    uint8_t order, bool main, std::vector<ListEntry>& out) {
  // The expected entries come from the same parser that is under the compiler, so this checks the
  // sorting, writing and pointers of the indexes, not the parsing itself.
  tx::CompileCounters counters;
  tx::NodelistParser parser(cfg, counters);
  parser.BeginCompilation(tx::kTargetFd, " ", cfg.FdDefault);
  parser.StartList(listKind, zone);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // getline takes away only the line feed; the carriage return of a CR LF line end would
    // otherwise stay at the end of the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!parser.ParseLine(line.c_str())) continue;
    const tx::NodeRecord& r = parser.Record();
    // The index stores the record kind less one, so the same step is made here.
    ListEntry e{order, r.Zone, r.Net, r.Node, r.Point, static_cast<uint8_t>(r.Kind - 1), r.BossNet, r.BossNode,
                "", "", std::string(r.SystemName.View()), std::string(r.Location.View()),
                std::string(r.Sysop.View()), std::string(r.Phone.View())};
    // The name is cut to 15 characters, the room it has in the name key.
    e.Name = std::string(r.SortName.View()).substr(0, 15);
    for (char& ch : e.Name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Main list entries are pointed to in place, and nodes of other lists are copied as they
    // stand. Points of other lists are written anew, so the text to expect is the rebuilt line.
    if (main || r.Kind < tx::kEntryPoint)
      e.Text = line.substr(parser.State().SystemFieldOffset);
    else
      e.Text = std::string(parser.RebuildPointLine().substr(parser.State().SystemFieldOffset));
    out.push_back(e);
  }
}

// A field as the line has it, compared as the parser reads it.
std::string Words(std::string s) {
  // Underscores and full stops become spaces, and reading word by word closes up the gaps:
  // "John_W._Smith" gives "JOHN W SMITH".
  for (char& c : s)
    if (c == '_' || c == '.') c = ' ';
  std::istringstream w(s);
  std::string out, word;
  while (w >> word) out += (out.empty() ? "" : " ") + word;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

TEST_F(CompileFd, TheRealNodelistWithPointsAndUsersIsFoundEntryByEntryFromTheRoots) {
  const std::string nodelist = ReadTestData("real/NODELIST.122");
  WriteList("NODELIST.122", nodelist);
  // The point and user lists take their entries from the real nodelist, so their addresses meet
  // its own. The fixed seeds make the same lists in every run, which keeps the counts below
  // stable.
  nlgen::PointlistOptions points;
  points.Form = nlgen::PointForm::Boss;
  points.Entries = 600;
  points.Seed = 122;
  points.NodelistPath = dir_.HostPath("NL/NODELIST.122");
  nlgen::WritePointlist(points, dir_.HostPath("NL/POINTS.122"));
  nlgen::UserlistOptions users;
  users.Entries = 400;
  users.Seed = 122;
  users.NodelistPath = dir_.HostPath("NL/NODELIST.122");
  nlgen::WriteUserlist(users, dir_.HostPath("NL/USERS.LST"));
  AddFdList("NODELIST", tx::kListNodelist, 0);
  AddFdList("POINTS", tx::kListNodelist, 2);
  AddFdList("USERS.LST", tx::kListUserlist, 2);
  const time_t now = time(nullptr);
  // The main list is the oldest, then the points, then the users. The orders 3, 2 and 1 passed to
  // CollectEntries below have to agree with these times.
  SetTime("NL/NODELIST.122", now - 3 * 3600);
  SetTime("NL/POINTS.122", now - 2 * 3600);
  SetTime("NL/USERS.LST", now - 3600);

  std::vector<std::string> log = Compile();
  for (const auto& l : log) EXPECT_EQ(l.find("CRC fails"), std::string::npos) << l;
  for (const auto& l : log) EXPECT_EQ(l.find("Invalid"), std::string::npos) << l;
  ASSERT_TRUE(Active(log)) << log_.Text();

  std::vector<ListEntry> entries;
  CollectEntries(cfg_, nodelist, tx::kListNodelist, 0, 3, true, entries);
  const size_t fromNodelist = entries.size();
  EXPECT_EQ(fromNodelist, 2687u) << "down nodes are listed too";
  CollectEntries(cfg_, dir_.ReadFile("NL/POINTS.122"), tx::kListNodelist, 2, 2, false, entries);
  CollectEntries(cfg_, dir_.ReadFile("NL/USERS.LST"), tx::kListUserlist, 2, 1, false, entries);
  EXPECT_EQ(entries.size(), fromNodelist + 600 + 400);

  // The entry each key leads to: of entries equal in the sort's key (the
  // address; the name and the address), the one from the newer file.
  std::map<std::string, const ListEntry*> byAddress, byName;
  // A lower order is a newer file and takes the key over. With equal orders the first one met
  // stays, which is why duplicates within a list are set apart below.
  auto keep = [](std::map<std::string, const ListEntry*>& map, const std::string& key, const ListEntry& e) {
    auto [it, fresh] = map.emplace(key, &e);
    if (!fresh && e.Order < it->second->Order) it->second = &e;
  };
  // The maps keep pointers into entries, so they are built only after all three lists are in: a
  // later push_back could move the elements.
  for (const ListEntry& e : entries) {
    keep(byAddress, Address8(e.Zone, e.Net, e.Node, e.Point), e);
    // The first 23 bytes are name and address. The type byte is left off, so entries that differ
    // only in type fall together, as they do in the sort.
    keep(byName, FdNameKey(e.Name, e.Zone, e.Net, e.Node, e.Point, e.Type).substr(0, 23), e);
  }

  FdIndexFiles fd = Fd();
  ASSERT_TRUE(fd.Faults.empty()) << fd.Faults.front();
  EXPECT_EQ(fd.DayTag, "122");
  EXPECT_EQ(fd.Users.InOrder().size(), byName.size());
  EXPECT_EQ(fd.Nodes.InOrder().size(), byAddress.size());
  EXPECT_TRUE(fd.Users.Faults.empty()) << fd.Users.Faults.front();
  EXPECT_TRUE(fd.Nodes.Faults.empty()) << fd.Nodes.Faults.front();
  EXPECT_EQ(ctx_.Counters.Names, byName.size());
  EXPECT_EQ(ctx_.Counters.Nodes, byAddress.size());

  // Duplicates within one list may leave either of them; check those by key.
  std::map<std::string, int> sameList;
  for (const ListEntry& e : entries) {
    const ListEntry* w = byAddress[Address8(e.Zone, e.Net, e.Node, e.Point)];
    // This marks an address when its winner has a rival from the same list. A rival from an older
    // list has a higher order and does not count.
    if (w != &e && w->Order == e.Order) ++sameList[Address8(e.Zone, e.Net, e.Node, e.Point)];
  }

  size_t checked = 0;
  for (const auto& [address, e] : byAddress) {
    SCOPED_TRACE(std::to_string(e->Zone) + ":" + std::to_string(e->Net) + "/" + std::to_string(e->Node) + "." +
                 std::to_string(e->Point));
    auto node = fd.Nodes.Find(address);
    ASSERT_TRUE(node.has_value());
    const std::string text = fd.TextAt(node->Data);
    // The entry must exist and its pointer must lead to text, but which of the duplicates it shows
    // is left open.
    if (sameList.count(address)) continue;
    EXPECT_EQ(node->Key, FdNodeKey(e->Zone, e->Net, e->Node, e->Point, e->BossNet, e->BossNode, e->Type));
    // Order 3 is the main nodelist, so its points have class 0x00 too. Elsewhere a point number or
    // a type of 9 and above means FDPOINT.PVT, and the rest FDNET.PVT.
    EXPECT_EQ(node->Data >> 24, e->Order == 3 ? 0x00u : e->Point != 0 || e->Type >= 9 ? 0x20u : 0x10u);
    EXPECT_EQ(text, e->Text);
    // The fields where the pointer lands: system, location, sysop, phone.
    std::vector<std::string> f;
    std::stringstream fields(text);
    for (std::string part; std::getline(fields, part, ',');) f.push_back(part);
    ASSERT_GE(f.size(), 4u) << text;
    EXPECT_EQ(Words(f[0]), e->System.empty() ? "" : Words(e->System));
    EXPECT_EQ(Words(f[1]), e->Location.empty() ? "" : Words(e->Location));
    EXPECT_EQ(Words(f[2]), Words(e->Sysop));
    // Where the parser kept no number there is nothing to compare the field with.
    if (!e->Phone.empty()) {
      EXPECT_EQ(f[3], e->Phone);
    }
    // The number field before the pointer is the entry's own.
    const std::string line = fd.LineAround(node->Data);
    const size_t comma = line.find(',');
    // In ",1,First_BBS" the first comma is at 0 and the second at 2, so one character is taken
    // from position 1.
    const std::string number = line.substr(comma + 1, line.find(',', comma + 1) - comma - 1);
    // Which part of the address a line carries depends on its type: the point, the zone, the net
    // for types 2 and 3, or else the node.
    const uint16_t own = e->Type >= 9                     ? e->Point
                         : e->Type == 1                   ? e->Zone
                         : e->Type == 2 || e->Type == 3 ? e->Net
                                                          : e->Node;
    EXPECT_EQ(number, std::to_string(own)) << line;
    ++checked;
  }
  // Guards against a loop that skips too much: more addresses must have been compared in full than
  // the nodelist has entries, so some came from the other lists.
  EXPECT_GT(checked, fromNodelist);
  for (const auto& [key, e] : byName) {
    auto name = fd.Users.Find(key);
    ASSERT_TRUE(name.has_value()) << e->Name;
    // Duplicates are skipped by address here too, since either line may have stayed.
    if (sameList.count(Address8(e->Zone, e->Net, e->Node, e->Point)) != 0) continue;
    // The search used 23 bytes; the whole key is compared here, which brings in the type.
    EXPECT_EQ(name->Key, FdNameKey(e->Name, e->Zone, e->Net, e->Node, e->Point, e->Type));
    EXPECT_EQ(fd.TextAt(name->Data), e->Text);
  }
}

}  // namespace
}  // namespace txtest
