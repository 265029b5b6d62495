// The text export: its lines, and reading it back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "setup/actions/text_writer.h"
#include "setup/language/language.h"
#include "tests/setup/reader_fixture.h"

namespace txtest {
namespace {

// Splits at CR LF and drops the pair: "a\r\n\r\n" gives "a" and an empty line. Text after the last
// CR LF fails the test.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "line without CR LF";
    // Needed to end the loop: npos + 2 wraps round to 1, and the search would start over near the
    // beginning.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Adds the export to the reader's fixture, so one test can write a configuration and read it back.
// Each test starts from the defaults set by the ReaderTest constructor.
class TextWriterTest : public ReaderTest {
 protected:
  void SetUp() override {
    dir.WriteFile("NLSETUP.LNG", ReadHostFile(BinDir() + "/nlsetup.lng"));
    tx::LoadLanguageFile("C:\\NLSETUP.LNG");
  }
  // Exports the configuration as it is at the moment of the call, so a test can change a field and
  // ask again.
  std::vector<std::string> Lines() const { return CrLfLines(tx::TextConfiguration(setup)); }
};

// Empty directories and an empty log file are left out (the reader refuses
// their keywords without a value); the stored level 5 of a new configuration,
// every line, is the highest level LOGLEVEL can say.
TEST_F(TextWriterTest, NewConfiguration) {
  const std::string rule = "; " + std::string(40, '\xC4');
  EXPECT_THAT(Lines(), ::testing::ElementsAreArray(std::vector<std::string>{
                           rule, "; Configuration Tarnix 2.03i ", rule, "", "",
                           "",
                           "LOGTYPE   BINKLEY", "LOGLEVEL  5", "",
                           "EXESWAP   XMS EMS", "",
                           "COUNTRY   1", "",
                           "DIAL      / /", "END", "",
                           "COST      0 0", "END", "",
                           "MSGFEE    0 0", "END", ""}));
}

// Covers the form of single lines: names for stored numbers, column widths, and what is left out
// when a value is empty. Only the lines listed are looked for, not their order.
TEST_F(TextWriterTest, SettingsAndBlocks) {
  tx::Configuration& c = setup.Blocks;
  c.LstPath = "C:\\FIDO\\NODELIST\\";
  c.LogFile = "C:\\FIDO\\TARNIX.LOG";
  c.LogType = 2;
  c.LogLevel = 4;
  c.ExeSwap = 8 | 2;
  c.Country = 31;
  c.DialDomestic = "0";
  c.DialInternational = "00";
  c.CostDomestic = 10;
  c.CostInternational = 40;
  c.FeeDomestic = 1;
  c.FeeInternational = 2;
  // Patterns are padded to 17 characters and followed by a blank. The second entry fills the
  // column exactly; the third has no replacement and must end without trailing blanks.
  setup.Dials = {{"3120", "020"}, {"12345678901234567", "9"}, {"0800", ""}};
  // The values are pattern, cost, fee, comment and code, in that order.
  setup.Costs = {{"0031", "5", "15", "Netherlands", "1"}, {"0032", "", "7", "Belgium", ""}, {"0033", "9", "", "", ""}};
  std::vector<std::string> lines = Lines();
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("LSTPATH   C:\\FIDO\\NODELIST\\"));
  EXPECT_TRUE(has("LOGFILE   C:\\FIDO\\TARNIX.LOG"));
  EXPECT_TRUE(has("LOGTYPE   DBRIDGE"));
  EXPECT_TRUE(has("LOGLEVEL  5"));
  EXPECT_TRUE(has("EXESWAP   XMS HIDE"));
  EXPECT_TRUE(has("COUNTRY   31"));
  EXPECT_TRUE(has("DIAL      0 00"));
  EXPECT_TRUE(has("  3120              020"));
  EXPECT_TRUE(has("  12345678901234567 9"));
  EXPECT_TRUE(has("  0800"));
  EXPECT_TRUE(has("COST      10 40"));
  // The code goes into the comment behind a % sign, in front of the comment text.
  EXPECT_TRUE(has("  0031              5     15    ;%1 Netherlands"));
  // An empty cost is written as 0 when a fee follows; without it the 7 would move into the cost
  // column. In the next entry nothing follows the cost, so the line stops there.
  EXPECT_TRUE(has("  0032              0     7     ;Belgium"));
  EXPECT_TRUE(has("  0033              9"));
  EXPECT_TRUE(has("MSGFEE    1 2"));
}

// A number without a name does not stop the export; the line is still written, with a placeholder
// as its value.
TEST_F(TextWriterTest, UnknownLogTypeIsUndefined) {
  setup.Blocks.LogType = 7;
  std::vector<std::string> lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "LOGTYPE   <undefined>"), lines.end());
}

