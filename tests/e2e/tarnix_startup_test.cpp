// tarnix from start to summary on scratch trees: the command line, the
// configuration checks, the instance lock, the log styles and the exit codes.
#include <sys/file.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <csignal>
#include <ctime>
#include <regex>

#include "tests/e2e/tarnix_fixture.h"

namespace txtest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class TarnixRun : public TarnixTree {};

// The complete output of the help screen in order, blank lines included; it is compared as one
// text.
const char* const kHelpLines[] = {
    "/M Monochrome display",
    "",
    "/D Compile only (don't update)",
    "/U Update files (don't compile)",
    "",
    "/F Force compilation of all indexes",
    "/Y Refresh Magics, RA, 4Dos and/or FBBS descriptions",
    "",
    "Force compilation of:",
    "/FD compile Frontdoor     /GE compile GoldEd",
    "/MC compile McMail        /MD compile Maindoor",
    "/RA compile Remote Access /TM compile Termail",
    "/V7 compile Version7",
};

TEST_F(TarnixRun, AnEmptyNodelistTableWritesBeginSummaryActiveAndEnd) {
  Install(StandardBin());
  RunResult r = Tarnix({});
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  std::vector<std::string> log = Lines(Log());
  ASSERT_EQ(log.size(), 5u) << Log();
  EXPECT_EQ(log[0], "");
  // The part the log lines share: day, month, time and program name. The patterns below put the
  // mark of the line in front, and regex_match demands that the whole line fits.
  const std::string stamp = R"(\d\d-(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d\d:\d\d:\d\d TARNIX )";
  EXPECT_TRUE(std::regex_match(log[1], std::regex("\\+ " + stamp + "Begin, Tarnix 2\\.03i OS2 23 Aug"))) << log[1];
  EXPECT_TRUE(std::regex_match(log[2], std::regex(": " + stamp + "No updates, no errors, no warnings"))) << log[2];
  // Two digits are required, so a run of 3 seconds has to be logged as 03.
  EXPECT_TRUE(std::regex_match(log[3], std::regex("  " + stamp + "Active for \\d\\d seconds?"))) << log[3];
  EXPECT_TRUE(std::regex_match(log[4], std::regex("\\+ " + stamp + "End, Tarnix 2\\.03i OS2 23 Aug"))) << log[4];
  // Without a terminal the screen text arrives as plain lines.
  EXPECT_THAT(r.Output, HasSubstr("No updates, no errors, no warnings\nActive for "));
  EXPECT_FALSE(dir_.Exists("FIDO/SEM/TXALIVE.NOW")) << "the instance lock is removed at the end";
}

TEST_F(TarnixRun, SwitchesAreCaseInsensitiveWithSlashOrDash) {
  Install(StandardBin());
  // The list mixes both lead characters and both cases. -Xe is accepted here, while /X alone
  // brings up the help screen in the next test.
  for (const char* arg : {"/d", "-U", "/f", "-y", "/v7", "-Xe"}) {
    RunResult r = Tarnix({arg});
    EXPECT_EQ(r.ExitCode, 0) << arg << "\n" << r.Output;
    EXPECT_THAT(r.Output, HasSubstr("No updates, no errors, no warnings")) << arg;
    // The help screen ends with 0 too, so the exit code alone would not show that a switch was
    // refused.
    EXPECT_THAT(r.Output, Not(HasSubstr("/M Monochrome display"))) << arg;
  }
}

TEST_F(TarnixRun, TheHelpScreenListsTheSwitchesWithoutSummary) {
  Install(StandardBin());
  // A switch without its lead character, an unknown one and a bad one after a good one all lead to
  // the help. The first element is spelled out because the element type of the braced list is
  // deduced from it.
  for (std::vector<std::string> args : {std::vector<std::string>{"/?"}, {"FD"}, {"/Q"}, {"?"}, {"/D", "/X"}}) {
    RunResult r = Tarnix(args);
    EXPECT_EQ(r.ExitCode, 0) << args[0];
    std::string expected;
    for (const char* line : kHelpLines) expected += std::string(line) + "\n";
    // Comparing the whole output also proves that no summary follows.
    EXPECT_EQ(r.Output, expected) << args[0];
  }
  EXPECT_EQ(Log(), "") << "the help screen comes before the log is opened";
}

