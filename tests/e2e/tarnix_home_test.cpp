// Where tarnix finds TARNIX.BIN: the directory TARNIX_HOME names, else its
// own; and a TARNIX_HOME that cannot be used ends the run before anything is
// read or written anywhere.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "tests/e2e/tarnix_fixture.h"

namespace txtest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class TarnixHome : public TarnixTree {
 protected:
  // CFG starts out empty, and each test decides whether a TARNIX.BIN goes into it. It lies inside
  // the tree, so it can be named as C:\CFG as well as by its host path.
  TarnixHome() { dir_.MakeDirs("CFG"); }

  // A configuration whose log file tells which one was loaded.
  TestBin BinLoggingTo(const std::string& logName) const {
    TestBin bin = StandardBin();
    bin.Paths["LOGFILE"] = "C:\\FIDO\\" + logName;
    return bin;
  }

  std::vector<std::string> Entries(const std::string& relative) const {
    std::vector<std::string> names;
    // The iteration order is unspecified, so the names are sorted to make two listings comparable.
    for (const fs::directory_entry& e : fs::directory_iterator(dir_.HostPath(relative)))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(TarnixHome, TheConfigurationComesFromTheHomeInAnyFormOfItsPath) {
  // The two configurations differ only in their log file, so the log that appears tells which one
  // was loaded.
  WriteBin(dir_.HostPath("CFG"), BinLoggingTo("HOME.LOG"));
  Install(BinLoggingTo("PROGRAM.LOG"));
  // Host path and DOS path, with and without a closing separator, in lower case, and a bare CFG
  // without root or drive all have to lead to the same directory.
  for (const std::string& home : {dir_.HostPath("CFG"), dir_.HostPath("CFG") + "/", std::string("C:\\CFG"),
                                  std::string("c:\\cfg\\"), std::string("CFG")}) {
    RunResult r = Tarnix({}, {"TARNIX_HOME=" + home});
    EXPECT_EQ(r.ExitCode, 0) << home << "\n" << r.Output;
    EXPECT_TRUE(dir_.Exists("FIDO/HOME.LOG")) << home;
    EXPECT_FALSE(dir_.Exists("FIDO/PROGRAM.LOG")) << home;
    // Removed so that the log found in the next round can only come from the next run.
    fs::remove(dir_.HostPath("FIDO/HOME.LOG"));
  }
}

TEST_F(TarnixHome, WithoutHomeTheProgramDirectoryHoldsTheConfiguration) {
  WriteBin(dir_.HostPath("CFG"), BinLoggingTo("HOME.LOG"));
  Install(BinLoggingTo("PROGRAM.LOG"));
  RunResult r = Tarnix({});  // the fixture's environment has no TARNIX_HOME
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_TRUE(dir_.Exists("FIDO/PROGRAM.LOG"));
  EXPECT_FALSE(dir_.Exists("FIDO/HOME.LOG"));
}

TEST_F(TarnixHome, AHomeWithoutConfigurationIsAMissingConfiguration) {
  Install(StandardBin());  // beside the program, which must not stand in
  RunResult r = Tarnix({}, {"TARNIX_HOME=" + dir_.HostPath("CFG")});
  EXPECT_EQ(r.ExitCode, 114);
  EXPECT_THAT(r.Output, HasSubstr("Could not open config file C:\\CFG\\TARNIX.BIN\n"));
  // Log gives an empty text for a missing file too, so this holds when no log was created at all.
  EXPECT_EQ(Log(), "");
}

TEST_F(TarnixHome, AHomeThatCannotBeUsedEndsWith114AndTouchesNothing) {
  dir_.WriteFile("AFILE", "");
  dir_.MakeDirs("LOCKED");
  chmod(dir_.HostPath("LOCKED").c_str(), 0555);
  // The link leads to a directory with a valid configuration, so being a link is the only ground
  // for refusing it.
  fs::create_directory_symlink(dir_.HostPath("CFG"), dir_.HostPath("LINK"));
  WriteBin(dir_.HostPath("CFG"), StandardBin());
  WriteBin(dir_.HostPath("LOCKED"), StandardBin());
  Install(StandardBin());
  // Line is the part of the message after the home, and Env holds variables that only this case
  // needs.
  struct Case {
    std::string Home;
    std::string Line;
    std::vector<std::string> Env;
  } cases[] = {
      {dir_.HostPath("NONE"), "does not exist", {}},
      {"C:\\NONE\\DEEPER", "does not exist", {}},
      {"C:\\AFILE", "is not a directory", {}},
      {dir_.HostPath("LINK"), "is a symbolic link; name the directory it leads to", {}},
      {"C:\\LINK\\", "is a symbolic link; name the directory it leads to", {}},
      {"C:\\LOCKED", "is not writable", {}},
      {"Q:\\CFG", "is on a drive that does not exist", {}},
      // Only the tree is a drive now: /tmp is on none.
      {"/tmp", "is on no drive (a TARNIX_DRIVE_ variable maps one)", {"TARNIX_DRIVE_D="}},
  };
  // Taken after Install, so TARNIX.BIN and the program link belong to the expected listing.
  const std::vector<std::string> before = Entries("TX");
  for (const Case& c : cases) {
    std::vector<std::string> env = c.Env;
    env.push_back("TARNIX_HOME=" + c.Home);
    RunResult r = Tarnix({}, env);
    EXPECT_EQ(r.ExitCode, 114) << c.Home << "\n" << r.Output;
    // The home is repeated just as it was given, for example "TARNIX_HOME C:\AFILE is not a
    // directory".
    EXPECT_THAT(r.Output, HasSubstr("TARNIX_HOME " + c.Home + " " + c.Line + "\n")) << c.Home;
    EXPECT_THAT(r.Output, HasSubstr("PRG error: Invalid config-file")) << c.Home;
    EXPECT_EQ(Log(), "") << c.Home << ": no configuration was loaded from anywhere";
    EXPECT_FALSE(dir_.Exists("FIDO/SEM/TXALIVE.NOW")) << c.Home;
    EXPECT_EQ(Entries("TX"), before) << c.Home;
  }
  // A home that does not exist must not be created by the attempt to use it.
  EXPECT_FALSE(dir_.Exists("NONE"));
  EXPECT_EQ(Entries("LOCKED"), std::vector<std::string>{"TARNIX.BIN"});
  chmod(dir_.HostPath("LOCKED").c_str(), 0755);
}

TEST_F(TarnixHome, TheHelpScreenNeedsNoHome) {
  // The same missing directory ends a normal run with 114; with /? the run ends with 0 and does
  // not mention the home.
  RunResult r = Tarnix({"/?"}, {"TARNIX_HOME=" + dir_.HostPath("NONE")});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_THAT(r.Output, HasSubstr("/M Monochrome display\n"));
  EXPECT_THAT(r.Output, Not(HasSubstr("TARNIX_HOME")));
}

}  // namespace
}  // namespace txtest
