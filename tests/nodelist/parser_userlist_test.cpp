// User-list lines: a name, then an address.
#include <string>

#include "tests/nodelist/parser_fixture.h"

namespace txtest {
namespace {

using tx::kListUserlist;
using tx::kTargetMc;
using tx::kTargetV7;

// Sysop and Address are compared only for included lines. Included and Status are separate because
// a comment is left out without being an error.
struct UserLineCase {
  const char* Line;
  bool Included;
  uint8_t Status;
  const char* Sysop;  // for a target that keeps the name as read
  const char* Address;
};

class UserLineTest : public ParserTest, public ::testing::WithParamInterface<UserLineCase> {};

TEST_P(UserLineTest, GivesNameAndAddress) {
  const UserLineCase& c = GetParam();
  Start(kTargetMc, kListUserlist, 2);
  EXPECT_EQ(Parse(c.Line), c.Included) << c.Line;
  EXPECT_EQ(Status(), c.Status) << c.Line;
  if (c.Included) {
    EXPECT_EQ(Rec().Sysop.View(), c.Sysop) << c.Line;
    EXPECT_EQ(Address(), c.Address) << c.Line;
    // The kind is a point even when the address has point number 0. The line has no speed field,
    // so 9600 is the value the parser fills in.
    EXPECT_EQ(Rec().Kind, tx::kEntryPoint);
    EXPECT_EQ(Rec().Baud, 9600);
  }
}

// The address is the last word of the line, and a name with a comma is turned around unless
// nothing follows the comma. The zone is required, but the node may be missing with its slash:
// 2:201 gives node 0, while 2:201/ is an error. A first word Boss is refused in any case. A line
// holding just an address is skipped with a fine status.
INSTANTIATE_TEST_SUITE_P(
    Lines, UserLineTest,
    ::testing::Values(UserLineCase{"Smith, John 2:201/330.3", true, 0, "John Smith", "2:201/330.3"},
                      UserLineCase{"John Smith 2:201/330", true, 0, "John Smith", "2:201/330.0"},
                      UserLineCase{"Baker, Todd                         4:18/104.7", true, 0, "Todd Baker",
                                   "4:18/104.7"},
                      UserLineCase{"Krause, Vladimir\t4:19/0.1", true, 0, "Vladimir Krause", "4:19/0.1"},
                      UserLineCase{"John Smith 2:201", true, 0, "John Smith", "2:201/0.0"},
                      UserLineCase{"John Smith, 2:201/330", true, 0, "John Smith", "2:201/330.0"},
                      // No space after the comma: nothing of the first name is lost.
                      UserLineCase{"Smith,John 2:201/330", true, 0, "John Smith", "2:201/330.0"},
                      UserLineCase{"Boss 2:201/330", false, tx::kInvalidLine, "", ""},
                      UserLineCase{"bOSS 2:201/330", false, tx::kInvalidLine, "", ""},
                      UserLineCase{"John Smith", false, tx::kInvalidAddress, "", ""},
                      UserLineCase{"John Smith 2:201/*", false, tx::kInvalidAddress, "", ""},
                      UserLineCase{"John Smith 201/330", false, tx::kInvalidAddress, "", ""},
                      UserLineCase{"John Smith 2:201/330.1.2", false, tx::kInvalidAddress, "", ""},
                      UserLineCase{"John Smith 2:201/", false, tx::kInvalidAddress, "", ""},
                      UserLineCase{"John Smith 2:70000/1", false, tx::kInvalidAddress, "", ""},
                      UserLineCase{"2:201/330", false, 0, "", ""},
                      UserLineCase{"; a comment", false, 0, "", ""}));

TEST_F(ParserTest, UserEntriesCountAsPointsAndGetTheNameForms) {
  // Version7 takes the name in both forms, so the line's order has to be turned for Sysop and
  // turned back for the sort key.
  Start(kTargetV7, kListUserlist, 2);
  ASSERT_TRUE(Parse("Smith, John 2:201/330.3"));
  EXPECT_EQ(Rec().Sysop.View(), "John Smith");
  EXPECT_EQ(Rec().SortName.View(), "Smith, John");
  EXPECT_TRUE(Rec().SystemName.Empty());
  EXPECT_TRUE(Rec().Phone.Empty());
  EXPECT_EQ(counters.Kind[tx::kEntryPoint], 1u);
  EXPECT_EQ(counters.Included, 1u);
  auto bytes = DataRecord();
  ASSERT_GE(bytes.size(), 22u);
  // For nodes these two bytes hold the hub number.
  EXPECT_EQ(bytes[6] | bytes[7] << 8, 3);  // a point's record carries its point number
  // 0x1000 is the bit that marks a point among the node flags.
  EXPECT_EQ(bytes[12] | bytes[13] << 8, 0x1000);
}

// The name is cut at 63 characters, but the address behind the full 80 must still be found, or
// Parse would return false.
TEST_F(ParserTest, LongUserNameIsCut) {
  Start(kTargetMc, kListUserlist, 2);
  ASSERT_TRUE(Parse(std::string(80, 'N') + " 2:201/330"));
  EXPECT_EQ(Rec().Sysop.View(), std::string(63, 'N'));
}

}  // namespace
}  // namespace txtest
