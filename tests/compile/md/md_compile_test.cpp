// Whole compiles of the Maindoor index on small lists: the edge cases of
// its records, its files and its list numbers.
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include "tests/compile/md/md_fixture.h"

namespace txtest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Writes small lists to a scratch directory, compiles them and reads back the two index files, the
// text files beside them, the counters and the log. Each test first adds its lists to the
// configuration, then writes their files, then compiles; the order of adding decides the list
// numbers in the keys. A log line that starts with "5Md active for " is taken as the sign that an
// index was really built, and its absence as the sign that the compile was skipped or refused.
bool HasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (const auto& l : lines)
    if (l.rfind(start, 0) == 0) return true;
  return false;
}

// Five entries, one of each kind the keys tell apart. The hub line matters for what follows it:
// nodes 501 and 502 carry its number 100 in their keys, while the zone, the host and the hub
// itself carry 0.
const char kNet[] =
    "Zone,2,Europe,Amsterdam,Jan_Jansen,31-20-1234,9600,CM\r\n"
    "Host,201,Net_201,Utrecht,Piet_Pietersen,31-30-1111,9600\r\n"
    "Hub,100,Hub_100,Utrecht,Hugo_Hub,31-30-0100,9600\r\n"
    ",501,First_BBS,Utrecht,John_Smith,31-30-2222,9600\r\n"
    "Down,502,Gone,Utrecht,Nobody_Here,-Unpublished-,300\r\n";

TEST_F(CompileMd, CoordinatorsTwiceDownNodesIncludedAndNodeKeysWithoutPoint) {
  AddMdList("NODELIST");
  WriteList("NODELIST.130", kNet);
  std::vector<std::string> log = Compile();
  EXPECT_TRUE(log_.Has("5Md including NODELIST.130")) << log_.Text();
  EXPECT_TRUE(HasLineStarting(log, "5Md active for ")) << log_.Text();
  EXPECT_EQ(run_.WarningCount, 0);
  // A key of this file holds a letter and the address, then the list number, the boss or hub node
  // and a status letter. The host comes a second time under O and the zone under Z; the hub has no
  // second key.
  EXPECT_THAT(Keys(Door()), ElementsAre("N00002:00002/00000 0 0 Z", "N00002:00201/00000 0 0 O",
                                        "N00002:00201/00100 0 0 H", "N00002:00201/00501 0 100 @",
                                        "N00002:00201/00502 0 100 D", "O00002:00201/00000 0 0 O",
                                        "Z00002:00002/00000 0 0 Z"));
  // The node names, then the coordinator copies, then the zone copies.
  EXPECT_THAT(Keys(Names()),
              ElementsAre("here_nobody 00002:00201/00502", "hub_hugo 00002:00201/00100", "jansen_jan 00002:00002/00000",
                          "pietersen_piet 00002:00201/00000", "smith_john 00002:00201/00501",
                          "pietersen_piet 00002:00201/00000", "jansen_jan 00002:00002/00000"));
  EXPECT_EQ(ctx_.Counters.Included, 5u);
  // Five entries and the two coordinator copies make seven, in the names as in the nodes.
  EXPECT_EQ(ctx_.Counters.Names, 7u);
  EXPECT_EQ(ctx_.Counters.Nodes, 7u);
  EXPECT_EQ(File("FILEIDX.MDX"), "NODELIST.130 0\r\n");
  EXPECT_EQ(File("MDPOINTS.LST"), "");
  EXPECT_EQ(File("INCLUDED.MD"),
            "C:\\NL\\NODELIST.130 " + std::to_string(static_cast<int32_t>(ctx_.Lists[0].CurrentFileTime)) + "\r\n");
  EXPECT_EQ(ExpectPointersLand(), 7u);
  // The pointers are the lines' offsets in the list.
  const std::string list = kNet;
  // A pointer must be 0 or stand just after a line feed, which means at the start of a line. The
  // test for 0 comes first because there is no byte before it to look at.
  for (const MdIndexEntry& e : Door().Walk())
    EXPECT_TRUE(e.Data == 0 || list[e.Data - 1] == '\n') << e.Key << " at " << e.Data;
  EXPECT_EQ(Door().FindAddress("N00002:00201/00502")->Data, list.find("Down,502"));
  EXPECT_FALSE(dir_.Exists("TMP/$ME$.$1"));
}