TEST_F(TarnixRun, CompileOnlyAndUpdateOnlyConflictBeforeTheConfigurationIsRead) {
  // With no configuration installed, a check made after reading it would show the open error
  // instead of the conflict.
  RunResult r = Tarnix({"/D", "-u"});  // no TARNIX.BIN at all
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_THAT(r.Output, HasSubstr("Conflict in parameters /D and /U\n"));
  EXPECT_THAT(r.Output, Not(HasSubstr("Could not open config file")));
}

TEST_F(TarnixRun, TheCommandInterpreterIsAHostProgram) {
  // Without COMSPEC (cron) the host's /bin/sh; a COMSPEC that names a host
  // program is used whether or not a drive covers it.
  struct Case {
    std::vector<std::string> Env;
    const char* Why;
  } cases[] = {
      {{"COMSPEC="}, "not set"},
      {{"COMSPEC=/bin/sh", "TARNIX_DRIVE_D="}, "no drive covers /bin/sh"},
      {{"COMSPEC=D:\\BIN\\SH"}, "a DOS path"},
  };
  // One tree serves the three cases, as they differ in their environment alone.
  Install(StandardBin());
  for (const Case& c : cases) {
    RunResult r = Tarnix({}, c.Env);
    EXPECT_EQ(r.ExitCode, 0) << c.Why << "\n" << r.Output;
  }
}

TEST_F(TarnixRun, AComspecThatNamesNothingRunnableEndsWith109) {
  Install(StandardBin());
  // A path that does not exist, a file without execute permission and a directory: existing is not
  // enough to be accepted.
  for (const char* comspec : {"/no/such/sh", "/etc/passwd", "/bin"}) {
    RunResult r = Tarnix({}, {std::string("COMSPEC=") + comspec});
    EXPECT_EQ(r.ExitCode, 109) << comspec;
    // The output is compared in full, so the run must stop before it prints anything else.
    EXPECT_EQ(r.Output, std::string("COMSPEC ") + comspec +
                            " is not a program that can be run\nPRG error: Missing command interpretor\n");
    EXPECT_EQ(Log(), "");
  }
}

TEST_F(TarnixRun, AMissingConfigurationEndsWith114) {
  RunResult r = Tarnix({});
  EXPECT_EQ(r.ExitCode, 114);
  EXPECT_THAT(r.Output, HasSubstr("Could not open config file C:\\TX\\TARNIX.BIN\n"));
  EXPECT_THAT(r.Output, HasSubstr("Invalid config-file\nPRG error: Invalid config-file\n"));
}

TEST_F(TarnixRun, AConfigurationOfAnotherVersionOrPlatformEndsWith0) {
  TestBin bin = StandardBin();
  // Version and platform are both wrong at first, and the version error is the one expected.
  bin.Version = 2;
  bin.Platform = 0;  // not looked at when the version is wrong
  Install(bin);
  RunResult r = Tarnix({});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_THAT(r.Output, HasSubstr("Configuration version error!\n"));
  // The error is counted in the summary although the exit code stays 0.
  EXPECT_THAT(r.Output, HasSubstr("No updates, 1 error, no warnings"));

  // With the version put right, the platform still set to 0 is what stops the run.
  bin.Version = 1;
  Install(bin);
  r = Tarnix({});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_THAT(r.Output, HasSubstr("Please start the nlsetup OS2 program!\n"));

  bin = StandardBin();
  bin.Magic = "TARNIX";  // the magic is compared without regard to case
  Install(bin);
  EXPECT_EQ(Tarnix({}).ExitCode, 0);
}

TEST_F(TarnixRun, ADamagedConfigurationIsRefusedWith114) {
  std::string image = BuildBinImage(StandardBin());
  // The cuts fall after 5 bytes, after 4000 bytes and 30 bytes before the end, so a file that
  // lacks just its tail must be refused as well.
  for (size_t cut : {size_t{5}, size_t{4000}, image.size() - 30}) {
    WriteHostFile(dir_.HostPath("TX/TARNIX.BIN"), image.substr(0, cut));
    RunResult r = Tarnix({});
    EXPECT_EQ(r.ExitCode, 114) << cut << "\n" << r.Output;
    EXPECT_THAT(r.Output, HasSubstr("PRG error: Invalid config-file")) << cut;
  }
  // A section directory pointing past the end of the file.
  std::string bad = image;
  // 10 + 8 * 5 + 4 is byte 54: past the first ten bytes, in the eight-byte entry with index 5, at
  // its fifth byte. The next statement changes byte 55. The file keeps its full length, so a check
  // of the size alone would not notice.
  bad[10 + 8 * 5 + 4] = '\xFF';
  bad[10 + 8 * 5 + 5] = '\xFF';
  WriteHostFile(dir_.HostPath("TX/TARNIX.BIN"), bad);
  EXPECT_EQ(Tarnix({}).ExitCode, 114);
}

