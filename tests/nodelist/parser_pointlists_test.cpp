// The two point-list forms: POINTS24 Host lines that name their boss, and
// DK-POINT Host lines whose flags say who their boss is and what they are.
#include <string>

#include "tests/nodelist/parser_fixture.h"

namespace txtest {
namespace {

using tx::kListDkPoint;
using tx::kListPoints24;
using tx::kTargetGe;
using tx::kTargetV7;

// A Host line in this form gives its boss in the third field, where other lines have the system
// name. The line is left out by default but still has to be parsed, because the point lines after
// it take zone, net and node from it.
TEST_F(ParserTest, Points24HostNamesTheBossAndIsLeftOutByDefault) {
  Start(kTargetV7, kListPoints24, 2);
  // False with kParseFine means left out, not rejected, so the status has to be checked as well.
  // The line is still counted, once under its kind and once as excluded.
  EXPECT_FALSE(Parse("Host,123,2:201/330,Stockholm,Op,-Unpublished-,300,IBN"));
  EXPECT_EQ(Status(), tx::kParseFine);
  EXPECT_EQ(Rec().Kind, tx::kEntryNode);
  // The 123 after the keyword does not enter the address, and the system name stays empty because
  // its field held the boss.
  EXPECT_EQ(Address(), "2:201/330.0");
  EXPECT_TRUE(Rec().SystemName.Empty());
  EXPECT_EQ(Rec().Location.View(), "Stockholm");
  EXPECT_EQ(counters.Kind[tx::kEntryNode], 1u);
  EXPECT_EQ(counters.Excluded, 1u);

  // A line without a keyword is a plain point here, not a node, and its number becomes the fourth
  // part of the address: boss 2:201/330 and number 1 give 2:201/330.1.
  ASSERT_TRUE(Parse(",1,Point_One,Stockholm,Op,-Unpublished-,300,MO"));
  EXPECT_EQ(Rec().Kind, tx::kEntryPoint);
  EXPECT_EQ(Address(), "2:201/330.1");
  EXPECT_EQ(Rec().BossNet, 201);
  EXPECT_EQ(Rec().BossNode, 330);
  ASSERT_TRUE(Parse("Pvt,2,Point_Two,Stockholm,Op,-Unpublished-,300"));
  EXPECT_EQ(Rec().Kind, tx::kEntryPvtPoint);
  ASSERT_TRUE(Parse("Hold,3,Point_Three,Stockholm,Op,-Unpublished-,300"));
  EXPECT_EQ(Rec().Kind, tx::kEntryHoldPoint);
  // A Down point is not included, yet its kind is set before the parser returns false.
  EXPECT_FALSE(Parse("Down,4,Point_Four,Stockholm,Op,-Unpublished-,300"));
  EXPECT_EQ(Rec().Kind, tx::kEntryDownPoint);
}

TEST_F(ParserTest, Points24HostIsIncludedWithPoints24Host) {
  cfg.Points24Host = 1;
  Start(kTargetV7, kListPoints24, 2);
  EXPECT_TRUE(Parse("Host,123,2:201/330,Stockholm,Op,-Unpublished-,300"));
  EXPECT_EQ(Address(), "2:201/330.0");
}

// Address is compared only when Status is kParseFine, so the failing cases leave it empty.
struct Points24HostCase {
  const char* Line;
  uint8_t Status;
  const char* Address;
};

class Points24HostTest : public ParserTest, public ::testing::WithParamInterface<Points24HostCase> {};

TEST_P(Points24HostTest, ReadsTheBossAddress) {
  cfg.Points24Host = 1;
  // The 3 is the zone the parser starts in. It differs from the 2 in the lines so that a case
  // without a zone shows where its zone came from.
  Start(kTargetV7, kListPoints24, 3);
  const Points24HostCase& c = GetParam();
  // With Points24Host on, a false result can only come from an error, so the result and the status
  // have to agree.
  EXPECT_EQ(Parse(c.Line), c.Status == tx::kParseFine) << c.Line;
  EXPECT_EQ(Status(), c.Status) << c.Line;
  if (c.Status == tx::kParseFine) {
    EXPECT_EQ(Address(), c.Address) << c.Line;
  }
}

// A missing zone is taken from Start, so 201/330 becomes 3:201/330.0, and a point number in the
// boss address is kept. No address, a missing node or trailing text after the node gives
// kInvalidAddress. A line that ends right after a good address gives kInvalidLine, because the
// other fields are missing.
INSTANTIATE_TEST_SUITE_P(
    Lines, Points24HostTest,
    ::testing::Values(Points24HostCase{"Host,1,2:201/330,Loc,Op,-Unpublished-,300", 0, "2:201/330.0"},
                      Points24HostCase{"Host,1,201/330,Loc,Op,-Unpublished-,300", 0, "3:201/330.0"},
                      Points24HostCase{"Host,1,2:201/330.5,Loc,Op,-Unpublished-,300", 0, "2:201/330.5"},
                      Points24HostCase{"Host,1,Sysname,Loc,Op,-Unpublished-,300", tx::kInvalidAddress, ""},
                      Points24HostCase{"Host,1,2:201,Loc,Op,-Unpublished-,300", tx::kInvalidAddress, ""},
                      Points24HostCase{"Host,1,2:201/330x,Loc,Op,-Unpublished-,300", tx::kInvalidAddress, ""},
                      Points24HostCase{"Host,1,2:201/330", tx::kInvalidLine, ""}));

TEST_F(ParserTest, Points24RegionLinesAreSkippedAndZoneLinesSetTheZone) {
  Start(kTargetV7, kListPoints24, 2);
  // Unlike an excluded Host line, a Region line leaves no trace in the counters checked here: it
  // is neither an entry of kind 0 nor an excluded one.
  EXPECT_FALSE(Parse("Region,10,Region_10,St._Louis_MO,James_Watson,-Unpublished-,300"));
  EXPECT_EQ(Status(), tx::kParseFine);
  EXPECT_EQ(counters.Kind[0], 0u);
  EXPECT_EQ(counters.Excluded, 0u);
  // The zone number serves as net too, so Zone,1 gives 1:1/0.0 and replaces the zone 2 set by
  // Start.
  EXPECT_TRUE(Parse("Zone,1,Z1,Loc,Op,-Unpublished-,300"));
  EXPECT_EQ(Address(), "1:1/0.0");
}

// Here the boss stands in a BOSS: flag, which is taken out of the flag list once read. That leaves
// U as the last flag with no user flag behind it, so U goes too and UserFlagsSeen returns to 0.
TEST_F(ParserTest, DkPointHostTakesItsBossFromTheBossFlagAndDropsTheLoneUserMarker) {
  Start(kTargetV7, kListDkPoint, 2);
  EXPECT_FALSE(Parse("Host,17,binkp.lion,Atlanta_GA,Op,1-801-882-2635,9600,CM,XX,U,BOSS:1:12/17"));
  EXPECT_EQ(Status(), tx::kParseFine);
  EXPECT_EQ(Rec().Kind, tx::kEntryNode);
  // The zone 1 of the flag wins over the zone 2 of Start, and the 17 after the keyword only
  // happens to equal the node.
  EXPECT_EQ(Address(), "1:12/17.0");
  EXPECT_EQ(FlagList(), "CM,XX");
  EXPECT_EQ(Rec().UserFlagsSeen, 0);
  EXPECT_EQ(counters.Kind[tx::kEntryNode], 1u);
  EXPECT_EQ(counters.Excluded, 1u);

  ASSERT_TRUE(Parse(",1,Richard's_Point,Atlanta_GA,Op,-Unpublished-,300"));
  EXPECT_EQ(Address(), "1:12/17.1");
  EXPECT_EQ(Rec().BossNet, 12);
  EXPECT_EQ(Rec().BossNode, 17);
}

TEST_F(ParserTest, DkPointHostIsIncludedWithPointsDkHostAndKeepsFlagsAfterTheRemovedOnes) {
  cfg.PointsDkHost = 1;
  cfg.ModemTable = {{tx::KeywordCode("CM"), 0x0010, 0, 0}};
  Start(kTargetV7, kListDkPoint, 2);
  // CM stands behind two flags that are removed, BOSS and SRV. Its code has to move up to place 0
  // together with its text, or the record would lose the node flag bits that the modem table gives
  // for CM.
  ASSERT_TRUE(Parse("Host,17,Sys,Loc,Op,1-801-882-2635,9600,BOSS:1:12/17,SRV,CM"));
  EXPECT_EQ(parser->State().ExcludeMark, 0);
  EXPECT_EQ(Rec().FlagCodes[0], tx::KeywordCode("CM"));
  auto bytes = DataRecord();
  ASSERT_GE(bytes.size(), 22u);
  // Bytes 12 and 13 hold the node flags, low byte first.
  EXPECT_EQ(bytes[12] | bytes[13] << 8, 0x0010);
}

// CurrentHub is the parser's state after the line, and Remaining is the flag list once the flags
// used up by the parser are gone.
struct HostFlagCase {
  const char* Flags;
  uint8_t Kind;
  uint16_t CurrentHub;
  const char* Remaining;
};

class DkPointHostFlagTest : public ParserTest, public ::testing::WithParamInterface<HostFlagCase> {};

TEST_P(DkPointHostFlagTest, FlagsGiveTheKind) {
  cfg.PointsDkHost = 1;
  Start(kTargetV7, kListDkPoint, 2);
  const HostFlagCase& c = GetParam();
  Parse("Zone,2,Z,Loc,Op,1-2-3,9600");
  // This line makes 5 the current hub. A case that leaves the hub alone then shows 5, one that
  // becomes a hub shows its own 17, and one that becomes a host shows 0.
  Parse("Host,5,Sys,Loc,Op,1-2-3,9600,HUB");
  std::string line = std::string("Host,17,Sys,Loc,Op,1-2-3,9600,") + c.Flags;
  Parse(line);
  EXPECT_EQ(Status(), tx::kParseFine) << line;
  EXPECT_EQ(Rec().Kind, c.Kind) << line;
  EXPECT_EQ(parser->State().CurrentHub, c.CurrentHub) << line;
  EXPECT_EQ(FlagList(), c.Remaining) << line;
}

// Kind flags match in any case and the last one wins: HUB,PVT ends as Pvt and leaves hub 5, while
// PVT,HUB ends as hub 17. NC also matches as the start of NCX, but DOWNTOWN is not DOWN. CM goes
// from entries that end as Pvt or Hold and stays for hubs and hosts. U is dropped only when
// nothing follows it, and UX75 is split into U and X75.
INSTANTIATE_TEST_SUITE_P(
    Flags, DkPointHostFlagTest,
    ::testing::Values(HostFlagCase{"CM", tx::kEntryNode, 5, "CM"},
                      HostFlagCase{"Hub,CM", tx::kEntryHub, 17, "CM"},
                      HostFlagCase{"NC,CM", tx::kEntryHost, 0, "CM"},
                      HostFlagCase{"NCX", tx::kEntryHost, 0, ""},
                      HostFlagCase{"pvt,CM", tx::kEntryPvt, 5, ""},  // stripped
                      HostFlagCase{"HOLD,CM", tx::kEntryHold, 5, ""},
                      HostFlagCase{"DOWN", tx::kEntryDown, 5, ""},
                      HostFlagCase{"DOWNTOWN", tx::kEntryNode, 5, "DOWNTOWN"},
                      HostFlagCase{"HUB,PVT", tx::kEntryPvt, 5, ""},
                      HostFlagCase{"PVT,HUB,XA", tx::kEntryHub, 17, "XA"},
                      HostFlagCase{"SRV,CHG,BBS,NEC", tx::kEntryNode, 5, "NEC"},
                      HostFlagCase{"CM,U,BOSS:2:5/17", tx::kEntryNode, 5, "CM"},
                      HostFlagCase{"U,CM,BOSS:2:5/17", tx::kEntryNode, 5, "U,CM"},
                      HostFlagCase{"CM,UX75", tx::kEntryNode, 5, "CM,U,X75"}));

TEST_F(ParserTest, DkPointMalformedBossFlagIsAnInvalidAddress) {
  Start(kTargetV7, kListDkPoint, 2);
  // The cases lack a node, lack the whole address, have text after the node, or have a node above
  // the 16-bit range.
  for (const char* flag : {"BOSS:1:12", "BOSS:", "BOSS:1:12/17x", "boss:1:12/70000"}) {
    std::string line = std::string("Host,17,Sys,Loc,Op,1-2-3,9600,") + flag;
    EXPECT_FALSE(Parse(line)) << line;
    EXPECT_EQ(Status(), tx::kInvalidAddress) << line;
  }
  // The result is false only because PointsDkHost is off, which is why the status is checked too.
  // The flag name matches in lower case, the missing zone comes from Start, and the point number 3
  // is kept.
  ASSERT_FALSE(Parse("Host,17,Sys,Loc,Op,1-2-3,9600,boss:12/17.3"));
  EXPECT_EQ(Status(), tx::kParseFine);
  EXPECT_EQ(Address(), "2:12/17.3");
}

// Kind and boss of a Host line come from its flags, so in this list type the flags have to be read
// for a target other than Version7 as well.
TEST_F(ParserTest, DkPointListsReadPhoneAndFlagsForEveryTarget) {
  cfg.PointsDkHost = 1;
  Start(kTargetGe, kListDkPoint, 2);
  ASSERT_TRUE(Parse("Host,17,Sys,Loc,Op,1-2-3,9600,HUB,BOSS:2:12/17"));
  EXPECT_EQ(Rec().Kind, tx::kEntryHub);
  EXPECT_EQ(Address(), "2:12/17.0");
  // Zone and Region lines of such a list are left out like its Host lines.
  cfg.PointsDkHost = 0;
  EXPECT_FALSE(Parse("Region,12,Reg,Loc,Op,1-2-3,9600"));
  EXPECT_EQ(Status(), tx::kParseFine);
  EXPECT_EQ(Rec().Kind, tx::kEntryRegion);
}

}  // namespace
}  // namespace txtest