// The file is 2054 bytes: a block of 1024 at 0, six zero bytes, and a block of 1024 at 1030. The
// block at the front repeats the only block, except for the first four bytes, which hold its own
// offset: 0 in front and 0x0406, or 1030, behind.
TEST_F(CompileMd, AllEntriesInOneBlockMakeFilesOfTwoBlocks) {
  AddMdList("NODELIST");
  WriteList("NODELIST.130", kNet);
  Compile();
  for (const char* file : {"MDNAMES.NDX", "MDOOR.NDX"}) {
    const std::string bytes = File(file);
    ASSERT_EQ(bytes.size(), 2054u) << file;
    EXPECT_EQ(bytes.substr(4, 1020), bytes.substr(1030 + 4, 1020)) << file;
    EXPECT_EQ(bytes.substr(0, 4), std::string(4, '\0')) << file;
    EXPECT_EQ(bytes.substr(1030, 4), std::string("\x06\x04\0\0", 4)) << file << ": own offset 1030";
    EXPECT_EQ(bytes.substr(1024, 6), std::string(6, '\0')) << file;
  }
}

// Boss sections of a point list in nodelist form, and a POINTS24 list with
// its private point.
TEST_F(CompileMd, PointsOfBossListsWithTheirLinesInMdpointsLst) {
  AddMdList("NODELIST");
  AddMdList("BOSSPNT");
  AddMdList("PTS24", tx::kListPoints24);
  WriteList("NODELIST.130", kNet);
  WriteList("BOSSPNT.130",
            ";A points\r\n"
            "Boss,2:201/501\r\n"
            ",7,Point_Seven,Utrecht,Anna_Berg,-Unpublished-,300\r\n"
            "Hold,8,Point_Eight,Utrecht,Bert_Berg,-Unpublished-,300\r\n"
            "Down,9,,,,-Unpublished-,300\r\n");
  // In this form the Host line names the boss in its third field, so the line after it becomes
  // point 2:201/100.3.
  WriteList("PTS24.130",
            "Host,201,2:201/100,Utrecht,Hugo_Hub,-Unpublished-,300\r\n"
            "Pvt,3,Private_Three,Utrecht,Cora_Cox,-Unpublished-,300\r\n");
  Compile();
  EXPECT_EQ(run_.WarningCount, 0) << log_.Text();
  EXPECT_EQ(File("FILEIDX.MDX"), "NODELIST.130 0\r\nBOSSPNT.130 1\r\nPTS24.130 2\r\n");
  // In reading order; held, down and private points keep their keyword.
  EXPECT_EQ(File("MDPOINTS.LST"),
            ",7,Point_Seven,Utrecht,Anna_Berg,-Unpublished-,9600\r\n"
            "Hold,8,Point_Eight,Utrecht,Bert_Berg,-Unpublished-,9600\r\n"
            "Down,9,_,_,_,-Unpublished-,9600\r\n"
            "Pvt,3,Private_Three,Utrecht,Cora_Cox,-Unpublished-,9600\r\n");
  std::vector<std::string> door = Keys(Door());
  // These are the last six of eleven keys. The letter is compared first, so the points under P
  // stand between the host's O and the zone's Z. Points carry their boss node as the second
  // number, and Hold, Down and Pvt show as L, D and P.
  EXPECT_THAT(std::vector<std::string>(door.end() - 6, door.end()),
              ElementsAre("O00002:00201/00000 0 0 O", "P00002:00201/00100.00003 2 100 P",
                          "P00002:00201/00501.00007 1 501 @", "P00002:00201/00501.00008 1 501 L",
                          "P00002:00201/00501.00009 1 501 D", "Z00002:00002/00000 0 0 Z"));
  auto pvt = Door().FindAddress("P00002:00201/00100.00003");
  // Stops the test here if the point was not found, since the next line reads through the result.
  ASSERT_TRUE(pvt);
  // The key has list number 2 for PTS24.130, but its pointer is an offset in MDPOINTS.LST.
  EXPECT_EQ(LineAt(File("MDPOINTS.LST"), pvt->Data).substr(0, 6), "Pvt,3,");
  EXPECT_EQ(ExpectPointersLand(), door.size());
  // The names of points come after the coordinators' copies.
  std::vector<std::string> names = Keys(Names());
  ASSERT_EQ(names.size(), 11u) << "five node names, a host's and a zone's copy, four points";
  // The names follow the groups of the node keys: five nodes, the host's copy, four points, the
  // zone's copy. Within the points, 501.9 has an empty name and so comes first.
  EXPECT_EQ(names[5], "pietersen_piet 00002:00201/00000");
  EXPECT_EQ(names[6], " 00002:00201/00501.00009") << "a down point without a sysop";
  EXPECT_EQ(names[7], "berg_anna 00002:00201/00501.00007");
  EXPECT_EQ(names[8], "berg_bert 00002:00201/00501.00008");
  EXPECT_EQ(names[9], "cox_cora 00002:00201/00100.00003");
  EXPECT_EQ(names[10], "jansen_jan 00002:00002/00000");
}

