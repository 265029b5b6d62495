// The weekly update as a sysop runs it: the real nodelist of day 122 in the
// list directory, the nodediffs of the two weeks after it in the inbound as
// real archives (a ZIP stored in lower case, an ARJ named with the ZIP
// letter), and one run that brings the list forward, files the generations
// and rebuilds the index.
#include <unistd.h>

#include "tests/e2e/update_fixture.h"

namespace txtest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class UpdateWeeks : public UpdateTree {
 protected:
  UpdateWeeks() {
    Configure(kWeeklyDefinition);
    dir_.WriteFile("FIDO/NODELIST/NODELIST.122", Gen("NODELIST.122"));
    // Last week's archive and an older one in the board directory.
    dir_.WriteFile("FIDO/BBS/NODELIST.Z22", ReadTestData("real/NODELIST.Z22"));
    dir_.WriteFile("GEN/NODELIST.115", Gen("NODELIST.122"));
    Zip("FIDO/BBS/NODELIST.Z15", {"NODELIST.115"});
    Zip("FIDO/INBOUND/nodediff.z29", {"NODEDIFF.129"});
    Arj("FIDO/INBOUND/NODEDIFF.Z36", {"NODEDIFF.136"});
  }
};

TEST_F(UpdateWeeks, BringsTheRealListForwardTwoWeeksAndFilesTheGenerations) {
  RunResult run = Update({"/U"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Unpacking NODEDIFF.Z29"));
  EXPECT_THAT(log, HasSubstr("Applying NODEDIFF.129"));
  EXPECT_THAT(log, HasSubstr("Unpacking NODEDIFF.Z36"));
  EXPECT_THAT(log, HasSubstr("Applying NODEDIFF.136"));
  EXPECT_THAT(log, HasSubstr("Archiving NODELIST.Z36"));
  EXPECT_THAT(log, HasSubstr("1 nodelist files updated, no errors, no warnings"));

  // The newest week byte for byte, and nothing else in the list directory.
  EXPECT_THAT(DirNames("FIDO/NODELIST"), ElementsAre("NODELIST.136"));
  EXPECT_EQ(dir_.ReadFile("FIDO/NODELIST/NODELIST.136"), Gen("NODELIST.136"));
  // Two generations of lists kept as archives, the older one moved away;
  // one generation of nodediffs kept, the ARJ as it came.
  EXPECT_THAT(DirNames("FIDO/BBS"), ElementsAre("NODEDIFF.Z36", "NODELIST.Z22", "NODELIST.Z36"));
  EXPECT_THAT(DirNames("FIDO/OLD"), ElementsAre("NODEDIFF.Z29", "NODELIST.Z15"));
  EXPECT_THAT(DirNames("FIDO/INBOUND"), ElementsAre());
  EXPECT_EQ(dir_.ReadFile("FIDO/BBS/NODEDIFF.Z36").substr(0, 2), "\x60\xEA");
  // The new archive is a ZIP that holds the new list.
  dir_.MakeDirs("CHECK");
  Host({"/usr/bin/unzip", "-q", dir_.HostPath("FIDO/BBS/NODELIST.Z36")}, "CHECK");
  EXPECT_THAT(DirNames("CHECK"), ElementsAre("NODELIST.136"));
  EXPECT_EQ(dir_.ReadFile("CHECK/NODELIST.136"), Gen("NODELIST.136"));
  // No work directory and no temporaries left behind.
  EXPECT_FALSE(dir_.Exists("FIDO/NODELIST/$TX$"));
  EXPECT_THAT(dir_.ReadFile("TX/TARNIX.DAT"), HasSubstr("NODELIST.136 "));
}

TEST_F(UpdateWeeks, TheCompilePhaseRebuildsTheIndexFromTheNewList) {
  RunResult run = Update({});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_THAT(Log(), HasSubstr("V7 including NODELIST.136"));
  EXPECT_THAT(dir_.ReadFile("FIDO/NODELIST/INCLUDED.V7"), HasSubstr("NODELIST.136"));
  EXPECT_TRUE(dir_.Exists("FIDO/NODELIST/NODEX.NDX"));
  EXPECT_TRUE(dir_.Exists("FIDO/NODELIST/NODEX.DAT"));
}

TEST_F(UpdateWeeks, ASecondRunDoesNothing) {
  ASSERT_EQ(Update({"/U"}).ExitCode, 0);
  const std::vector<std::string> lists = DirNames("FIDO/NODELIST"), board = DirNames("FIDO/BBS");
  const std::string list = dir_.ReadFile("FIDO/NODELIST/NODELIST.136");
  const std::string archive = dir_.ReadFile("FIDO/BBS/NODELIST.Z36");
  dir_.WriteFile("FIDO/TARNIX.LOG", "");
  RunResult again = Update({"/U"});
  ASSERT_EQ(again.ExitCode, 0) << again.Output;
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("No updates, no errors, no warnings"));
  for (const char* step : {"Unpacking", "Applying", "Archiving", "Moving", "Deleting", "Checking"})
    EXPECT_THAT(log, Not(HasSubstr(step))) << step;
  EXPECT_EQ(DirNames("FIDO/NODELIST"), lists);
  EXPECT_EQ(DirNames("FIDO/BBS"), board);
  EXPECT_EQ(dir_.ReadFile("FIDO/NODELIST/NODELIST.136"), list);
  EXPECT_EQ(dir_.ReadFile("FIDO/BBS/NODELIST.Z36"), archive);
}

TEST_F(UpdateWeeks, AMissingWeekIsExplained) {
  ASSERT_EQ(::unlink(dir_.HostPath("FIDO/INBOUND/nodediff.z29").c_str()), 0);
  RunResult run = Update({"/U"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Can't update NODELIST.122"));
  EXPECT_THAT(log, HasSubstr("- because NODEDIFF.Z29 is missing"));
  EXPECT_EQ(dir_.ReadFile("FIDO/NODELIST/NODELIST.122"), Gen("NODELIST.122"));
  EXPECT_THAT(log, HasSubstr("No updates, no errors, 1 warning"));
}

}  // namespace
}  // namespace txtest
