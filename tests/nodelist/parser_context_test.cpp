// The context a list expresses by order: zones, regions, nets, hubs and boss
// sections, the parent of each entry, and routing inheritance.
#include <string>
#include <vector>

#include "tests/nodelist/parser_fixture.h"

namespace txtest {
namespace {

using tx::kListNodelist;
using tx::kTargetFd;
using tx::kTargetMc;
using tx::kTargetV7;

// What one line should lead to. Address is zone:net/node.point, CurrentHub is the parser's state
// after the line, and BossNet and BossNode name the parent, with 0 for none.
struct ContextStep {
  const char* Line;
  uint8_t Kind;
  const char* Address;
  uint16_t CurrentHub;
  uint16_t BossNet, BossNode;
};

// Runs the lines in order and checks each entry (lines of kind 0 are only run).
void RunSteps(tx::NodelistParser& parser, const std::vector<ContextStep>& steps) {
  for (const ContextStep& step : steps) {
    // ParseLine tells whether the entry goes into the output, which is separate from the status: a
    // line can be fine and still be left out.
    bool included = parser.ParseLine(step.Line);
    EXPECT_EQ(parser.State().Status, tx::kParseFine) << step.Line;
    if (step.Kind == 0) continue;
    const tx::NodeRecord& r = parser.Record();
    std::string address = std::to_string(r.Zone) + ":" + std::to_string(r.Net) + "/" + std::to_string(r.Node) + "." +
                          std::to_string(r.Point);
    EXPECT_EQ(r.Kind, step.Kind) << step.Line;
    EXPECT_EQ(address, step.Address) << step.Line;
    EXPECT_EQ(parser.State().CurrentHub, step.CurrentHub) << step.Line;
    // A boss line only opens a section, so its result and parent are not compared. The zeros in
    // its table rows are just fillers.
    if (step.Kind != tx::kEntryBoss) {
      EXPECT_TRUE(included) << step.Line;
      EXPECT_EQ(r.BossNet, step.BossNet) << step.Line;
      EXPECT_EQ(r.BossNode, step.BossNode) << step.Line;
    }
  }
}

// The parent is the nearest level above. Region 20 belongs to 2:2/0, host 201 to region 20, hub
// 210 to host 201, and node 211 to hub 210. Hub 220 replaces 210 but has the host as parent, not
// the other hub. Host 203 clears the current hub and goes back to region 20, so the region must be
// remembered while a net is read. Region 21 returns to the zone, and zone 3 has no parent.
TEST_F(ParserTest, ZoneRegionHostAndHubSetTheAddressAndTheHubCarriesOn) {
  // The last argument is the zone for lines before any Zone line. Here the list starts with its
  // own zone 2, which must replace the 1.
  Start(kTargetV7, kListNodelist, 1);
  RunSteps(*parser,
           {
               {"Zone,2,Eur,B,Ward,32-3-4480880,33600", tx::kEntryZone, "2:2/0.0", 0, 0, 0},
               {",507,Sys,Loc,Op,1-2-3,9600", tx::kEntryNode, "2:2/507.0", 0, 2, 0},
               {"Region,20,Sweden,Saeve,Op,1-2-3,9600", tx::kEntryRegion, "2:20/0.0", 0, 2, 0},
               {",228,Sys,Loc,Op,1-2-3,9600", tx::kEntryNode, "2:20/228.0", 0, 20, 0},
               {"Host,201,Net,Town,Op,1-2-3,9600", tx::kEntryHost, "2:201/0.0", 0, 20, 0},
               {",111,Sys,Loc,Op,1-2-3,9600", tx::kEntryNode, "2:201/111.0", 0, 201, 0},
               {"Hub,210,Hub,Loc,Op,1-2-3,9600", tx::kEntryHub, "2:201/210.0", 210, 201, 0},
               {",211,Sys,Loc,Op,1-2-3,9600", tx::kEntryNode, "2:201/211.0", 210, 201, 210},
               {"Pvt,212,Sys,Loc,Op,-Unpublished-,300", tx::kEntryPvt, "2:201/212.0", 210, 201, 210},
               {"Hub,220,Hub,Loc,Op,1-2-3,9600", tx::kEntryHub, "2:201/220.0", 220, 201, 0},
               {",221,Sys,Loc,Op,1-2-3,9600", tx::kEntryNode, "2:201/221.0", 220, 201, 220},
               {"Host,203,Net,Town,Op,1-2-3,9600", tx::kEntryHost, "2:203/0.0", 0, 20, 0},
               {",1,Sys,Loc,Op,1-2-3,9600", tx::kEntryNode, "2:203/1.0", 0, 203, 0},
               {"Hub,100,Hub,Loc,Op,1-2-3,9600", tx::kEntryHub, "2:203/100.0", 100, 203, 0},
               {"Region,21,Reg,Loc,Op,1-2-3,9600", tx::kEntryRegion, "2:21/0.0", 0, 2, 0},
               {"Zone,3,Zone,Loc,Op,1-2-3,9600", tx::kEntryZone, "3:3/0.0", 0, 0, 0},
           });
}

TEST_F(ParserTest, VersionSevenRecordCarriesTheCurrentHub) {
  Start(kTargetV7, kListNodelist, 2);
  Parse("Host,201,Net,Town,Op,1-2-3,9600");
  Parse("Hub,210,Hub,Loc,Op,1-2-3,9600");
  ASSERT_TRUE(Parse(",211,Sys,Loc,Op,1-2-3,9600"));
  auto bytes = DataRecord();
  // Stops the test before the indexing below if the record is too short.
  ASSERT_GE(bytes.size(), 22u);
  // The hub is stored low byte first, so 210 is byte 6 = 210 and byte 7 = 0.
  EXPECT_EQ(bytes[6] | bytes[7] << 8, 210);
}

// Each Boss line replaces the section before it, and its points take both address and parent from
// it. When Pvt ends the section, the net stays 280 from the boss address, but the parent is still
// host 201, because only a Host line sets that.
TEST_F(ParserTest, BossSectionHoldsPointsUntilANodeLevelLine) {
  Start(kTargetV7, kListNodelist, 2);
  RunSteps(*parser,
           {
               {"Host,201,Net,Town,Op,1-2-3,9600", tx::kEntryHost, "2:201/0.0", 0, 0, 0},
               {"Boss,2:280/330", tx::kEntryBoss, "2:280/330.0", 0, 0, 0},
               {",1,Point,Loc,Op,1-2-3,9600", tx::kEntryPoint, "2:280/330.1", 0, 280, 330},
               {"Hold,2,Point,Loc,Op,1-2-3,9600", tx::kEntryHoldPoint, "2:280/330.2", 0, 280, 330},
               {"Boss,2:280/331", tx::kEntryBoss, "2:280/331.0", 0, 0, 0},
               {",1,Point,Loc,Op,1-2-3,9600", tx::kEntryPoint, "2:280/331.1", 0, 280, 331},
               // Pvt is no point keyword: the section ends.
               {"Pvt,5,Sys,Loc,Op,-Unpublished-,300", tx::kEntryPvt, "2:280/5.0", 0, 201, 0},
               {",6,Sys,Loc,Op,1-2-3,9600", tx::kEntryNode, "2:280/6.0", 0, 201, 0},
           });
  EXPECT_EQ(counters.Kind[tx::kEntryPoint], 2u);
  EXPECT_EQ(counters.Kind[tx::kEntryHoldPoint], 1u);
}

// False from Parse is no error here: the line is read as a down point with a fine status, but no
// data record is written.
TEST_F(ParserTest, DownPointInBossSectionIsLeftOutOfVersionSeven) {
  Start(kTargetV7, kListNodelist, 2);
  Parse("Boss,2:280/330");
  EXPECT_FALSE(Parse("Down,3,Point,Loc,Op,1-2-3,9600"));
  EXPECT_EQ(Rec().Kind, tx::kEntryDownPoint);
  EXPECT_EQ(Status(), tx::kParseFine);
  EXPECT_TRUE(DataRecord().empty());
}

struct SectionEnd {
  const char* Line;
  uint8_t Kind;
  const char* Address;
};

// Each line must close an open boss section and take effect as an ordinary entry.
class BossSectionEndTest : public ParserTest, public ::testing::WithParamInterface<SectionEnd> {};

// Host and Hub are not in the boss table; they are looked up in the list's
// own table and end the section.
TEST_P(BossSectionEndTest, NodeLevelLineEndsTheSection) {
  Start(kTargetV7, kListNodelist, 2);
  Parse("Host,201,Net,Town,Op,1-2-3,9600");
  Parse("Boss,2:280/330");
  // Makes sure a section is open; otherwise the check that it is closed would prove nothing.
  ASSERT_TRUE(parser->State().InBoss);
  ASSERT_TRUE(Parse(GetParam().Line)) << GetParam().Line;
  EXPECT_EQ(Rec().Kind, GetParam().Kind);
  EXPECT_FALSE(parser->State().InBoss);
  EXPECT_EQ(Address(), GetParam().Address);
  // Inside a section a line with no keyword would be a point. Reading it as a node shows that the
  // section is really over.
  ASSERT_TRUE(Parse(",7,Sys,Loc,Op,1-2-3,9600"));
  EXPECT_EQ(Rec().Kind, tx::kEntryNode);
}

// Hub and Pvt have only a node number, so they stay in net 280 of the boss address. Host, Region
// and Zone bring a net of their own.
INSTANTIATE_TEST_SUITE_P(
    Lines, BossSectionEndTest,
    ::testing::Values(SectionEnd{"Host,203,Net,Town,Op,1-2-3,9600", tx::kEntryHost, "2:203/0.0"},
                      SectionEnd{"HUB,400,Hub,Town,Op,1-2-3,9600", tx::kEntryHub, "2:280/400.0"},
                      SectionEnd{"Region,24,Reg,Town,Op,1-2-3,9600", tx::kEntryRegion, "2:24/0.0"},
                      SectionEnd{"Zone,3,Zone,Town,Op,1-2-3,9600", tx::kEntryZone, "3:3/0.0"},
                      SectionEnd{"Pvt,9,Sys,Town,Op,-Unpublished-,300", tx::kEntryPvt, "2:280/9.0"}));

// Node 330 was listed earlier with a phone and flags, but the parent is the Boss line itself and
// not that entry, so the point's fields stay empty even with routing on.
TEST_F(ParserTest, BossLineBecomesTheParentOfItsPointsWithRouting) {
  cfg.UseRouting = 1;
  Start(kTargetV7, kListNodelist, 2);
  Parse("Host,201,Net,Town,Op,1-2-3,9600");
  Parse(",330,Sys,Loc,Op,46-8-1,9600,CM");
  Parse("Boss,2:201/330");
  // The boss line holds only an address: nothing to inherit.
  ASSERT_TRUE(Parse(",1,,,Op,,"));
  EXPECT_TRUE(Rec().SystemName.Empty());
  EXPECT_TRUE(Rec().Phone.Empty());
  EXPECT_EQ(Rec().BossNode, 330);
}

// 70000 does not fit a 16-bit node number. The rejected line must leave net and parent as they
// were, or one bad line would spoil the entries after it.
TEST_F(ParserTest, MalformedLineKeepsTheContext) {
  Start(kTargetV7, kListNodelist, 2);
  Parse("Host,201,Net,Town,Op,1-2-3,9600");
  EXPECT_FALSE(Parse(",70000,Sys,Loc,Op,1-2-3,9600"));
  EXPECT_EQ(Status(), tx::kInvalidAddress);
  ASSERT_TRUE(Parse(",5,Sys,Loc,Op,1-2-3,9600"));
  EXPECT_EQ(Address(), "2:201/5.0");
  EXPECT_EQ(Rec().BossNet, 201);
}

// Host, hub and an open boss section are all pending when the next list starts. StartList drops
// them and sets zone 4, so the node lands in 4:0 with no parent.
TEST_F(ParserTest, NoContextCrossesIntoTheNextList) {
  Start(kTargetV7, kListNodelist, 2);
  Parse("Host,201,Net,Town,Op,1-2-3,9600");
  Parse("Hub,210,Hub,Loc,Op,1-2-3,9600");
  Parse("Boss,2:280/330");
  parser->StartList(kListNodelist, 4);
  EXPECT_FALSE(parser->State().InBoss);
  ASSERT_TRUE(Parse(",5,Sys,Loc,Op,1-2-3,9600"));
  EXPECT_EQ(Address(), "4:0/5.0");
  EXPECT_EQ(parser->State().CurrentHub, 0);
  EXPECT_EQ(Rec().BossNet, 0);
  EXPECT_EQ(Rec().BossNode, 0);
}

TEST_F(ParserTest, StripEmptiesPhoneBaudAndFlagsOfPrivateHeldAndDownEntries) {
  Start(kTargetV7, kListNodelist, 2);
  Parse("Host,201,Net,Town,Op,1-2-3,9600");
  for (const char* line : {"Pvt,5,Sys,Loc,Op,46-8-1,2400,CM,XA", "Hold,6,Sys,Loc,Op,46-8-1,2400,CM,XA"}) {
    ASSERT_TRUE(Parse(line)) << line;
    EXPECT_TRUE(Rec().Phone.Empty()) << line;
    EXPECT_TRUE(Rec().DialString.Empty()) << line;
    // Baud is not emptied to zero: the 2400 from the line is replaced by 9600.
    EXPECT_EQ(Rec().Baud, 9600) << line;
    EXPECT_EQ(FlagList(), "") << line;
    EXPECT_EQ(Rec().FlagCodes[0], 0) << line;
  }
}

// Inherited names carry the mark "-r-", while phone, dial string and flags are taken over as they
// are. The flag codes have to follow the flags: position 1 holds CM in both.
TEST_F(ParserTest, RoutingFillsEmptyFieldsFromTheParent) {
  cfg.UseRouting = 1;
  Start(kTargetV7, kListNodelist, 2);
  ASSERT_TRUE(Parse("Host,201,Capital_Net,Haninge,Op,46-8-53043088,9600,V34,CM"));
  ASSERT_TRUE(Parse(",1,,,Op,,"));
  EXPECT_EQ(Rec().SystemName.View(), "-r-Capital Net");
  EXPECT_EQ(Rec().Location.View(), "-r-Haninge");
  EXPECT_EQ(Rec().Phone.View(), "46-8-53043088");
  EXPECT_EQ(Rec().DialString.View(), "46-8-53043088");
  EXPECT_EQ(FlagList(), "V34,CM");
  EXPECT_EQ(Rec().FlagCodes[1], tx::KeywordCode("CM"));

  // A private node loses its own phone first and so takes its host's.
  ASSERT_TRUE(Parse("Pvt,148,Reader,Goteborg,Op,-Unpublished-,300,CM,MO,IBN"));
  EXPECT_EQ(Rec().SystemName.View(), "Reader");
  EXPECT_EQ(Rec().Phone.View(), "46-8-53043088");
  EXPECT_EQ(Rec().Baud, 9600);
  EXPECT_EQ(FlagList(), "V34,CM");

  // A node with a phone of its own keeps its own fields.
  ASSERT_TRUE(Parse(",2,Sys,Loc,Op,46-8-1,2400,XA"));
  EXPECT_EQ(Rec().Phone.View(), "46-8-1");
  EXPECT_EQ(Rec().Baud, 2400);
  EXPECT_EQ(FlagList(), "XA");
}

TEST_F(ParserTest, RoutingSkipsAParentSystemNameThatIsAnAddressAndStaysWithin63) {
  cfg.UseRouting = 1;
  Start(kTargetV7, kListNodelist, 2);
  ASSERT_TRUE(Parse("Host,201,bbs@example.com,Town,Op,1-2-3,9600"));
  ASSERT_TRUE(Parse(",1,,Loc,Op,1-2-3,9600"));
  EXPECT_TRUE(Rec().SystemName.Empty());

  // The mark counts towards the limit of 63. Three characters plus 63 'N' or 62 'L' would be 66 or
  // 65, so both are cut to the mark and 60 letters.
  ASSERT_TRUE(Parse("Host,202," + std::string(63, 'N') + "," + std::string(62, 'L') + ",Op,1-2-3,9600"));
  ASSERT_TRUE(Parse(",1,,,Op,1-2-3,9600"));
  EXPECT_EQ(Rec().SystemName.View(), "-r-" + std::string(60, 'N'));
  EXPECT_EQ(Rec().Location.View(), "-r-" + std::string(60, 'L'));
}

TEST_F(ParserTest, WithoutRoutingEmptyFieldsStayEmpty) {
  cfg.UseRouting = 0;
  Start(kTargetV7, kListNodelist, 2);
  Parse("Host,201,Net,Town,Op,46-8-1,9600,CM");
  ASSERT_TRUE(Parse(",1,,,Op,,"));
  EXPECT_TRUE(Rec().SystemName.Empty());
  EXPECT_TRUE(Rec().Location.Empty());
  EXPECT_TRUE(Rec().Phone.Empty());
  EXPECT_EQ(Rec().BossNet, 201);  // the parent is known all the same
}

// The Point line has node 330 before it, which becomes its boss without a Boss line. With both
// settings on, the point's own phone, baud and flags are dropped and then filled from 330. With
// routing off they stay empty, and without ClearPoints the point keeps its own. Each change of the
// settings is followed by a new Start.
TEST_F(ParserTest, ClearPointsStripsPointsAndRoutingThenGivesThemTheirBoss) {
  cfg.ClearPoints = 1;
  cfg.UseRouting = 1;
  Start(kTargetV7, kListNodelist, 2);
  Parse("Host,201,Net,Town,Op,46-8-1,9600,CM");
  Parse(",330,Boss,Town,Op,46-8-2,2400,XA");
  ASSERT_TRUE(Parse("Point,1,Pt,Town,Op,46-8-3,300,V34"));
  EXPECT_EQ(Rec().Phone.View(), "46-8-2");
  EXPECT_EQ(Rec().Baud, 2400);
  EXPECT_EQ(FlagList(), "XA");

  cfg.UseRouting = 0;
  Start(kTargetV7, kListNodelist, 2);
  Parse(",330,Boss,Town,Op,46-8-2,2400,XA");
  ASSERT_TRUE(Parse("Point,1,Pt,Town,Op,46-8-3,300,V34"));
  EXPECT_TRUE(Rec().Phone.Empty());
  EXPECT_EQ(FlagList(), "");

  cfg.ClearPoints = 0;
  Start(kTargetV7, kListNodelist, 2);
  Parse(",330,Boss,Town,Op,46-8-2,2400,XA");
  ASSERT_TRUE(Parse("Point,1,Pt,Town,Op,46-8-3,300,V34"));
  EXPECT_EQ(Rec().Phone.View(), "46-8-3");
}

// For this target the Hub line sets no current hub, no parent is recorded and nothing is
// inherited, even though routing is switched on.
TEST_F(ParserTest, ContextIsLeftAloneForTargetsThatAreNotFull) {
  cfg.UseRouting = 1;
  Start(kTargetMc, kListNodelist, 2);
  Parse("Host,201,Net,Town,Op,46-8-1,9600");
  ASSERT_TRUE(Parse("Hub,210,,,Op,,"));
  EXPECT_EQ(parser->State().CurrentHub, 0);
  EXPECT_TRUE(Rec().SystemName.Empty());
  EXPECT_EQ(Rec().BossNet, 0);
}

}  // namespace
}  // namespace txtest