// Writes a configuration, reads the file into a second one and compares the two. An error count of
// 0 shows that the reader accepts every line the writer made.
TEST_F(TextWriterTest, ExportReadsBack) {
  tx::Configuration& c = setup.Blocks;
  c.LstPath = "C:\\FIDO\\NODELIST\\";
  c.Inbound = "C:\\FIDO\\IN\\";
  c.Inbound2 = "C:\\FIDO\\IN2\\";
  c.BbsPath = "C:\\FILES\\";
  c.OldPath = "C:\\FIDO\\OLD\\";
  c.SemPath = "C:\\FIDO\\SEM\\";
  c.TmpPath = "C:\\TMP\\";
  c.V7Path = "C:\\FIDO\\V7\\";
  c.TerPath = "C:\\FIDO\\TM\\";
  c.PopPath = "C:\\FIDO\\POP\\";
  c.LogFile = "C:\\FIDO\\TARNIX.LOG";
  c.LogType = 1;
  c.LogLevel = 2;
  c.ExeSwap = 4;
  c.Country = 31;
  c.DialDomestic = "0";
  // An empty prefix has to come back empty, not as whatever the DIAL line shows in its place.
  c.DialInternational = "";
  c.CostDomestic = 10;
  c.CostInternational = 40;
  c.FeeDomestic = 3;
  c.FeeInternational = 6;
  setup.Dials = {{"3120", "020"}, {"3130", ""}};
  setup.Costs = {{"0031", "5", "15", "Netherlands", "1"}, {"0032", "", "7", "Belgium", ""}};
  ASSERT_EQ(tx::WriteTextConfiguration("C:\\TARNIX.TXT", setup), 0);

  tx::SetupConfiguration back;
  // The second configuration starts from the defaults, so a setting the export lost shows up
  // wherever its value here differs from the default.
  tx::SetNewConfigurationDefaults(back);
  EXPECT_EQ(tx::ReadTextConfiguration("C:\\TARNIX.TXT", back, prompts, options), 0) << out.Text();
  const tx::Configuration& b = back.Blocks;
  // Pointers to members let one loop compare the ten paths and the log file.
  for (auto field : {&tx::Configuration::LstPath, &tx::Configuration::Inbound, &tx::Configuration::Inbound2,
                     &tx::Configuration::BbsPath, &tx::Configuration::OldPath, &tx::Configuration::SemPath,
                     &tx::Configuration::TmpPath, &tx::Configuration::V7Path, &tx::Configuration::TerPath,
                     &tx::Configuration::PopPath, &tx::Configuration::LogFile})
    EXPECT_EQ(b.*field, c.*field);
  EXPECT_EQ(b.LogType, 1);
  EXPECT_EQ(b.LogLevel, 2);
  EXPECT_EQ(b.ExeSwap, 4);
  EXPECT_EQ(b.Country, 31);
  EXPECT_EQ(b.DialDomestic, "0");
  EXPECT_EQ(b.DialInternational, "");
  EXPECT_EQ(b.CostDomestic, 10);
  EXPECT_EQ(b.CostInternational, 40);
  EXPECT_EQ(b.FeeDomestic, 3);
  EXPECT_EQ(b.FeeInternational, 6);
  ASSERT_EQ(back.Dials.size(), 2u);
  EXPECT_EQ(back.Dials[0].Pattern, "3120");
  EXPECT_EQ(back.Dials[0].Replacement, "020");
  EXPECT_EQ(back.Dials[1].Pattern, "3130");
  EXPECT_EQ(back.Dials[1].Replacement, "");
  ASSERT_EQ(back.Costs.size(), 2u);
  EXPECT_EQ(back.Costs[0].Cost, "5");
  EXPECT_EQ(back.Costs[0].Fee, "15");
  EXPECT_EQ(back.Costs[0].Code, "1");
  EXPECT_EQ(back.Costs[0].Comment, "Netherlands");
  // The export wrote 0 here to keep the fee in its column, and the reader has to turn that back
  // into an empty cost.
  EXPECT_EQ(back.Costs[1].Cost, "");
  EXPECT_EQ(back.Costs[1].Fee, "7");
  EXPECT_EQ(back.Costs[1].Code, "");
  EXPECT_EQ(back.Costs[1].Comment, "Belgium");
}

