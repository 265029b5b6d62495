// The node table: include, exclude and override entries by address pattern.
#include <cctype>
#include <string>
#include <vector>

#include "tests/nodelist/parser_fixture.h"

namespace txtest {
namespace {

using tx::kListNodelist;
using tx::kTargetFd;
using tx::kTargetGe;
using tx::kTargetMc;
using tx::kTargetV7;

tx::NodeEntry Exclude(std::string key, int32_t targets) { return {tx::kNodeExclude | targets, std::move(key), "", {}, ""}; }
tx::NodeEntry Include(std::string key, int32_t targets) { return {tx::kNodeInclude | targets, std::move(key), "", {}, ""}; }
tx::NodeEntry Override(std::string key, std::string phone, std::vector<uint16_t> flags, std::string password) {
  return {tx::kNodeOverride, std::move(key), std::move(phone), std::move(flags), std::move(password)};
}

// Keys as the setup program writes them: columns of five, wildcard parts cut.
const char kNet201[] = "2    201  ";             // 2:201/*
const char kNode330[] = "2    201  330  0    ";   // 2:201/330
const char kNets2xx[] = "2    2??  ";             // 2:2??/*

TEST_F(ParserTest, AddressTextHasFourColumnsOfFive) {
  Start(kTargetV7, kListNodelist, 2);
  Parse("Host,201,Net,Town,Op,1-2-3,9600");
  ASSERT_TRUE(Parse("Point,12345,Sys,Loc,Op,1-2-3,9600"));
  EXPECT_EQ(parser->AddressText(), "2    201  0    12345");
}

struct InclusionCase {
  const char* Name;
  std::vector<tx::NodeEntry> Table;
  uint8_t DefaultExclusion;
  uint16_t Target;
  const char* Line;  // under Host,201
  bool Included;
};

class NodeTableInclusionTest : public ParserTest, public ::testing::WithParamInterface<InclusionCase> {};

TEST_P(NodeTableInclusionTest, DecidesInclusion) {
  const InclusionCase& c = GetParam();
  cfg.NodeTable = c.Table;
  Start(c.Target, kListNodelist, 2, ", ", c.DefaultExclusion);
  Parse("Host,201,Net,Town,Op,1-2-3,9600");
  EXPECT_EQ(Parse(c.Line), c.Included) << c.Name;
  EXPECT_EQ(Status(), tx::kParseFine) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, NodeTableInclusionTest,
    ::testing::Values(
        InclusionCase{"empty table", {}, 0, kTargetV7, ",330,S,L,O,1-2-3,9600", true},
        InclusionCase{"default exclusion", {}, 1, kTargetV7, ",330,S,L,O,1-2-3,9600", false},
        InclusionCase{"net excluded", {Exclude(kNet201, kTargetV7)}, 0, kTargetV7, ",330,S,L,O,1-2-3,9600", false},
        InclusionCase{"net excluded for another target", {Exclude(kNet201, kTargetFd)}, 0, kTargetV7,
                      ",330,S,L,O,1-2-3,9600", true},
        InclusionCase{"excluded for this target", {Exclude(kNet201, kTargetFd | kTargetGe)}, 0, kTargetGe,
                      ",330,S,L,O,1-2-3,9600", false},
        InclusionCase{"other net", {Exclude("2    202  ", kTargetV7)}, 0, kTargetV7, ",330,S,L,O,1-2-3,9600", true},
        InclusionCase{"wildcard digits", {Exclude(kNets2xx, kTargetV7)}, 0, kTargetV7, ",330,S,L,O,1-2-3,9600",
                      false},
        InclusionCase{"star ends the pattern", {Exclude("2    2*", kTargetV7)}, 0, kTargetV7,
                      ",330,S,L,O,1-2-3,9600", false},
        InclusionCase{"pattern longer than the address", {Exclude(std::string(kNode330) + "X", kTargetV7)}, 0,
                      kTargetV7, ",330,S,L,O,1-2-3,9600", true},
        InclusionCase{"included against the default", {Include(kNode330, kTargetV7)}, 1, kTargetV7,
                      ",330,S,L,O,1-2-3,9600", true},
        InclusionCase{"include elsewhere leaves the default", {Include(kNode330, kTargetV7)}, 1, kTargetV7,
                      ",331,S,L,O,1-2-3,9600", false},
        InclusionCase{"later exclude wins over an include", {Include(kNet201, kTargetV7), Exclude(kNode330, kTargetV7)},
                      1, kTargetV7, ",330,S,L,O,1-2-3,9600", false},
        InclusionCase{"include then the rest of the net", {Include(kNet201, kTargetV7), Exclude(kNode330, kTargetV7)},
                      1, kTargetV7, ",331,S,L,O,1-2-3,9600", true},
        InclusionCase{"exclude stops the search", {Exclude(kNet201, kTargetV7), Include(kNode330, kTargetV7)}, 0,
                      kTargetV7, ",330,S,L,O,1-2-3,9600", false},
        InclusionCase{"override includes", {Override(kNode330, "", {}, "secret")}, 1, kTargetV7,
                      ",330,S,L,O,1-2-3,9600", true},
        InclusionCase{"override without data is passed over", {Override(kNode330, "", {}, ""), Exclude(kNet201, 1)},
                      0, kTargetV7, ",330,S,L,O,1-2-3,9600", false},
        InclusionCase{"override stops the search", {Override(kNode330, "9-9", {}, ""), Exclude(kNet201, 1)}, 0,
                      kTargetV7, ",330,S,L,O,1-2-3,9600", true}),
    [](const ::testing::TestParamInfo<InclusionCase>& info) {
      std::string name;
      for (const char* p = info.param.Name; *p != 0; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST_F(ParserTest, NodeTableIsNotConsultedForTargetsThatAreNotFull) {
  cfg.NodeTable = {Exclude(kNet201, 0x7F)};
  Start(kTargetMc, kListNodelist, 2, " ", 1);
  Parse("Host,201,Net,Town,Op,1-2-3,9600");
  EXPECT_TRUE(Parse(",330,S,L,O,1-2-3,9600"));
}

TEST_F(ParserTest, OverridePhoneIsDialledAndMarksTheEntry) {
  cfg.NodeTable = {Override(kNode330, "46-8-999", {}, "")};
  Start(kTargetV7, kListNodelist, 2);
  Parse("Host,201,Net,Town,Op,1-2-3,9600");
  ASSERT_TRUE(Parse(",330,S,L,O,-Unpublished-,300"));
  EXPECT_EQ(Rec().Phone.View(), "46-8-999");
  EXPECT_EQ(Rec().DialString.View(), "46-8-999");
  EXPECT_EQ(Rec().Overridden, 1);
  ASSERT_TRUE(Parse(",331,S,L,O,-Unpublished-,300"));
  EXPECT_EQ(Rec().Overridden, 0);
  EXPECT_TRUE(Rec().Phone.Empty());
}

TEST_F(ParserTest, OverridePasswordAloneDoesNotMarkTheEntry) {
  cfg.NodeTable = {Override(kNode330, "", {}, "secret")};
  Start(kTargetV7, kListNodelist, 2);
  Parse("Host,201,Net,Town,Op,1-2-3,9600");
  ASSERT_TRUE(Parse(",330,S,L,O,1-2-3,9600"));
  EXPECT_EQ(Rec().Password.View(), "secret");
  EXPECT_EQ(Rec().Overridden, 0);
}

TEST_F(ParserTest, OwnFlagCodesGoOverTheFirstOverrideCodes) {
  const uint16_t a = tx::KeywordCode("V34"), b = tx::KeywordCode("XA"), c = tx::KeywordCode("CM");
  cfg.NodeTable = {Override(kNode330, "", {a, b, c}, "")};
  Start(kTargetV7, kListNodelist, 2);
  Parse("Host,201,Net,Town,Op,1-2-3,9600");
  ASSERT_TRUE(Parse(",330,S,L,O,1-2-3,9600,MO"));
  EXPECT_EQ(Rec().Overridden, 1);
  EXPECT_EQ(Rec().FlagCodes[0], tx::KeywordCode("MO"));
  EXPECT_EQ(Rec().FlagCodes[1], b);
  EXPECT_EQ(Rec().FlagCodes[2], c);
  EXPECT_EQ(Rec().FlagCodes[3], 0);

  ASSERT_TRUE(Parse(",330,S,L,O,1-2-3,9600"));
  EXPECT_EQ(Rec().FlagCodes[0], a);
  EXPECT_EQ(Rec().FlagCodes[2], c);
}

// A private node is not called through the list, but what the sysop gave it
// in the node table is meant to be used.
TEST_F(ParserTest, StrippingKeepsWhatTheOverrideSupplied) {
  cfg.UseRouting = 1;
  const uint16_t code = tx::KeywordCode("V34");
  cfg.NodeTable = {Override(kNode330, "46-8-999", {code}, "")};
  Start(kTargetV7, kListNodelist, 2);
  Parse("Host,201,Net,Town,Op,46-8-1,9600,CM");
  ASSERT_TRUE(Parse("Pvt,330,S,L,O,-Unpublished-,300,XA"));
  EXPECT_EQ(Rec().Phone.View(), "46-8-999");
  EXPECT_EQ(Rec().DialString.View(), "46-8-999");
  EXPECT_EQ(Rec().FlagCodes[0], code);
  EXPECT_EQ(FlagList(), "");

  // Without an override the private node is routed through its host.
  ASSERT_TRUE(Parse("Pvt,331,S,L,O,-Unpublished-,300,XA"));
  EXPECT_EQ(Rec().Phone.View(), "46-8-1");
  EXPECT_EQ(FlagList(), "CM");
}

}  // namespace
}  // namespace txtest
