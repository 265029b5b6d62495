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
    const char* Cleared;  // where the work files went: the tree's root "", WORK, TEMP; nullptr: /tmp
  } cases[] = {
      {"TMPDIR", {"TMPDIR=" + dir_.HostPath("WORK")}, "WORK"},
      {"TMPDIR in DOS form", {"TMPDIR=C:\\WORK"}, "WORK"},
      {"TEMP before TMPDIR", {"TEMP=" + dir_.HostPath("TEMP"), "TMPDIR=" + dir_.HostPath("WORK")}, "TEMP"},
      {"a TMPDIR that does not exist", {"TMPDIR=" + dir_.HostPath("NONE")}, nullptr},
      {"no TMPDIR", {"TMPDIR="}, nullptr},
      {"no drive covers /tmp", {"TMPDIR=", "TARNIX_DRIVE_D="}, ""},
  };
  for (const Case& c : cases) {
    for (const char* place : {"$ME$.OLD", "WORK/$ME$.OLD", "TEMP/$ME$.OLD"}) dir_.WriteFile(place, "");
    RunResult r = Tarnix({}, c.Env);
    EXPECT_EQ(r.ExitCode, 0) << c.Why << "\n" << r.Output;
    const std::string cleared = c.Cleared ? c.Cleared : "/tmp";
    EXPECT_EQ(!dir_.Exists("$ME$.OLD"), cleared == "") << c.Why;
    EXPECT_EQ(!dir_.Exists("WORK/$ME$.OLD"), cleared == "WORK") << c.Why;
    EXPECT_EQ(!dir_.Exists("TEMP/$ME$.OLD"), cleared == "TEMP") << c.Why;
  }
}

}  // namespace
}  // namespace txtest
