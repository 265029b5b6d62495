// The programs as an installation lays them out: bin/ for the programs, the
// data directory for the language file, and the configuration in the
// directory TARNIX_HOME names, away from both.
#include <sys/stat.h>

#include <filesystem>

#include "tests/e2e/tarnix_fixture.h"

namespace txtest {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;

class InstalledLayout : public TarnixTree {
 protected:
  InstalledLayout() {
    // Copies, not links: the data directory is found from the program file
    // itself, which a link would lead back to the build.
    dir_.MakeDirs("PREFIX/bin");
    for (const char* program : {"tarnix", "nlsetup"})
      fs::copy_file(BinDir() + "/" + program, dir_.HostPath(std::string("PREFIX/bin/") + program));
    data_ = (fs::path(dir_.HostPath("PREFIX/bin")) / TX_DATA_FROM_BIN).lexically_normal();
    fs::create_directories(data_);
    fs::copy_file(BinDir() + "/nlsetup.lng", data_ / "nlsetup.lng");
    dir_.WriteFile("HOME/TARNIX.CFG",
                   "LSTPATH C:\\FIDO\\NODELIST\nINBOUND C:\\FIDO\\INBOUND\nOLDPATH C:\\FIDO\\OLD\n"
                   "BBSPATH C:\\FIDO\\BBS\nSEMPATH C:\\FIDO\\SEM\nLOGFILE C:\\FIDO\\TARNIX.LOG\n");
  }

  RunResult Run(const std::string& program, const std::vector<std::string>& args,
                std::vector<std::string> env = {}) const {
    std::vector<std::string> argv{dir_.HostPath("PREFIX/bin/" + program)};
    argv.insert(argv.end(), args.begin(), args.end());
    env.push_back("TARNIX_HOME=" + dir_.HostPath("HOME"));
    return RunProgram(argv, Environment(env), {}, dir_.Host(), 60);
  }

  fs::path data_;
};

TEST_F(InstalledLayout, TheProgramsRunWithTheirDataInstalledAndTheConfigurationAtHome) {
  RunResult setup = Run("nlsetup", {"-CONFIG"});
  ASSERT_EQ(setup.ExitCode, 0) << setup.Output;
  EXPECT_TRUE(dir_.Exists("HOME/TARNIX.BIN"));
  EXPECT_FALSE(dir_.Exists("PREFIX/bin/TARNIX.BIN"));

  RunResult run = Run("tarnix", {}, {"TMPDIR=" + dir_.HostPath("FIDO/TMP")});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_THAT(Log(), HasSubstr("No updates, no errors, no warnings"));
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir_.HostPath("PREFIX/bin"))) files += entry.is_regular_file();
  EXPECT_EQ(files, 2) << "nothing is written beside the installed programs";
}

TEST_F(InstalledLayout, ALanguageFileBesideTheProgramComesFirst) {
  dir_.WriteFile("PREFIX/bin/NLSETUP.LNG", std::string(64, 'x'));
  RunResult setup = Run("nlsetup", {"-CONFIG"});
  EXPECT_EQ(setup.ExitCode, 0);
  EXPECT_THAT(Lines(setup.Output), Contains("Invalid language file version C:\\PREFIX\\BIN\\nlsetup.lng"));
  EXPECT_FALSE(dir_.Exists("HOME/TARNIX.BIN"));
}

TEST_F(InstalledLayout, WithoutItsLanguageFileNlsetupSaysWhereItLooked) {
  fs::remove(data_ / "nlsetup.lng");
  RunResult setup = Run("nlsetup", {"-CONFIG"});
  EXPECT_EQ(setup.ExitCode, 0);
  EXPECT_THAT(Lines(setup.Output),
              Contains("Looked for nlsetup.lng in C:\\PREFIX\\BIN\\ and in " + data_.string() + "/"));
  EXPECT_FALSE(dir_.Exists("HOME/TARNIX.BIN"));
}

TEST_F(InstalledLayout, VersionAndHelpOfTarnix) {
  // --version answers before anything is checked, a command interpreter
  // included; --help is the help screen of /?.
  RunResult version = Run("tarnix", {"--version"}, {"COMSPEC=/no/such/sh"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Output, "Tarnix 2.03i OS2 23 Aug\n");
  RunResult help = Run("tarnix", {"--HELP"});
  RunResult dosHelp = Run("tarnix", {"/?"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_THAT(help.Output, HasSubstr("/V7 compile Version7\n"));
  EXPECT_EQ(help.Output, dosHelp.Output);
  EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace txtest
