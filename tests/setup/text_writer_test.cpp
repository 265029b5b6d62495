// The text export: its lines, and reading it back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "setup/actions/text_writer.h"
#include "setup/language/language.h"
#include "tests/setup/reader_fixture.h"

namespace txtest {
namespace {

std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "line without CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class TextWriterTest : public ReaderTest {
 protected:
  void SetUp() override {
    dir.WriteFile("NLSETUP.LNG", ReadHostFile(BinDir() + "/nlsetup.lng"));
    tx::LoadLanguageFile("C:\\NLSETUP.LNG");
  }
  std::vector<std::string> Lines() const { return CrLfLines(tx::TextConfiguration(setup)); }
};

TEST_F(TextWriterTest, NewConfiguration) {
  const std::string rule = "; " + std::string(40, '\xC4');
  EXPECT_THAT(Lines(), ::testing::ElementsAreArray(std::vector<std::string>{
                           rule, "; Configuration Tarnix 2.03i ", rule, "", "",
                           "LSTPATH   ", "INBOUND   ", "INBOUND2  ", "BBSPATH   ", "OLDPATH   ", "SEMPATH   ",
                           "TMPPATH   ", "V7PATH    ", "TERPATH   ", "POPPATH   ", "",
                           "LOGFILE   ", "LOGTYPE   BINKLEY", "LOGLEVEL  6", "",
                           "EXESWAP   XMS EMS", "",
                           "COUNTRY   1", "",
                           "DIAL      / /", "END", "",
                           "COST      0 0", "END", "",
                           "MSGFEE    0 0", "END", ""}));
}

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
  setup.Dials = {{"3120", "020"}, {"12345678901234567", "9"}, {"0800", ""}};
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
  EXPECT_TRUE(has("  0031              5     15    ;%G1 %CNetherlands"));
  EXPECT_TRUE(has("  0032              0     7     ;Belgium"));
  EXPECT_TRUE(has("  0033              9"));
  EXPECT_TRUE(has("MSGFEE    1 2"));
}

TEST_F(TextWriterTest, UnknownLogTypeIsUndefined) {
  setup.Blocks.LogType = 7;
  std::vector<std::string> lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "LOGTYPE   <undefined>"), lines.end());
}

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
  c.DialInternational = "";
  c.CostDomestic = 10;
  c.CostInternational = 40;
  c.FeeDomestic = 3;
  c.FeeInternational = 6;
  setup.Dials = {{"3120", "020"}, {"3130", ""}};
  setup.Costs = {{"0031", "5", "15", "Netherlands", "1"}, {"0032", "", "7", "Belgium", ""}};
  ASSERT_EQ(tx::WriteTextConfiguration("C:\\TARNIX.TXT", setup), 0);

  tx::SetupConfiguration back;
  tx::SetNewConfigurationDefaults(back);
  EXPECT_EQ(tx::ReadTextConfiguration("C:\\TARNIX.TXT", back, prompts, options), 0) << out.Text();
  const tx::Configuration& b = back.Blocks;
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
  EXPECT_EQ(back.Costs[0].Code, "G1");  // the code comes back with the letter of its marker
  EXPECT_EQ(back.Costs[0].Comment, "%CNetherlands");
  EXPECT_EQ(back.Costs[1].Cost, "");
  EXPECT_EQ(back.Costs[1].Fee, "7");
  EXPECT_EQ(back.Costs[1].Code, "");
  EXPECT_EQ(back.Costs[1].Comment, "Belgium");
}

TEST_F(TextWriterTest, FileThatCannotBeCreated) {
  EXPECT_NE(tx::WriteTextConfiguration("C:\\NO\\SUCH\\DIR\\TARNIX.TXT", setup), 0);
}

}  // namespace
}  // namespace txtest
