// Reading the fields of nodelist lines: keywords, addresses, texts, baud
// rates, flags, and the limits of lines and fields.
#include <string>

#include "tests/nodelist/parser_fixture.h"

namespace txtest {
namespace {

using tx::kListNodelist;
using tx::kTargetFd;
using tx::kTargetGe;
using tx::kTargetMc;
using tx::kTargetV7;

// Included is the expected return value of Parse, Status the parser's verdict on the line. Kind
// and Address are compared only for lines with a fine status, so malformed rows fill them with 0
// and an empty text.
struct KeywordCase {
  const char* Line;
  bool Included;
  uint8_t Status;
  uint8_t Kind;
  const char* Address;
};

class NodelistKeywordTest : public ParserTest, public ::testing::WithParamInterface<KeywordCase> {};

// Each row is parsed under the same Host line, so a bare node number takes its zone from Start and
// its net from that Host: ",5" becomes 2:201/5.0.
TEST_P(NodelistKeywordTest, GivesKindAddressAndStatus) {
  const KeywordCase& c = GetParam();
  cfg.UseRouting = 0;
  Start(kTargetFd, kListNodelist, 2);
  // The Host line also leaves a record behind. Comments and blank lines are skipped without
  // touching it, which is why their rows still expect the host kind and 2:201/0.0.
  ASSERT_TRUE(Parse("Host,201,Net,Town,Op,1-2-3,9600"));
  EXPECT_EQ(Parse(c.Line), c.Included) << c.Line;
  EXPECT_EQ(Status(), c.Status) << c.Line;
  if (c.Status == tx::kParseFine) {
    EXPECT_EQ(Rec().Kind, c.Kind) << c.Line;
    EXPECT_EQ(Address(), c.Address) << c.Line;
  }
}

// Node numbers must fit 16 bits, so 65535 passes and 65536 does not. The number must also end at a
// comma: "Pvt,12" is an invalid address, while "Pvt,12," has a good address and fails later as an
// invalid line because the remaining fields are absent. Keywords match in either case, and blanks
// before them are passed over.
INSTANTIATE_TEST_SUITE_P(
    Lines, NodelistKeywordTest,
    ::testing::Values(
        KeywordCase{",5,Sys,Loc,Op,1-2-3,9600", true, 0, tx::kEntryNode, "2:201/5.0"},
        KeywordCase{"Pvt,6,Sys,Loc,Op,-Unpublished-,300", true, 0, tx::kEntryPvt, "2:201/6.0"},
        KeywordCase{"pvt,6,Sys,Loc,Op,-Unpublished-,300", true, 0, tx::kEntryPvt, "2:201/6.0"},
        KeywordCase{"Hold,7,Sys,Loc,Op,1-2-3,300", true, 0, tx::kEntryHold, "2:201/7.0"},
        // Frontdoor takes down nodes; only Version7 leaves them out.
        KeywordCase{"DOWN,8,Sys,Loc,Op,1-2-3,300", true, 0, tx::kEntryDown, "2:201/8.0"},
        KeywordCase{"hub,210,Sys,Loc,Op,1-2-3,9600", true, 0, tx::kEntryHub, "2:201/210.0"},
        KeywordCase{"HoSt,202,Sys,Loc,Op,1-2-3,9600", true, 0, tx::kEntryHost, "2:202/0.0"},
        KeywordCase{"Region,20,Sys,Loc,Op,1-2-3,9600", true, 0, tx::kEntryRegion, "2:20/0.0"},
        KeywordCase{"Zone,3,Sys,Loc,Op,1-2-3,9600", true, 0, tx::kEntryZone, "3:3/0.0"},
        KeywordCase{"Point,4,Sys,Loc,Op,1-2-3,9600", true, 0, tx::kEntryPoint, "2:201/0.4"},
        // A Boss line is no entry of its own.
        KeywordCase{"Boss,2:280/330", false, 0, tx::kEntryBoss, "2:280/330.0"},
        KeywordCase{"Boss,2:280/330.1", false, 0, tx::kEntryBoss, "2:280/330.0"},
        KeywordCase{"Bogus,5,Sys,Loc,Op,1-2-3,9600", false, tx::kInvalidKeyword, 0, ""},
        KeywordCase{"Host 201 Net Town", false, tx::kInvalidKeyword, 0, ""},
        KeywordCase{" Host,201,Net,Town,Op,1-2-3,9600", true, 0, tx::kEntryHost, "2:201/0.0"},
        KeywordCase{",65536,Sys,Loc,Op,1-2-3,9600", false, tx::kInvalidAddress, 0, ""},
        KeywordCase{",65535,Sys,Loc,Op,1-2-3,9600", true, 0, tx::kEntryNode, "2:201/65535.0"},
        KeywordCase{",5a,Sys,Loc,Op,1-2-3,9600", false, tx::kInvalidAddress, 0, ""},
        KeywordCase{",,Sys,Loc,Op,1-2-3,9600", false, tx::kInvalidAddress, 0, ""},
        KeywordCase{"Pvt,12", false, tx::kInvalidAddress, 0, ""},
        KeywordCase{"Pvt,12,", false, tx::kInvalidLine, 0, ""},
        KeywordCase{",5,Sys,Loc,Op", false, tx::kInvalidLine, 0, ""},
        KeywordCase{",5,Sys,Loc,Op,1-2-3", false, tx::kInvalidLine, 0, ""},
        KeywordCase{"Boss,280/330", false, tx::kInvalidAddress, 0, ""},
        KeywordCase{"Boss,2:280", false, tx::kInvalidAddress, 0, ""},
        KeywordCase{"Boss,2:280/330x", false, tx::kInvalidAddress, 0, ""},
        KeywordCase{";S a comment", false, 0, tx::kEntryHost, "2:201/0.0"},
        KeywordCase{"", false, 0, tx::kEntryHost, "2:201/0.0"},
        KeywordCase{" \t _ ", false, 0, tx::kEntryHost, "2:201/0.0"},
        KeywordCase{"\t;comment after a tab", false, 0, tx::kEntryHost, "2:201/0.0"}));

// Kind counts well-formed entries even when the target leaves them out. Of the seven lines, the
// host, the node and the private node are included and the down node is excluded. The bogus
// keyword, the comment and the Boss line reach none of the counters checked here.
TEST_F(ParserTest, CountsEveryParsedLineByKindWhetherIncludedOrNot) {
  Start(kTargetV7, kListNodelist, 2);
  Parse("Host,201,Net,Town,Op,1-2-3,9600");
  Parse(",1,Sys,Loc,Op,1-2-3,9600");
  Parse("Down,2,Sys,Loc,Op,1-2-3,9600");
  Parse("Pvt,3,Sys,Loc,Op,-Unpublished-,300");
  Parse("Bogus,4,Sys,Loc,Op,1-2-3,9600");
  Parse(";comment");
  Parse("Boss,2:201/1");
  EXPECT_EQ(counters.Kind[tx::kEntryHost], 1u);
  EXPECT_EQ(counters.Kind[tx::kEntryNode], 1u);
  EXPECT_EQ(counters.Kind[tx::kEntryDown], 1u);
  EXPECT_EQ(counters.Kind[tx::kEntryPvt], 1u);
  EXPECT_EQ(counters.Kind[tx::kEntryBoss], 0u);
  EXPECT_EQ(counters.Included, 3u);
  EXPECT_EQ(counters.Excluded, 1u);  // the down node; malformed and skipped lines are neither
}

// Exclusion is not an error: the status stays fine, the exclude mark is set, and the line still
// counts under its kind. Zone 0 here comes from Start, before a Zone line has been read.
TEST_F(ParserTest, EntryInZoneZeroIsExcluded) {
  Start(kTargetV7, kListNodelist, 0);
  EXPECT_FALSE(Parse(",1,Sys,Loc,Op,1-2-3,9600"));
  EXPECT_EQ(Status(), tx::kParseFine);
  EXPECT_EQ(parser->State().ExcludeMark, 1);
  EXPECT_EQ(counters.Excluded, 1u);
  EXPECT_EQ(counters.Kind[tx::kEntryNode], 1u);
  // Once a Zone line has set it, the same line is included.
  EXPECT_TRUE(Parse("Zone,2,Z,Loc,Op,1-2-3,9600"));
  EXPECT_TRUE(Parse(",1,Sys,Loc,Op,1-2-3,9600"));
}

// Trimming comes before cutting. The name is 70 letters with two underscores on either side; cut
// first, it would lose two of its 63 places to the leading underscores. The 63 characters are
// followed by a terminating zero at index 63.
TEST_F(ParserTest, TextFieldsAreTrimmedCutAndTheSysopUpperCasedBeforeItsForms) {
  Start(kTargetMc, kListNodelist, 2);
  std::string longName(70, 'S');
  ASSERT_TRUE(Parse(",1,__" + longName + "__,My_Town,john_smith,1-2-3,9600"));
  EXPECT_EQ(Rec().SystemName.View(), std::string(63, 'S'));
  EXPECT_EQ(Rec().SystemName.Length, 63u);
  EXPECT_EQ(Rec().SystemName.Text[63], 0);
  EXPECT_EQ(Rec().Location.View(), "My Town");
  // McMail is no full target: the sysop stays as parsed.
  EXPECT_EQ(Rec().Sysop.View(), "JOHN SMITH");
}

// An "@" in the field is what sets the mark, and system and sysop have one each. The plain line
// comes first to show both at 0.
TEST_F(ParserTest, AtSignsMarkSystemAndSysopAsAddresses) {
  Start(kTargetMc, kListNodelist, 2);
  ASSERT_TRUE(Parse(",1,Plain,Loc,Op,1-2-3,9600"));
  EXPECT_EQ(Rec().SystemIsAddress, 0);
  EXPECT_EQ(Rec().SysopIsAddress, 0);
  ASSERT_TRUE(Parse(",1,bbs@example.com,Loc,op@example.com,1-2-3,9600"));
  EXPECT_EQ(Rec().SystemIsAddress, 1);
  EXPECT_EQ(Rec().SysopIsAddress, 1);
}

// A semicolon starts a comment only as the first non-blank character of a line. The carriage
// return at the end does not make the line malformed. In the literal, the escape \x01 ends before
// "One" only because O is no hex digit; a following digit or a letter from A to F would be read as
// part of it.
TEST_F(ParserTest, ControlCharactersAndUnderscoresBecomeSpacesAndALaterSemicolonStays) {
  Start(kTargetMc, kListNodelist, 2);
  ASSERT_TRUE(Parse(",1,Sys;tem\x01One,Big\tTown,Op,1-2-3,9600\r"));
  EXPECT_EQ(Rec().SystemName.View(), "Sys;tem One");
  EXPECT_EQ(Rec().Location.View(), "Big Town");
}

// The offset counts from zero to the first character of the system name: 3 after ",1,", 7 after
// "Pvt,12,", and 5 when two blanks precede ",1,".
TEST_F(ParserTest, SystemFieldOffsetCountsInTheLineAsHandedOver) {
  Start(kTargetFd, kListNodelist, 2);
  ASSERT_TRUE(Parse(",1,Sys,Loc,Op,1-2-3,9600"));
  EXPECT_EQ(parser->State().SystemFieldOffset, 3u);
  ASSERT_TRUE(Parse("Pvt,12,Sys,Loc,Op,-Unpublished-,300"));
  EXPECT_EQ(parser->State().SystemFieldOffset, 7u);
  // Frontdoor seeks into the list file with it: leading blanks count.
  ASSERT_TRUE(Parse("  ,1,Sys,Loc,Op,1-2-3,9600"));
  EXPECT_EQ(parser->State().SystemFieldOffset, 5u);
}

// Version7 matters here, since it is a target that fills the dial string. With one that does not,
// the empty dial string would prove nothing about the dash.
TEST_F(ParserTest, PhoneBeginningWithDashIsEmptyWithoutDialStringOrCost) {
  Start(kTargetV7, kListNodelist, 2);
  ASSERT_TRUE(Parse(",1,Sys,Loc,Op,-Unpublished-,300,CM"));
  EXPECT_TRUE(Rec().Phone.Empty());
  EXPECT_TRUE(Rec().DialString.Empty());
  EXPECT_EQ(Rec().Cost, 0);
  EXPECT_EQ(Rec().MsgFee, 0);
}

struct BaudCase {
  const char* Tail;  // after ",1,Sys,Loc,Op,1-2-3,"
  uint8_t Status;
  uint16_t Baud;
};

class BaudTest : public ParserTest, public ::testing::WithParamInterface<BaudCase> {};

// Baud is compared only when the line is accepted, so the 0 in the refused rows is never checked.
TEST_P(BaudTest, FollowsTheBaudRules) {
  const BaudCase& c = GetParam();
  Start(kTargetFd, kListNodelist, 2);
  std::string line = std::string(",1,Sys,Loc,Op,1-2-3,") + c.Tail;
  EXPECT_EQ(Parse(line), c.Status == tx::kParseFine) << line;
  EXPECT_EQ(Status(), c.Status) << line;
  if (c.Status == tx::kParseFine) {
    EXPECT_EQ(Rec().Baud, c.Baud) << line;
  }
}

// An unlisted rate is refused only when flags follow: "2401" alone is taken as it is, "2401,CM" is
// an error. The 16-bit limit holds even without flags, so 65535 passes and 65536 fails. An empty
// field gives 9600, with or without flags after it. The field is not trimmed first, so "9600_"
// before a flag is refused.
INSTANTIATE_TEST_SUITE_P(Fields, BaudTest,
                         ::testing::Values(BaudCase{"9600", 0, 9600}, BaudCase{"300,CM,XA", 0, 300},
                                           BaudCase{"33600,V34", 0, 33600}, BaudCase{"", 0, 9600},
                                           BaudCase{",CM", 0, 9600}, BaudCase{"2401", 0, 2401},
                                           BaudCase{"2401,CM", tx::kInvalidBaudrate, 0},
                                           BaudCase{"96O0,CM", tx::kInvalidBaudrate, 0},
                                           BaudCase{"65536", tx::kInvalidBaudrate, 0},
                                           BaudCase{"65535", 0, 65535},
                                           BaudCase{"9600_,CM", tx::kInvalidBaudrate, 0}));

// "2401,CM" is an invalid baud rate for Frontdoor, yet here the line parses. Phone and flags stay
// empty and the rate stands at 9600, whatever the line says.
TEST_F(ParserTest, BaudIsNotReadForTargetsWithoutPhones) {
  Start(kTargetGe, kListNodelist, 2);
  EXPECT_TRUE(Parse(",1,Sys,Loc,Op,1-2-3,2401,CM"));
  EXPECT_TRUE(Rec().Phone.Empty());
  EXPECT_EQ(Rec().Baud, 9600);
  EXPECT_EQ(FlagList(), "");
}

struct FlagCase {
  const char* Flags;
  const char* Expected;
  uint16_t UserFlagsSeen;
};

class FlagSplitTest : public ParserTest, public ::testing::WithParamInterface<FlagCase> {};

// FlagList leaves out empty slots, so this test checks the order and text of the flags but would
// not notice a gap between them.
TEST_P(FlagSplitTest, SplitsIntoSlots) {
  const FlagCase& c = GetParam();
  Start(kTargetFd, kListNodelist, 2);
  ASSERT_TRUE(Parse(std::string(",1,Sys,Loc,Op,1-2-3,9600,") + c.Flags)) << c.Flags;
  EXPECT_EQ(FlagList(), c.Expected) << c.Flags;
  EXPECT_EQ(Rec().UserFlagsSeen, c.UserFlagsSeen) << c.Flags;
}

// A leading U in either case is split off as a flag of its own, stored once in upper case:
// "UISDN,UX75" gives U, ISDN and X75, and a second bare U is dropped. "U:ABC" is kept whole and
// does not set UserFlagsSeen.
INSTANTIATE_TEST_SUITE_P(Flags, FlagSplitTest,
                         ::testing::Values(FlagCase{"XA,,CM", "XA,CM", 0}, FlagCase{"U,ISDN", "U,ISDN", 1},
                                           FlagCase{"UISDN,UX75", "U,ISDN,X75", 1},
                                           FlagCase{"CM,U,ENC,U,NEC", "CM,U,ENC,NEC", 1},
                                           FlagCase{"uENC", "U,ENC", 1}, FlagCase{"U:ABC,XA", "U:ABC,XA", 0},
                                           FlagCase{"_CM_,__XA", "CM,XA", 0}, FlagCase{",,,", "", 0},
                                           FlagCase{"INA:host.example.org,IBN:24554", "INA:host.example.org,IBN:24554",
                                                    0}));

// A time flag is a T in either case with exactly two accepted characters, whose case is kept. Tsh
// replaces the AB of TAB; Tx8 has a digit and TABC is too long, so "sh" remains.
TEST_F(ParserTest, TimeFlagTakesTheLettersOfTheLastValidTFlag) {
  Start(kTargetFd, kListNodelist, 2);
  ASSERT_TRUE(Parse(",1,Sys,Loc,Op,1-2-3,9600,CM,TAB,Tsh,Tx8,TABC"));
  EXPECT_EQ(std::string(Rec().TimeFlag, 2), "sh");
  // Every one of them is still a flag.
  EXPECT_EQ(FlagList(), "CM,TAB,Tsh,Tx8,TABC");
  ASSERT_TRUE(Parse(",1,Sys,Loc,Op,1-2-3,9600,Tyz,TA"));
  // Neither Tyz nor TA supplies letters, and the "sh" of the line before must be gone. Both
  // strings are built with a length because the expected value is two zero characters.
  EXPECT_EQ(std::string(Rec().TimeFlag, 2), std::string(2, '\0'));
  ASSERT_TRUE(Parse(",1,Sys,Loc,Op,1-2-3,9600,t@W"));
  EXPECT_EQ(std::string(Rec().TimeFlag, 2), "@W");
}

// Surplus is dropped without failing the line: F33 finds no slot after F32 in slot 31.
TEST_F(ParserTest, KeepsThirtyTwoFlagsOfThirtyOneCharacters) {
  Start(kTargetFd, kListNodelist, 2);
  std::string flags;
  for (int i = 1; i <= 33; ++i) flags += ",F" + std::to_string(i);
  ASSERT_TRUE(Parse(",1,Sys,Loc,Op,1-2-3,9600" + flags));
  EXPECT_EQ(Rec().Flags[31].View(), "F32");
  EXPECT_EQ(FlagList().find("F33"), std::string::npos);

  ASSERT_TRUE(Parse(",1,Sys,Loc,Op,1-2-3,9600,INA:" + std::string(40, 'h') + ",CM"));
  // "INA:" takes four of the 31 characters, which leaves 27 of the 40 letters. The flag after it
  // is read normally.
  EXPECT_EQ(Rec().Flags[0].View(), "INA:" + std::string(27, 'h'));
  EXPECT_EQ(Rec().Flags[1].View(), "CM");
}

// F1 to F31 fill slots 0 to 30. Splitting UENC needs two slots, the marker takes the last one, and
// ENC is lost.
TEST_F(ParserTest, UserMarkerInTheLastSlotLeavesNoRoomForItsFlag) {
  Start(kTargetFd, kListNodelist, 2);
  std::string flags;
  for (int i = 1; i <= 31; ++i) flags += ",F" + std::to_string(i);
  ASSERT_TRUE(Parse(",1,Sys,Loc,Op,1-2-3,9600" + flags + ",UENC,XA"));
  EXPECT_EQ(Rec().Flags[31].View(), "U");
  EXPECT_EQ(FlagList().find("ENC"), std::string::npos);
}

TEST_F(ParserTest, LinesAreCutAt511Characters) {
  Start(kTargetFd, kListNodelist, 2);
  // Flags of 16 characters from offset 25 on, 17 apart: the 29th begins at
  // 501 and keeps ten characters.
  std::string line = ",1,Sys,Loc,Op,1-2-3,9600";
  ASSERT_EQ(line.size(), 24u);
  // (No flag begins with "u", which would split it.)
  for (int i = 0; i < 30; ++i) line += "," + std::string(1, static_cast<char>('a' + i % 20)) + std::string(15, 'A');
  line += std::string(100, 'Z');
  ASSERT_GE(line.size(), 600u);
  ASSERT_TRUE(Parse(line));
  // Flag 27 starts at 484 and ends at 499, so it is whole. Flag 28 keeps characters 501 to 510,
  // and flag 29 would start at 518, past the cut.
  EXPECT_EQ(Rec().Flags[27].Length, 16u);
  EXPECT_EQ(Rec().Flags[28].View(), "i" + std::string(9, 'A'));
  EXPECT_TRUE(Rec().Flags[29].Empty());

  // A line whose fields only complete beyond 511 characters is too short.
  EXPECT_FALSE(Parse(",1," + std::string(520, 'S') + ",Loc,Op,1-2-3,9600"));
  EXPECT_EQ(Status(), tx::kInvalidLine);
  // This line has 504 characters and fits. The limit applies to the raw line, before the name is
  // cut to 63.
  EXPECT_TRUE(Parse(",1," + std::string(490, 'S') + ",L,O,P,9600"));
  EXPECT_EQ(Rec().SystemName.Length, 63u);
}

}  // namespace
}  // namespace txtest