// The keyword counts from 1, the stored value from 0: 2 is written as 3. The result stops at 5, so
// 4, 5 and 9 all give the same line and cannot be told apart in the export.
TEST_F(TextWriterTest, LevelsAsTheKeywordSaysThem) {
  const struct {
    uint16_t stored;
    const char* line;
  } cases[] = {{0, "LOGLEVEL  1"}, {2, "LOGLEVEL  3"}, {4, "LOGLEVEL  5"}, {5, "LOGLEVEL  5"}, {9, "LOGLEVEL  5"}};
  for (const auto& c : cases) {
    setup.Blocks.LogLevel = c.stored;
    EXPECT_THAT(Lines(), ::testing::Contains(c.line)) << c.stored;
  }
}

// Country 0 drops the three blocks together with their END lines, even though a dial entry exists.
// With a country, empty blocks are written too, as the new configuration shows.
TEST_F(TextWriterTest, WithoutAnOwnCountryTheBlocksAreLeftOut) {
  setup.Blocks.Country = 0;
  setup.Dials = {{"31-20-", "020"}};
  std::vector<std::string> lines = Lines();
  EXPECT_THAT(lines, ::testing::Contains("COUNTRY   0"));
  for (const char* keyword : {"DIAL", "COST", "MSGFEE", "END"})
    EXPECT_THAT(lines, ::testing::Not(::testing::Contains(::testing::StartsWith(keyword)))) << keyword;
}

TEST_F(TextWriterTest, CostCommentsInTheFormTheReaderTakesApart) {
  setup.Blocks.Country = 31;
  // The five entries run through the cases: plain comment, comment with a % in it, code alone,
  // both, and neither.
  setup.Costs = {{"1", "5", "", "plain", ""},    {"2", "5", "", "with % in it", ""},
                 {"3", "5", "", "", "AB"},       {"4", "5", "", "both", "X1"},
                 {"5", "5", "", "", ""}};
  std::vector<std::string> lines = Lines();
  // The empty fee is still padded, so the comment starts in the same column as on a line with a
  // fee.
  EXPECT_THAT(lines, ::testing::Contains("  1                 5           ;plain"));
  // There is no code here, but the comment has a % of its own. The leading "% " marks the code as
  // empty, so that the later % is not taken for the start of one.
  EXPECT_THAT(lines, ::testing::Contains("  2                 5           ;% with % in it"));
  EXPECT_THAT(lines, ::testing::Contains("  3                 5           ;%AB"));
  EXPECT_THAT(lines, ::testing::Contains("  4                 5           ;%X1 both"));
  // With neither code nor comment the semicolon is left out as well, and the line ends after the
  // cost.
  EXPECT_THAT(lines, ::testing::Contains("  5                 5"));
}

TEST_F(TextWriterTest, FileThatCannotBeCreated) {
  // The directory does not exist. The writer reports this through a result other than 0, and the
  // caller has to check it.
  EXPECT_NE(tx::WriteTextConfiguration("C:\\NO\\SUCH\\DIR\\TARNIX.TXT", setup), 0);
}

}  // namespace
}  // namespace txtest