// SECOND is configured but never written. THIRD then gets number 1 in FILEIDX.MDX and in its key,
// so the two stay in step. Without a Host line the nodes are in net 0.
TEST_F(CompileMd, AMissingListUsesUpNoNumber) {
  AddMdList("FIRST");
  AddMdList("SECOND");
  AddMdList("THIRD");
  WriteList("FIRST.130", ",1,One,Town,Ann_One,-Unpublished-,300\r\n");
  WriteList("THIRD.130", ",3,Three,Town,Cid_Three,-Unpublished-,300\r\n");
  std::vector<std::string> log = Compile();
  EXPECT_TRUE(log_.Has("1Cannot find SECOND"));
  EXPECT_EQ(File("FILEIDX.MDX"), "FIRST.130 0\r\nTHIRD.130 1\r\n");
  EXPECT_THAT(Keys(Door()), ElementsAre("N00002:00000/00001 0 0 @", "N00002:00000/00003 1 0 @"));
  EXPECT_EQ(ExpectPointersLand(), 2u);
}

TEST_F(CompileMd, AUserListsEntriesArePointsInMdpointsLst) {
  AddMdList("NODELIST");
  AddMdList("USERS.LST", tx::kListUserlist);
  WriteList("NODELIST.130", kNet);
  WriteList("USERS.LST", "Smith, John 2:201/501.3\r\nAnna Berg 2:201/501\r\n");
  Compile();
  // A user list's own name does not appear; its number stands for MDPOINTS.LST, where its entries
  // are written as point lines.
  EXPECT_EQ(File("FILEIDX.MDX"), "NODELIST.130 0\r\nMDPOINTS.LST 1\r\n");
  EXPECT_EQ(File("MDPOINTS.LST"), ",3,_,_,John_Smith,-Unpublished-,9600\r\n,0,_,_,Anna_Berg,-Unpublished-,9600\r\n");
  std::vector<std::string> door = Keys(Door());
  // Unlike the points of a point list, these carry 0 as their boss node. The entry without a point
  // is still filed under P, with no point part in its key.
  EXPECT_THAT(std::vector<std::string>(door.end() - 3, door.end()),
              ElementsAre("P00002:00201/00501 1 0 @", "P00002:00201/00501.00003 1 0 @", "Z00002:00002/00000 0 0 Z"));
  EXPECT_EQ(Door().FindAddress("P00002:00201/00501.00003")->Data, 0u);
  // The first line, with its CR and LF, is 38 bytes long, so the second one starts at 38.
  EXPECT_EQ(Door().FindAddress("P00002:00201/00501")->Data, 38u);
  EXPECT_EQ(ExpectPointersLand(), door.size());
}

TEST_F(CompileMd, TheSameNodeInTwoListsIsOneNodeEntry) {
  AddMdList("ONE");
  AddMdList("TWO");
  AddMdList("THREE");
  WriteList("ONE.130", ",5,Sys,Town,Ann_Lee,-Unpublished-,300\r\n");
  WriteList("TWO.130", ",5,Sys,Town,Ann_Lee,-Unpublished-,300\r\n");
  // Node 6 is listed twice with two sysops: both names are kept, but the address gives one node
  // key.
  WriteList("THREE.130", ",6,Sys,Town,Ann_Lee,-Unpublished-,300\r\n,6,Sys,Town,Bob_Lee,-Unpublished-,300\r\n");
  Compile();
  EXPECT_THAT(Keys(Names()), ElementsAre("lee_ann 00002:00000/00005", "lee_ann 00002:00000/00006", "lee_bob 00002:00000/00006"));
  std::vector<std::string> door = Keys(Door());
  ASSERT_EQ(door.size(), 2u);
  // Either list number is accepted, as the test does not settle which of the two equal entries is
  // kept. Both lines start at offset 0, so the pointer is right for either list.
  EXPECT_THAT(door[0], ::testing::MatchesRegex("N00002:00000/00005 [01] 0 @"));
  EXPECT_EQ(door[1], "N00002:00000/00006 2 0 @");
  EXPECT_EQ(ctx_.Counters.Names, 3u);
  EXPECT_EQ(ctx_.Counters.Nodes, 2u);
  EXPECT_EQ(ExpectPointersLand(), 2u);
}

TEST_F(CompileMd, NoIncludableEntryLeavesThePlaceholderInBothFiles) {
  AddMdList("NODELIST", tx::kListNodelist, 0);
  WriteList("NODELIST.130", ",1,Sys,Town,Ann_Lee,-Unpublished-,300\r\n");  // zone 0
  Compile();
  EXPECT_EQ(ctx_.Counters.Excluded, 1u);
  // With nothing to include, each file gets one made-up entry at 2:9999/999, so neither index is
  // without a key.
  EXPECT_THAT(Keys(Names()), ElementsAre("keeper_index 00002:09999/00999"));
  EXPECT_THAT(Keys(Door()), ElementsAre("N00002:09999/00999 0 0 P"));
  EXPECT_EQ(Door().Root().Entries[0].Data, 0u);
  EXPECT_EQ(File("FILEIDX.MDX"), "NODELIST.130 0\r\n");
  EXPECT_EQ(File("MDPOINTS.LST"), "");
}