TEST_F(TarnixRun, EveryUndefinedOrMissingDirectoryIsReportedBeforeTheEnd) {
  TestBin bin = StandardBin();
  // A path that is not set and one that leads nowhere get different messages. The three faults are
  // spread over the table to show that the check goes on after the first.
  bin.Paths.erase("OLDPATH");
  bin.Paths["BBSPATH"] = "C:\\FIDO\\NOBBS\\";
  bin.Paths["INBOUND2"] = "C:\\FIDO\\NOIN2\\";
  Install(bin);
  RunResult r = Tarnix({"/D"});
  EXPECT_EQ(r.ExitCode, 114);
  EXPECT_THAT(r.Output, HasSubstr("Unable to access Inbound2 C:\\FIDO\\NOIN2\\\n"));
  EXPECT_THAT(r.Output, HasSubstr("OldPath  is undefined\n"));
  EXPECT_THAT(r.Output, HasSubstr("Unable to access BbsPath C:\\FIDO\\NOBBS\\\n"));
  EXPECT_THAT(r.Output, HasSubstr("Invalid config-file\nPRG error: Invalid config-file\n"));
  EXPECT_EQ(Log(), "") << "nothing of the checks reaches the log file";
}

TEST_F(TarnixRun, EqualDirectoriesApartFromCaseOverlap) {
  TestBin bin = StandardBin();
  // This is the list directory in lower case. The message prints both paths as they were
  // configured, not in a common case.
  bin.Paths["INBOUND"] = "c:\\fido\\nodelist\\";
  Install(bin);
  RunResult r = Tarnix({});
  EXPECT_EQ(r.ExitCode, 114);
  EXPECT_THAT(r.Output, HasSubstr("All directories should have different locations\n"
                                  "c:\\fido\\nodelist\\ | C:\\FIDO\\NODELIST\\\n"));
}

TEST_F(TarnixRun, AMissingListDirectoryOfADefinitionEndsWith114) {
  TestBin bin = StandardBin();
  // The third field holds the list directory and the fourth the BBS directory. Each definition has
  // one of them wrong, so both checks are seen in one run. Other tests leave both fields empty and
  // get no such error.
  bin.Definitions.push_back({"FidoNet", "NODELIST", "C:\\FIDO\\NOWHERE\\", "", 0x81, 0, 7, 0});
  bin.Definitions.push_back({"Points", "POINTS", "", "C:\\FIDO\\NOBBS\\", 0x81, 2, 7, 0});
  Install(bin);
  RunResult r = Tarnix({});
  EXPECT_EQ(r.ExitCode, 114);
  EXPECT_THAT(r.Output, HasSubstr("%Lstpath for FidoNet does not exist\n"));
  EXPECT_THAT(r.Output, HasSubstr("%Bbspath for Points does not exist\n"));
}

TEST_F(TarnixRun, DefinitionsWithoutListFilesEndWithTwoWarnings) {
  TestBin bin = StandardBin();
  bin.Definitions.push_back({"FidoNet", "NODELIST", "", "", 0x81, 0, 7, 0});
  Install(bin);
  RunResult r = Tarnix({});
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  // The two messages account for the two warnings: one for the definition without a file, one for
  // having nothing left to compile.
  EXPECT_THAT(r.Output, HasSubstr("Cannot find NODELIST\nThere are no nodelist files to compile\n"));
  EXPECT_THAT(Log(), HasSubstr("No updates, no errors, 2 warnings"));
}

// Sets both times of a file back by the given hours, so 5 means 18000 seconds. A failing ASSERT
// leaves this function but not the test that called it.
void Age(const std::string& path, int hours) {
  struct utimbuf t;
  t.actime = t.modtime = time(nullptr) - hours * 3600;
  ASSERT_EQ(utime(path.c_str(), &t), 0);
}

