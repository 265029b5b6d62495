// Where nlsetup keeps the configuration (the directory TARNIX_HOME names,
// else its own) and where it looks for its language file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/setup/nlsetup_fixture.h"

namespace txtest {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Adds a second directory, CFG, that holds a TARNIX.CFG but no TARNIX.BIN, so the first run with
// it as home has to import the text. COUNTRY 44 is the value the tests trace into the binary.
class NlsetupHome : public NlsetupTree {
 protected:
  void SetUp() override {
    NlsetupTree::SetUp();
    dir.WriteFile("CFG/TARNIX.CFG", "LSTPATH C:\\NODELIST\nCOUNTRY 44\n");
  }
};

TEST_F(NlsetupHome, TheHomeHoldsTheImportedTextAndTheWrittenBinary) {
  // Three spellings of one directory: a DOS path, a host path with a trailing slash, and a bare
  // lower-case name. The output must show each of them as C:\CFG.
  for (const std::string& home : {std::string("C:\\CFG"), dir.HostPath("CFG") + "/", std::string("cfg")}) {
    RunResult run = Nlsetup({"-CONFIG"}, {"TARNIX_HOME=" + home});
    EXPECT_EQ(run.ExitCode, 0) << home << "\n" << run.Output;
    EXPECT_THAT(Lines(run.Output), Contains("Reading configuration file C:\\CFG\\TARNIX.CFG")) << home;
    EXPECT_TRUE(dir.Exists("CFG/TARNIX.BIN")) << home;
    EXPECT_FALSE(dir.Exists("TARNIX.BIN")) << home << ": nothing beside the program";
    // Without this the next round would load the binary instead of importing the text, and its
    // "Reading configuration file" line would be missing.
    fs::remove(dir.HostPath("CFG/TARNIX.BIN"));
  }
}

TEST_F(NlsetupHome, AnExistingBinaryInTheHomeIsLoadedNotImportedAgain) {
  ASSERT_EQ(Nlsetup({"-CONFIG"}, {"TARNIX_HOME=C:\\CFG"}).ExitCode, 0);
  // The text now disagrees with the binary, so a second import would show as 1 at byte 8910.
  dir.WriteFile("CFG/TARNIX.CFG", "COUNTRY 1\n");
  RunResult run = Nlsetup({"-CONFIG"}, {"TARNIX_HOME=C:\\CFG"});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_THAT(run.Output, Not(HasSubstr("Reading configuration file")));
  std::string bin = dir.ReadFile("CFG/TARNIX.BIN");
  // Country (DialOptions at 8870, offset 40) is still the imported 44.
  EXPECT_EQ(static_cast<uint8_t>(bin.at(8910)), 44);
}

TEST_F(NlsetupHome, WithoutHomeTheProgramDirectoryHoldsTheConfiguration) {
  dir.WriteFile("TARNIX.CFG", "COUNTRY 44\n");
  RunResult run = Nlsetup({"-CONFIG"});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_THAT(Lines(run.Output), Contains("Reading configuration file C:\\TARNIX.CFG"));
  EXPECT_TRUE(dir.Exists("TARNIX.BIN"));
  EXPECT_FALSE(dir.Exists("CFG/TARNIX.BIN"));
}

// Each case spoils the home in a different way. The run must stop at the bad home and not fall
// back to the usable TARNIX.CFG in the program's directory, which would give exit code 0 and a
// binary in C:\.
TEST_F(NlsetupHome, AHomeThatCannotBeUsedEndsWith114AndWritesNothing) {
  dir.WriteFile("TARNIX.CFG", "COUNTRY 44\n");  // beside the program, which must not stand in
  dir.WriteFile("AFILE", "");
  dir.MakeDirs("LOCKED");
  chmod(dir.HostPath("LOCKED").c_str(), 0555);
  fs::create_directory_symlink(dir.HostPath("CFG"), dir.HostPath("LINK"));
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\NONE", "does not exist"},
      {dir.HostPath("AFILE"), "is not a directory"},
      {"C:\\LINK", "is a symbolic link; name the directory it leads to"},
      {"C:\\LOCKED", "is not writable"},
      {"/", "is on no drive (a TARNIX_DRIVE_ variable maps one)"},
  };
  for (const auto& [home, line] : cases) {
    RunResult run = Nlsetup({"-CONFIG"}, {"TARNIX_HOME=" + home});
    EXPECT_EQ(run.ExitCode, 114) << home << "\n" << run.Output;
    // The whole output is compared, so a line about reading a configuration before or after the
    // two messages would fail the test too.
    EXPECT_EQ(run.Output, "TARNIX_HOME " + home + " " + line + "\nPRG error: Invalid config-file\n") << home;
  }
  EXPECT_FALSE(dir.Exists("TARNIX.BIN"));
  // CFG is where LINK leads, so a file here would mean that the link had been followed.
  EXPECT_FALSE(dir.Exists("CFG/TARNIX.BIN"));
  EXPECT_FALSE(dir.Exists("LOCKED/TARNIX.BIN"));
  EXPECT_FALSE(dir.Exists("NONE"));
  chmod(dir.HostPath("LOCKED").c_str(), 0755);
}

TEST_F(NlsetupHome, AMissingLanguageFileNamesEveryPlaceTried) {
  fs::remove(dir.HostPath("nlsetup.lng"));
  RunResult run = Nlsetup({"-CONFIG"}, {"TARNIX_HOME=C:\\CFG"});
  // A missing language file ends the program with 0, so only the messages and the absent binary
  // show that nothing was compiled.
  EXPECT_EQ(run.ExitCode, 0);
  // The program file is the build's; its data directory is where an
  // installation would keep the language file.
  fs::path data = (fs::canonical(BinDir() + "/nlsetup").parent_path() / TX_DATA_FROM_BIN).lexically_normal();
  // canonical() follows the link in the scratch directory back to the build, so the second place
  // is worked out from the real program file, while the first is the directory of the link, C:\.
  EXPECT_THAT(Lines(run.Output), Contains("Looked for nlsetup.lng in C:\\ and in " + data.string() + "/"));
  EXPECT_THAT(Lines(run.Output), Contains("Could not find the language file C:\\nlsetup.lng"));
  EXPECT_FALSE(dir.Exists("CFG/TARNIX.BIN"));
}

TEST_F(NlsetupHome, HelpAndVersionAnswerWithoutLookingAtAnything) {
  // Not even a command interpreter or a usable home is needed.
  const std::vector<std::string> broken = {"COMSPEC=/no/such/sh", "TARNIX_HOME=C:\\NONE"};
  // Either setting alone ends a -CONFIG run, the interpreter with 109 and the home with 114, so
  // exit code 0 shows that the option is answered before both checks.
  RunResult version = Nlsetup({"--version"}, broken);
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Output, "Tarnix 2.03i OS2 23 Aug\n");
  // Help wins although -CONFIG comes first, and the option is recognised in capitals.
  RunResult help = Nlsetup({"-CONFIG", "--HELP"}, broken);
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_THAT(help.Output, HasSubstr("  -CONFIG    load TARNIX.BIN"));
  EXPECT_THAT(help.Output, HasSubstr("TARNIX_HOME"));
  EXPECT_FALSE(dir.Exists("TARNIX.BIN"));
}

}  // namespace
}  // namespace txtest