TEST_F(CompileMd, MaindoorDefaultLeavesOutWhatTheNodeTableDoesNotInclude) {
  cfg_.MaindoorDefault = 1;
  // In the address the zone and the net are each padded with blanks to five characters. Only node
  // 5 matches, so the host and node 6 are excluded, and no O copy of the host appears.
  cfg_.NodeTable = {{tx::kNodeInclude | int32_t{tx::kTargetMd}, "2    201  5", "", {}, ""}};
  AddMdList("NODELIST");
  WriteList("NODELIST.130", "Host,201,Net,Town,Ann_Lee,-Unpublished-,300\r\n,5,S,T,Bob_Lee,-,300\r\n,6,S,T,Cid_Lee,-,300\r\n");
  Compile();
  EXPECT_THAT(Keys(Door()), ElementsAre("N00002:00201/00005 0 0 @"));
  EXPECT_EQ(ctx_.Counters.Excluded, 2u);
}

TEST_F(CompileMd, NothingChangedCompilesNothingAndMdpointsLstIsNotTested) {
  AddMdList("NODELIST");
  WriteList("NODELIST.130", kNet);
  Compile();
  // Only the lines of this compile may be in the returned log, or the line left by the first
  // compile would make the check fail.
  EXPECT_FALSE(HasLineStarting(Compile(), "5Md active for ")) << log_.Text();
  // The point file is removed alone, with the lists and the other four files as they were, so a
  // compile now could only come from its absence.
  std::remove(dir_.HostPath("NL/MDPOINTS.LST").c_str());
  EXPECT_FALSE(HasLineStarting(Compile(), "5Md active for "));
  for (const char* file : {"MDNAMES.NDX", "MDOOR.NDX", "FILEIDX.MDX", "INCLUDED.MD"}) {
    // Two bytes are too few for a file to count as present, so each of these four files alone is
    // enough to bring on a compile.
    dir_.WriteFile(std::string("NL/") + file, "xy");  // shorter than 3 bytes
    EXPECT_TRUE(HasLineStarting(Compile(), "5Md active for ")) << file;
  }
  // Removed above and made again by the compiles in the loop, even though the list has no points.
  EXPECT_TRUE(dir_.Exists("NL/MDPOINTS.LST"));
  EXPECT_TRUE(HasLineStarting(Compile(true), "5Md active for ")) << "forced";
}

TEST_F(CompileMd, IndexFilesInUseAreReportedAndLeftAlone) {
  AddMdList("NODELIST");
  WriteList("NODELIST.130", kNet);
  Compile();
  const std::string before = File("MDOOR.NDX");
  int fd = open(dir_.HostPath("NL/MDOOR.NDX").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // A lock of flock belongs to the open file description, so it stands against another opening of
  // the same file even within this process. It must be held until the compile has ended.
  ASSERT_EQ(flock(fd, LOCK_SH), 0);
  // Forced, because with nothing changed the compile would be skipped and the lock never met.
  std::vector<std::string> log = Compile(true);
  close(fd);
  EXPECT_TRUE(log_.Has("1MD index files are currently in use")) << log_.Text();
  EXPECT_FALSE(HasLineStarting(log, "5Md active for "));
  EXPECT_EQ(File("MDOOR.NDX"), before);
}

TEST_F(CompileMd, MaindoorComesFirstAndLeavesTheVersion7IndexItsOwn) {
  AddList("NODELIST", tx::kListNodelist, tx::kTargetMd | tx::kTargetV7, 2);
  WriteList("NODELIST.130", kNet);
  std::vector<std::string> log = Compile();
  size_t md = log_.Text().find("Md including"), v7 = log_.Text().find("V7 including");
  // Both must be found before they are compared: npos is the greatest size_t, so a missing V7 line
  // would otherwise let the order check pass.
  ASSERT_NE(md, std::string::npos);
  ASSERT_NE(v7, std::string::npos);
  EXPECT_LT(md, v7);
  EXPECT_TRUE(dir_.Exists("NL/NODEX.NDX"));
  EXPECT_THAT(Keys(Door()), ::testing::Contains("N00002:00201/00502 0 100 D")) << "Version7 leaves down nodes out, Maindoor not";
}

}  // namespace
}  // namespace txtest