TEST_F(TarnixRun, AYoungInstanceLockMeansAnotherTarnixIsActive) {
  Install(StandardBin());
  dir_.WriteFile("FIDO/SEM/TXALIVE.NOW", "");
  // Three hours still count as a live run, and the next test shows that five do not; the limit
  // lies between them.
  Age(dir_.HostPath("FIDO/SEM/TXALIVE.NOW"), 3);
  RunResult r = Tarnix({});
  EXPECT_EQ(r.ExitCode, 120);
  EXPECT_THAT(r.Output, HasSubstr("Program already running\nPRG error: Program already running\n"));
  EXPECT_TRUE(dir_.Exists("FIDO/SEM/TXALIVE.NOW")) << "another run's lock is left alone";
}

TEST_F(TarnixRun, AnOldInstanceLockIsTakenOver) {
  Install(StandardBin());
  dir_.WriteFile("FIDO/SEM/TXALIVE.NOW", "");
  Age(dir_.HostPath("FIDO/SEM/TXALIVE.NOW"), 5);
  RunResult r = Tarnix({});
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  // The run that takes over an old lock treats it as its own and removes it at the end.
  EXPECT_FALSE(dir_.Exists("FIDO/SEM/TXALIVE.NOW"));
}

TEST_F(TarnixRun, ALockedConfigurationIsRetriedThenRefusedWith120) {
  Install(StandardBin());
  int fd = open(dir_.HostPath("TX/TARNIX.BIN").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // The lock is advisory and belongs to this open descriptor. It works because tarnix asks for a
  // lock too, and a descriptor opened for reading is enough to hold it.
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  time_t start = time(nullptr);
  RunResult r = Tarnix({});
  time_t took = time(nullptr) - start;
  // The lock is given up after the run has ended, so none of the attempts could succeed.
  close(fd);
  EXPECT_EQ(r.ExitCode, 120);
  EXPECT_THAT(r.Output, HasSubstr("Cannot acces Tarnix.Bin!\n"));
  // Ten attempts two seconds apart take close to 20 seconds; 15 leaves room for rounding, since
  // time() counts whole seconds.
  EXPECT_GE(took, 15) << "ten attempts about two seconds apart";
}

struct StyleCase {
  uint16_t type;
  const char* summary;  // the summary line's pattern
  // Whether the style closes a run with an End line: with it a run leaves five lines in the log,
  // without it four.
  bool endLine;
};

TEST_F(TarnixRun, TheThreeLogStylesAndTheLevelFilter) {
  const StyleCase cases[] = {
      {0, R"(: \d\d-\w\w\w \d\d:\d\d:\d\d TARNIX No updates, no errors, no warnings)", true},
      {1, R"(\$ [ 12]\d:\d\d:\d\d  No updates, no errors, no warnings)", false},
      {2, R"(\d\d/\d\d/\d\d \d\d:\d\d :No updates, no errors, no warnings)", false},
  };
  for (const auto& c : cases) {
    TestBin bin = StandardBin();
    bin.LogType = c.type;
    Install(bin);
    // The log is emptied before each run, so the count and the fixed positions below belong to one
    // run.
    dir_.WriteFile("FIDO/TARNIX.LOG", "");
    ASSERT_EQ(Tarnix({}).ExitCode, 0);
    std::vector<std::string> log = Lines(Log());
    ASSERT_EQ(log.size(), c.endLine ? 5u : 4u) << Log();
    // Index 2 holds the summary in all three styles, after the blank line and the Begin line.
    EXPECT_TRUE(std::regex_match(log[2], std::regex(c.summary))) << log[2];
  }
  // Level 2 (stored 1): the summary (3) and the active line (5) stay out.
  TestBin bin = StandardBin();
  bin.LogLevel = 1;
  Install(bin);
  dir_.WriteFile("FIDO/TARNIX.LOG", "");
  RunResult r = Tarnix({});
  ASSERT_EQ(r.ExitCode, 0);
  // Of the usual five lines the summary and the active line are gone, which leaves the blank line,
  // Begin and End.
  EXPECT_EQ(Lines(Log()).size(), 3u) << Log();
  // The level holds for the screen as well as for the log file.
  EXPECT_THAT(r.Output, Not(HasSubstr("No updates")));
}

TEST_F(TarnixRun, ALogFileThatCannotBeOpenedLeavesTheScreen) {
  TestBin bin = StandardBin();
  // The directory is missing, not just the file, so the log cannot be created. The run reports
  // this and goes on to its normal end.
  bin.Paths["LOGFILE"] = "C:\\FIDO\\NOLOGDIR\\TARNIX.LOG";
  Install(bin);
  RunResult r = Tarnix({});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_THAT(r.Output, HasSubstr("Path not found C:\\FIDO\\NOLOGDIR\\TARNIX.LOG\n"));
  EXPECT_THAT(r.Output, HasSubstr("No updates, no errors, no warnings"));
}

}  // namespace
}  // namespace txtest

