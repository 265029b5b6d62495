// The sysop name as written and as a sort key.
#include <string>

#include "tests/nodelist/parser_fixture.h"

namespace txtest {
namespace {

using tx::kListNodelist;
using tx::kTargetFd;
using tx::kTargetMd;
using tx::kTargetV7;

// Field is the text as it stands in the list line; the other two are what the parser has to make
// of it.
struct SysopCase {
  const char* Field;
  const char* Sysop;
  const char* SortName;  // with the separator ", "
};

class SysopFormsTest : public ParserTest, public ::testing::WithParamInterface<SysopCase> {};

TEST_P(SysopFormsTest, GivesBothForms) {
  const SysopCase& c = GetParam();
  Start(kTargetV7, kListNodelist, 2);
  ASSERT_TRUE(Parse(std::string(",1,Sys,Loc,") + c.Field + ",1-2-3,9600")) << c.Field;
  EXPECT_EQ(Rec().Sysop.View(), c.Sysop) << c.Field;
  EXPECT_EQ(Rec().SortName.View(), c.SortName) << c.Field;
}

// Underscores and dots become single spaces, and each word gets a capital, also after a hyphen, an
// apostrophe, a digit or a byte above 0x7F, hence 3Rd and Bj\xF6Rn. The sort name moves the last
// word to the front, but Jr and Sr stay behind with the first names. With only one name left there
// is no separator, so Smith_Jr stays Smith Jr. In John.Smith.Jr, which has no underscore or space,
// Jr is taken as the last name.
INSTANTIATE_TEST_SUITE_P(
    Names, SysopFormsTest,
    ::testing::Values(SysopCase{"John_W._Smith", "John W Smith", "Smith, John W"},
                      SysopCase{"JOHN O'NEIL-SMITH JR", "John O'Neil-Smith Jr", "O'Neil-Smith, John Jr"},
                      SysopCase{"Bjorn_Felten", "Bjorn Felten", "Felten, Bjorn"},
                      SysopCase{"Michiel_van_der_Vlist", "Michiel Van Der Vlist", "Vlist, Michiel Van Der"},
                      // A name beginning with II is a name.
                      SysopCase{"Pekka_Iironen", "Pekka Iironen", "Iironen, Pekka"},
                      // A numeral belongs to the last name.
                      SysopCase{"John_Smith_III", "John Smith Iii", "Smith Iii, John"},
                      SysopCase{"John_Smith_II", "John Smith Ii", "Smith Ii, John"},
                      SysopCase{"John_Smith_I", "John Smith I", "I, John Smith"},
                      SysopCase{"Bill_Gates_3rd", "Bill Gates 3Rd", "Gates 3Rd, Bill"},
                      SysopCase{"John_Smith_(Jack)", "John Smith (Jack)", "Smith (Jack), John"},
                      SysopCase{"John_Smith_-SysOp", "John Smith -Sysop", "Smith -Sysop, John"},
                      SysopCase{"John_Smith_-_SysOp", "John Smith - Sysop", "Sysop, John Smith -"},
                      SysopCase{"John_Smith_#2", "John Smith #2", "Smith #2, John"},
                      SysopCase{"John_Smith_[ex]", "John Smith [Ex]", "Smith [Ex], John"},
                      SysopCase{"Sammy_Davis_Sr.", "Sammy Davis Sr", "Davis, Sammy Sr"},
                      SysopCase{"Smith_Jr", "Smith Jr", "Smith Jr"},
                      SysopCase{"John.Smith.Jr", "John Smith Jr", "Jr, John Smith"},
                      SysopCase{"Madonna", "Madonna", "Madonna"},
                      SysopCase{"JR", "Jr", "Jr"},
                      SysopCase{"joaquim__homrighausen", "Joaquim Homrighausen", "Homrighausen, Joaquim"},
                      SysopCase{"Bj\xF6rn_M\xFCller", "Bj\xF6Rn M\xFCLler", "M\xFCLler, Bj\xF6Rn"},
                      SysopCase{"", "", ""}));

// A name with an at sign is not turned around for sorting: the sort name is the whole address in
// upper case, while Sysop still gets the usual capitals.
TEST_F(ParserTest, SysopThatIsAnAddressKeepsItsUpperCaseSortName) {
  Start(kTargetV7, kListNodelist, 2);
  ASSERT_TRUE(Parse(",1,Sys,Loc,sysop@example.com,1-2-3,9600"));
  EXPECT_EQ(Rec().SortName.View(), "SYSOP@EXAMPLE.COM");
  EXPECT_EQ(Rec().Sysop.View(), "Sysop@Example.Com");
}

TEST_F(ParserTest, SortNameUsesTheTargetsSeparatorAndStaysWithin63) {
  Start(kTargetFd, kListNodelist, 2, " ");
  ASSERT_TRUE(Parse(",1,Sys,Loc,John_W._Smith,1-2-3,9600"));
  EXPECT_EQ(Rec().SortName.View(), "Smith John W");
  Start(kTargetMd, kListNodelist, 2, "_");
  ASSERT_TRUE(Parse(",1,Sys,Loc,John_W._Smith,1-2-3,9600"));
  EXPECT_EQ(Rec().SortName.View(), "Smith_John W");
  // The separator is cut to a comma, a space and an e. Capitals are set after the parts are
  // joined, so that e starts a word and becomes E, and the J behind it falls inside the word and
  // becomes j.
  Start(kTargetV7, kListNodelist, 2, ", extra");  // at most three characters
  ASSERT_TRUE(Parse(",1,Sys,Loc,John_Smith,1-2-3,9600"));
  EXPECT_EQ(Rec().SortName.View(), "Smith, Ejohn");

  Start(kTargetV7, kListNodelist, 2);
  std::string first(40, 'F'), last(40, 'L');
  // 30 + 1 + 32 characters fill the limit of 63 exactly. The sort name needs 32 + 2 + 30 = 64 with
  // its two-character separator, so it loses the last letter of the first name.
  ASSERT_TRUE(Parse(",1,Sys,Loc," + first.substr(0, 30) + "_" + last.substr(0, 32) + ",1-2-3,9600"));
  EXPECT_EQ(Rec().Sysop.Length, 63u);
  EXPECT_EQ(Rec().SortName.Length, 63u);
  // The cut is at the end only: the 32 letters of the last name and the separator, 34 characters
  // in all, are whole.
  EXPECT_EQ(Rec().SortName.View().substr(0, 34), "L" + std::string(31, 'l') + ", ");
}

}  // namespace
}  // namespace txtest
