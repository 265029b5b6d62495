// The nlgen program: each command, its files and exit codes, and the same
// bytes as the library makes.
#include <gmock/gmock.h>
#include <unistd.h>

#include "tests/nlgen/nlgen_fixture.h"

namespace txtest {
namespace {

using ::testing::HasSubstr;

// Runs the built nlgen binary as a separate process for each command. File names in the arguments
// are relative to the scratch directory, so Read, Path and dir_ see the same files.
class NlgenProgram : public NlgenTest {
 protected:
  void SetUp() override {
    program_ = BinDir() + "/nlgen";
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing binary gives this
    // one message and not a row of failed commands.
    ASSERT_EQ(access(program_.c_str(), X_OK), 0) << "nlgen is not built: " << program_;
  }
  RunResult Run(std::vector<std::string> args) const {
    args.insert(args.begin(), program_);
    return RunProgram(args, {}, {}, dir_.Host(), 120);
  }
  std::string program_;
};

TEST_F(NlgenProgram, EveryCommandOnOneTree) {
  // 2024 is a leap year, so March 1 is day 31 + 29 + 1 = 61, hence the extension 061.
  RunResult r = Run({"nodelist", "-n", "800", "--seed", "4", "--date", "2024-03-01", "--zones", "2", "--out-dir", "NL"});
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_THAT(r.Output, HasSubstr("NODELIST.061: 800 entries"));
  nlgen::NodelistOptions o;
  o.Entries = 800;
  o.Seed = 4;
  o.ListDate = {2024, 3, 1};
  o.Zones = 2;
  nlgen::WriteNodelist(o, Path("LIBRARY"));
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole lists. The bytes can
  // only match if seed and options are the same on both sides.
  EXPECT_TRUE(Read("NL/NODELIST.061") == Read("LIBRARY")) << "the program writes what the library writes";

  for (const char* form : {"points24", "dkpoint", "boss"}) {
    r = Run({"pointlist", "--form", form, "-n", "300", "--nodelist", "NL/NODELIST.061", "--out-dir", "NL"});
    EXPECT_EQ(r.ExitCode, 0) << form << r.Output;
  }
  r = Run({"userlist", "-n", "200", "--nodelist", "NL/NODELIST.061", "-o", "NL/USERS.LST"});
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  for (const char* f : {"POINTS24.061", "DKPOINT.061", "POINTLST.061", "USERS.LST"})
    EXPECT_TRUE(dir_.Exists(std::string("NL/") + f)) << f;

  // Two weekly steps from day 061 give 068 and 075, each with a diff against the week before.
  r = Run({"nextweek", "NL/NODELIST.061", "--weeks", "2"});
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  for (const char* f : {"NODELIST.068", "NODEDIFF.068", "NODELIST.075", "NODEDIFF.075"})
    EXPECT_TRUE(dir_.Exists(std::string("NL/") + f)) << f;

  r = Run({"applydiff", "NL/NODELIST.068", "NL/NODEDIFF.075", "--expect", "NL/NODELIST.075"});
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_THAT(r.Output, HasSubstr("NL/NODELIST.075: identical"));
  // NODEDIFF.075 was made against list 068, so on 061 both the header check and the CRC of the
  // result fail. That ends with 1; 2 is kept for bad use.
  r = Run({"applydiff", "NL/NODELIST.061", "NL/NODEDIFF.075", "-o", "WRONG"});
  EXPECT_EQ(r.ExitCode, 1) << r.Output;
  EXPECT_THAT(r.Output, HasSubstr("FAILED (header mismatch)"));
  EXPECT_THAT(r.Output, HasSubstr("new list CRC         FAILED (CRC failure)"));

  r = Run({"diff", "NL/NODELIST.061", "NL/NODELIST.075", "-o", "NL/TWOWEEKS"});
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  r = Run({"applydiff", "NL/NODELIST.061", "NL/TWOWEEKS", "--expect", "NL/NODELIST.075"});
  EXPECT_EQ(r.ExitCode, 0) << r.Output;

  r = Run({"crc", "NL/NODELIST.061", "NL/NODELIST.068", "NL/POINTS24.061", "NL/DKPOINT.061"});
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_THAT(r.Output, HasSubstr("(date 2024-03-08, day number 068)"));
  std::string edited = Read("NL/NODELIST.068");
  // Flipping one bit keeps the length, and a CRC-16 catches every single-bit error. The first file
  // of the next command is intact, yet one mismatch is enough for exit code 1.
  edited[edited.size() / 2] ^= 1;
  dir_.WriteFile("NL/EDITED", edited);
  r = Run({"crc", "NL/NODELIST.061", "NL/EDITED"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_THAT(r.Output, HasSubstr(": MISMATCH"));
}

TEST_F(NlgenProgram, BadUseEndsWithTwoAndSaysWhy) {
  dir_.WriteFile("LIST", "no list\r\n");
  struct Case {
    std::vector<std::string> Args;
    const char* Says;
  };
  // The date 2024-02-30 has the right form but is no calendar day. With --change 2 the message is
  // about the option although LIST has no header either, so options are checked before the list's
  // contents.
  const Case cases[] = {
      {{"nodelist", "-n", "ten", "-o", "OUT"}, "--entries must be a number"},
      {{"nodelist", "-n", "10"}, "give -o FILE or --out-dir DIR"},
      {{"nodelist", "--colour", "red", "-o", "OUT"}, "unknown option --colour"},
      {{"nodelist", "--date", "2024-02-30", "-o", "OUT"}, "--date must be YYYY-MM-DD"},
      {{"pointlist", "--form", "fancy", "--nodelist", "LIST", "-o", "OUT"}, "--form must be"},
      {{"pointlist", "-n", "5", "-o", "OUT"}, "needs --nodelist"},
      {{"nextweek", "LIST"}, "no header line with a date"},
      {{"nextweek", "LIST", "--change", "2"}, "fraction between 0 and 1"},
      {{"frobnicate"}, "unknown command frobnicate"},
  };
  for (const auto& c : cases) {
    RunResult r = Run(c.Args);
    EXPECT_EQ(r.ExitCode, 2) << c.Args[0] << ": " << r.Output;
    EXPECT_THAT(r.Output, HasSubstr(c.Says)) << c.Args[0];
  }
  // Rejected commands must not leave even an empty output file behind.
  EXPECT_FALSE(dir_.Exists("OUT"));
  RunResult help = Run({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_THAT(help.Output, HasSubstr("usage: nlgen COMMAND"));
}

}  // namespace
}  // namespace txtest