namespace txtest {
namespace {

TEST_F(TarnixRun, ATerminationRequestEndsTheRunWith255ThroughTheExitChain) {
  Install(StandardBin());
  int fd = open(dir_.HostPath("TX/TARNIX.BIN").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // The descriptor stays open past the end of the run, so the configuration never becomes free and
  // the signal must be what ends the wait.
  ASSERT_EQ(flock(fd, LOCK_EX), 0);  // keeps tarnix waiting for its configuration
  StartedProgram p = StartTarnix({});
  // Gives the program time to install its signal handling and reach the wait; a signal sent too
  // early could end it without the messages.
  sleep(3);
  SignalProgram(p, SIGTERM);
  // The clock starts after the signal. A run that used up its attempts would need far longer than
  // the five seconds allowed below.
  time_t start = time(nullptr);
  RunResult r = FinishProgram(p, 30);
  close(fd);
  EXPECT_EQ(r.ExitCode, 255) << r.Output;
  EXPECT_LE(time(nullptr) - start, 5);
  EXPECT_THAT(r.Output, HasSubstr("User requested abort\n"));
  EXPECT_THAT(r.Output, Not(HasSubstr("error: "))) << "no exit-time line for 255";
}

}  // namespace
}  // namespace txtest

namespace txtest {
namespace {

class TarnixConfiguration : public TarnixTree {};

// nlsetup saves by renaming a new file over the old one while it holds the
// lock of the old one: a tarnix that waited for that lock must read the new
// file, not the one it waited on.
TEST_F(TarnixConfiguration, ATarnixBinReplacedWhileTarnixWaitsIsReadAnew) {
  TestBin old = StandardBin();
  // The two configurations differ in their log file, so the log that exists afterwards tells which
  // one was read.
  old.Paths["LOGFILE"] = "C:\\FIDO\\OLD.LOG";
  Install(old);
  const std::string bin = dir_.HostPath("TX/TARNIX.BIN");
  int fd = open(bin.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  StartedProgram run = StartTarnix({});
  sleep(3);  // tarnix is waiting for the lock by now
  TestBin fresh = StandardBin();
  fresh.Paths["LOGFILE"] = "C:\\FIDO\\NEW.LOG";
  // WriteBin takes a directory, so the new file is made in one of its own on the same file system,
  // where rename can replace the old file in one step.
  dir_.MakeDirs("TX/NEW");
  WriteBin(dir_.HostPath("TX/NEW"), fresh);
  ASSERT_EQ(rename(dir_.HostPath("TX/NEW/TARNIX.BIN").c_str(), bin.c_str()), 0);
  // Frees the lock on the old file, which no longer has a name. Tarnix gets that lock and has to
  // notice that the path now leads to another file.
  close(fd);
  RunResult r = FinishProgram(run);
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_TRUE(dir_.Exists("FIDO/NEW.LOG")) << r.Output;
  EXPECT_FALSE(dir_.Exists("FIDO/OLD.LOG"));
}

TEST_F(TarnixConfiguration, ADamagedTarnixBinIsNamedAndEndsWith114) {
  Install(StandardBin());
  std::string image = dir_.ReadFile("TX/TARNIX.BIN");
  // The message must give the length found, which is the 4096 bytes kept here.
  dir_.WriteFile("TX/TARNIX.BIN", image.substr(0, 4096));
  RunResult r = Tarnix({});
  EXPECT_EQ(r.ExitCode, 114);
  EXPECT_THAT(r.Output, HasSubstr("Invalid configuration file C:\\TX\\TARNIX.BIN\n- the file is cut short (4096 bytes"));
}

}  // namespace
}  // namespace txtest
