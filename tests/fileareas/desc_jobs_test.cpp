// The description jobs and the description texts of files.
#include <gtest/gtest.h>

#include "common/dates.h"
#include "fileareas/jobs/desc_jobs.h"

namespace txtest {
namespace {

TEST(DescJobs, SortedByDirectoryAndNameWithoutCase) {
  tx::DescJobs jobs;
  jobs.Add("C:\\FILES\\NODELIST.Z23", std::string("new"), tx::kDescFilesBbs, 0);
  jobs.Add("c:\\files\\nodediff.z23", std::string("diff"), tx::kDescFilesBbs, 0);
  jobs.Add("C:\\OLD\\NODELIST.Z16", std::string("old"), tx::kDescFilesBbs, 0);
  jobs.Add("C:\\FILES\\NODELIST.Z16", std::nullopt, tx::kDescFilesBbs, 0);
  ASSERT_EQ(jobs.Dirs().size(), 2u);
  EXPECT_EQ(jobs.Dirs()[0].Path, "C:\\FILES\\");
  EXPECT_EQ(jobs.Dirs()[1].Path, "C:\\OLD\\");
  const auto& entries = jobs.Dirs()[0].Entries;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Name, "NODEDIFF.Z23");
  EXPECT_EQ(entries[1].Name, "NODELIST.Z16");
  EXPECT_FALSE(entries[1].Text.has_value());  // a removal
  EXPECT_EQ(entries[2].Name, "NODELIST.Z23");
}

// Directory and name together are the key, so a second job replaces the text of the first instead
// of adding an entry. An addition followed by a removal leaves just the removal.
TEST(DescJobs, TheLaterOfTwoJobsForAFileWins) {
  tx::DescJobs jobs;
  jobs.Add("C:\\FILES\\NODELIST.Z23", std::string("added"), tx::kDescFilesBbs, 4);
  jobs.Add("C:\\FILES\\NODELIST.Z23", std::nullopt, tx::kDescFilesBbs | tx::kDescDescriptIon, 0);
  ASSERT_EQ(jobs.Dirs()[0].Entries.size(), 1u);
  EXPECT_FALSE(jobs.Dirs()[0].Entries[0].Text.has_value());
  EXPECT_EQ(jobs.Dirs()[0].Entries[0].Targets, tx::kDescFilesBbs | tx::kDescDescriptIon);
}

// Add returns null when it takes no job: for an empty target mask, an empty path or a name without
// a directory. The prefixes + and = pass as directories, and Find wants them with the backslash.
TEST(DescJobs, PseudoDirectoriesAndWhatIsNoJob) {
  tx::DescJobs jobs;
  EXPECT_NE(jobs.Add("+\\NODELIST.???", std::nullopt, tx::kDescMagic, 0), nullptr);
  EXPECT_NE(jobs.Add("=\\NODELIST", std::string("C:\\FILES\\NODELIST.Z23"), tx::kDescMagic, 0), nullptr);
  EXPECT_EQ(jobs.Add("C:\\FILES\\X.Z23", std::string("t"), 0, 0), nullptr);  // no targets
  EXPECT_EQ(jobs.Add("", std::string("t"), tx::kDescMagic, 0), nullptr);
  EXPECT_EQ(jobs.Add("NODELIST.Z23", std::string("t"), tx::kDescMagic, 0), nullptr);  // no directory
  ASSERT_NE(jobs.Find("+\\"), nullptr);
  ASSERT_NE(jobs.Find("=\\"), nullptr);
  EXPECT_EQ(jobs.Find("=\\")->Entries[0].Text, "C:\\FILES\\NODELIST.Z23");
  EXPECT_TRUE(tx::MatchesRemovalPattern("nodelist.z23", "NODELIST.???"));
  // Each question mark needs a character of its own: Z2 is one short of the three in the pattern.
  EXPECT_FALSE(tx::MatchesRemovalPattern("NODELIST.Z2", "NODELIST.???"));
}

struct TemplateCase {
  const char* templ;
  int year, month, day;
  const char* archiver;
  int currentYear;
  const char* text;
};

// With no archiver, %Arc gives the year of the list when it is not the current one: 1995 seen from
// 1996. %DAY is the day of the year in three digits, and macro names match in any case. Unknown
// macros and a lone percent sign stay as text, while leading blanks go.
TEST(DescriptionTemplate, Macros) {
  const TemplateCase cases[] = {
      {"%NET nodelist for day %DAY (%Arc)", 1996, 1, 26, "ZIP", 1996, "FidoNet nodelist for day 026 (ZIP)"},
      {"%NET nodelist for day %DAY (%Arc)", 1995, 1, 26, "", 1996, "FidoNet nodelist for day 026 (1995)"},
      {"%DDMMYY", 1996, 1, 26, "", 2014, "26-01-96"},
      {"%YYMMDD and %MMDDYY", 1996, 1, 26, "", 1996, "96-01-26 and 01-26-96"},
      {"day %day_ of %year", 1996, 1, 5, "", 2014, "day 5 of 1996"},
      {"  padded %", 1996, 1, 5, "", 1996, "padded %"},
      {"%unknown %net", 1996, 1, 5, "", 1996, "%unknown FidoNet"},
  };
  for (const TemplateCase& c : cases) {
    tx::DescFacts facts{"FidoNet", tx::DateToJulian(c.year, c.month, c.day), c.archiver, c.currentYear};
    EXPECT_EQ(tx::ExpandDescription(c.templ, facts), c.text) << c.templ;
  }
  tx::DescFacts facts{"Net", tx::DateToJulian(1996, 1, 5), "", 1996};
  // Long results are cut, not refused: 600 characters come back as 511.
  EXPECT_EQ(tx::ExpandDescription(std::string(600, 'x'), facts).size(), 511u);
}

}  // namespace
}  // namespace txtest
