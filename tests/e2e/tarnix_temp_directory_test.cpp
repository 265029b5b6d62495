// The work directory of the sorts when the configuration names none: TEMP,
// TMP, the host's TMPDIR, /tmp, and only then the root of the current drive.
// Which one a run took shows at its end, when the sort's work files ($ME$*)
// are cleared from it.
#include "tests/e2e/tarnix_fixture.h"

namespace txtest {
namespace {

class TarnixTempDirectory : public TarnixTree {};

TEST_F(TarnixTempDirectory, TheFirstUsableCandidateIsTheWorkDirectory) {
  TestBin bin = StandardBin();
  bin.Paths.erase("TMPPATH");
  Install(bin);
  dir_.MakeDirs("WORK");
  dir_.MakeDirs("TEMP");
  struct Case {
    const char* Why;
    std::vector<std::string> Env;
    // Where the work directory was made, told by the directory of an ended
    // run that it removes there: the tree's root "", WORK, TEMP; nullptr: /tmp.
    const char* Cleared;
  } cases[] = {
      {"TMPDIR", {"TMPDIR=" + dir_.HostPath("WORK")}, "WORK"},
      {"TMPDIR in DOS form", {"TMPDIR=C:\\WORK"}, "WORK"},
      {"TEMP before TMPDIR", {"TEMP=" + dir_.HostPath("TEMP"), "TMPDIR=" + dir_.HostPath("WORK")}, "TEMP"},
      {"a TMPDIR that does not exist", {"TMPDIR=" + dir_.HostPath("NONE")}, nullptr},
      {"no TMPDIR", {"TMPDIR="}, nullptr},
      {"no drive covers /tmp", {"TMPDIR=", "TARNIX_DRIVE_D="}, ""},
  };
  for (const Case& c : cases) {
    for (const char* place : {"TXW00001/RUN.LCK", "WORK/TXW00001/RUN.LCK", "TEMP/TXW00001/RUN.LCK"}) {
      dir_.MakeDirs(std::string(place).substr(0, std::string(place).rfind('/')));
      dir_.WriteFile(place, "");
    }
    RunResult r = Tarnix({}, c.Env);
    EXPECT_EQ(r.ExitCode, 0) << c.Why << "\n" << r.Output;
    const std::string cleared = c.Cleared ? c.Cleared : "/tmp";
    EXPECT_EQ(!dir_.Exists("TXW00001"), cleared == "") << c.Why;
    EXPECT_EQ(!dir_.Exists("WORK/TXW00001"), cleared == "WORK") << c.Why;
    EXPECT_EQ(!dir_.Exists("TEMP/TXW00001"), cleared == "TEMP") << c.Why;
  }
}

}  // namespace
}  // namespace txtest
