// Addresses, name keys, list lines and the FDX block rule.
#include <gtest/gtest.h>

#include "query/address.h"
#include "query/fd_check.h"
#include "query/list_text.h"
#include "query/sort_key.h"

namespace txtest {
namespace {

using tx::query::Address;

// Checks the small text and key helpers of the query code, mostly through tables of inputs and
// expected results. Typed text is parsed as an address or turned into the name key of a format;
// list lines are split into fields, which LineFitsAddress then judges against an address. The last
// test works out how many records each block of a tree level holds. No disk is used: the cursor
// reads from a MemorySource.
TEST(QueryAddress, ParsesWhatASysopWritesAndNothingElse) {
  struct Case {
    const char* Text;
    bool Ok;
    Address Want;
  };
  const Case cases[] = {
      {"2:280/1", true, {2, 280, 1, 0}},         {"2:280/1.5", true, {2, 280, 1, 5}},
      {"65535:65535/65535.65535", true, {65535, 65535, 65535, 65535}},
      {"2:280/0", true, {2, 280, 0, 0}},         {"2:280/65536", false, {}},
      {"280/1", false, {}},                      {"2:280", false, {}},
      {"2:280/1.", false, {}},                   {"2:280/1.5.6", false, {}},
      {"2:280/1 ", false, {}},                   {"Smith", false, {}},
      {"", false, {}},                           {":280/1", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    Address a;
    EXPECT_EQ(tx::query::ParseAddress(c.Text, a), c.Ok);
    if (c.Ok) {
      EXPECT_EQ(a, c.Want);
    }
  }
  // A point of 0 is not written, so the text parses back to the same address.
  EXPECT_EQ(tx::query::FormatAddress({2, 280, 1, 0}), "2:280/1");
  EXPECT_EQ(tx::query::FormatAddress({2, 280, 1, 7}), "2:280/1.7");
}

// Version 7 and Maindoor keys are cut at 31 characters, as "Fitzgerald-Huntington, Bartholo"
// shows, and Frontdoor keys are cut or padded with blanks to 15. JR goes behind the first names,
// but II and 2nd take the word before them into the surname, so "John Smith II" sorts under "Smith
// Ii". A text with a comma counts as already turned round.
TEST(QueryNameKeys, NamesAsTypedBecomeTheKeysOfEachFormat) {
  struct Case {
    const char* Typed;
    const char* Version7;
    const char* Frontdoor;
    const char* Maindoor;
  };
  const Case cases[] = {
      {"John W. Smith", "Smith, John W", "SMITH JOHN W   ", "smith_john_w"},
      {"john_w._smith", "Smith, John W", "SMITH JOHN W   ", "smith_john_w"},
      {"Smith, John W", "Smith, John W", "SMITH JOHN W   ", "smith_john_w"},
      {"JOHN O'NEIL-SMITH JR", "O'Neil-Smith, John Jr", "O'NEIL-SMITH JO", "o'neil-smith_john_jr"},
      {"Madonna", "Madonna", "MADONNA        ", "madonna"},
      {"Jan de 2nd", "De 2Nd, Jan", "DE 2ND JAN     ", "de_2nd_jan"},
      {"John Smith II", "Smith Ii, John", "SMITH II JOHN  ", "smith_ii_john"},
      {"  Anna   Maria  Jansen ", "Jansen, Anna Maria", "JANSEN ANNA MAR", "jansen_anna_maria"},
      {"sysop@example.org", "SYSOP@EXAMPLE.ORG", "SYSOP@EXAMPLE.O", "sysop@example.org"},
      {"Bartholomew Maximilian Fitzgerald-Huntington", "Fitzgerald-Huntington, Bartholo", "FITZGERALD-HUNT",
       "fitzgerald-huntington_bartholom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    EXPECT_EQ(tx::query::Version7NameKey(c.Typed), c.Version7);
    EXPECT_EQ(tx::query::FrontdoorNameKey(c.Typed), c.Frontdoor);
    EXPECT_EQ(tx::query::MaindoorNameKey(c.Typed), c.Maindoor);
  }
  EXPECT_EQ(tx::query::Version7AddressNameKey("bbs@FIDO.example.org"), "Bbs@Fido.Example.Org");
  EXPECT_EQ(tx::query::Version7AddressNameKey("John Smith"), "");
  EXPECT_EQ(tx::query::Version7AddressNameKey("john@example org"), "");
  // 34 characters survive here, where the version 7 key stops at 31.
  EXPECT_EQ(tx::query::GoldEdNameKey("Bartholomew Maximilian Fitzgerald-Huntington"),
            "Fitzgerald-Huntington, Bartholomew");
}

TEST(QueryListText, SplitsALineIntoItsFields) {
  tx::query::ListFields f =
      tx::query::SplitListLine("Hub,100,Hub_BBS,Amsterdam,Anna_de_Vries,31-20-100,9600,CM,XA,,U,ENC");
  EXPECT_EQ(f.Keyword, "Hub");
  ASSERT_TRUE(f.HasNumber);
  EXPECT_EQ(f.Number, 100);
  EXPECT_EQ(f.System, "Hub BBS");
  EXPECT_EQ(f.Location, "Amsterdam");
  EXPECT_EQ(f.Sysop, "Anna de Vries");
  EXPECT_EQ(f.Phone, "31-20-100");
  EXPECT_EQ(f.BaudText, "9600");
  EXPECT_EQ(f.Flags, (std::vector<std::string>{"CM", "XA", "U", "ENC"}));
  // 70000 is past 65535, the largest address part, so the field counts as no number.
  EXPECT_FALSE(tx::query::SplitListLine(",70000,x").HasNumber);
  // A rebuilt point line whose keyword lost its first letter to a comma.
  for (const char* line : {",old,2,Point_B,Delft,Bert_Point,-Unpublished-,9600", "Hold,2,Point_B,Delft,Bert_Point,-,9600",
                           ",2,Point_B,Delft,Bert_Point,-Unpublished-,9600"}) {
    // SplitPointLine finds the number behind the stray field: in ",old,2," the second field is no
    // number, so the fields shift by one.
    tx::query::ListFields p = tx::query::SplitPointLine(line);
    EXPECT_TRUE(p.HasNumber) << line;
    EXPECT_EQ(p.Number, 2) << line;
    EXPECT_EQ(p.System, "Point B") << line;
  }
  EXPECT_FALSE(tx::query::SplitListLine("just text").HasNumber);
}

TEST(QueryListText, ALineFitsTheAddressItsKeywordSets) {
  struct Case {
    const char* Line;
    Address Where;
    // Makes the number field a point number even when Where has point 0; without it ",0," would be
    // held against node 1.
    bool PointLine;
    bool Fits;
  };
  // The keyword picks the part that is compared. Zone, Region and Host set the net, so "Zone,2"
  // fits 2:2/0; a plain line sets the node, or the point when Where has one. A full address in the
  // line, as in 2:201/330 or after BOSS:, is compared instead.
  const Case cases[] = {
      {"Zone,2,Europe,x,y,-,300", {2, 2, 0, 0}, false, true},
      {"Zone,3,Europe,x,y,-,300", {2, 2, 0, 0}, false, false},
      {"Region,24,R,x,y,-,300", {2, 24, 0, 0}, false, true},
      {"Host,280,H,x,y,-,300", {2, 280, 0, 0}, false, true},
      {"Host,330,2:201/330,x,y,-,300", {2, 201, 330, 0}, false, true},  // a point list's boss
      {",1,N,x,y,-,300", {2, 280, 1, 0}, false, true},
      {",1,N,x,y,-,300", {2, 280, 2, 0}, false, false},
      {"Hold,5,N,x,y,-,300", {2, 280, 5, 0}, false, true},
      {",7,P,x,y,-,300", {2, 280, 1, 7}, false, true},
      {",0,_,_,John_Smith,-Unpublished-,9600", {2, 280, 1, 0}, true, true},  // a user list's point 0
      {"Point,3,P,x,y,-,300", {2, 280, 1, 3}, false, true},
      {"Boss,2:280/1", {2, 280, 1, 0}, false, false},  // the start of its points, not its line
      {"Host,1,Points,x,y,-,300,BOSS:2:201/330", {2, 201, 330, 0}, false, true},
      {"Host,1,Points,x,y,-,300,BOSS:2:201/331", {2, 201, 330, 0}, false, false},
      {";A comment", {2, 280, 1, 0}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    std::string why;
    EXPECT_EQ(tx::query::LineFitsAddress(tx::query::SplitListLine(c.Line), c.Where, c.PointLine, why), c.Fits) << why;
    if (!c.Fits) {
      EXPECT_FALSE(why.empty());
    }
  }
}

TEST(QueryListText, TheCursorReadsLinesAcrossItsChunksAndCutsLongOnes) {
  std::string text = "first\r\n" + std::string(70000, 'x') + "\r\nthird\r\nlast without end";
  auto file = tx::query::MemorySource("list", text);
  tx::query::LineCursor cursor(*file, 0);
  std::string line;
  uint64_t start = 0;
  ASSERT_TRUE(cursor.Next(line, start));
  EXPECT_EQ(line, "first");
  ASSERT_TRUE(cursor.Next(line, start));
  EXPECT_EQ(line.size(), tx::query::kMaxLine);
  EXPECT_EQ(start, 7u);
  ASSERT_TRUE(cursor.Next(line, start));
  EXPECT_EQ(line, "third");
  // The long line is cut in what is returned, not in what is skipped: 7 bytes for the first line,
  // then 70000 and a CR LF, put the third at 70009.
  EXPECT_EQ(start, 7u + 70002);
  ASSERT_TRUE(cursor.Next(line, start));
  EXPECT_EQ(line, "last without end");
  EXPECT_FALSE(cursor.Next(line, start));
  EXPECT_EQ(tx::query::LineNumberAt(*file, 7u + 70002), 3u);
  EXPECT_TRUE(tx::query::AtLineStart(*file, 7));
  EXPECT_FALSE(tx::query::AtLineStart(*file, 8));
}

TEST(QueryFdxRule, LevelsAreCutAsTheEdgeCasesSay) {
  using V = std::vector<uint32_t>;
  struct Case {
    uint64_t Records;
    V Blocks;
  };
  // Between two blocks one record goes up as separator, and a block must follow it. 33 records
  // split as 32 and one up would leave nothing behind it, so the block gives one back: 31, one up,
  // 1. In the same way 66 goes 32, up, 31, up, 1.
  const Case cases[] = {
      {1, {1}},           {32, {32}},         {33, {31, 1}},          {34, {32, 1}},
      {65, {32, 32}},     {66, {32, 31, 1}},  {99, {32, 32, 31, 1}}, {0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(tx::query::FdxLevelCounts(c.Records), c.Blocks) << c.Records;
}

}  // namespace
}  // namespace txtest
