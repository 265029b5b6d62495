/*
 * Exercises the translation between DOS and host paths and the current directories that relative
 * paths are expanded against. Drive roots come from TARNIX_DRIVE_ variables that take effect when
 * ReloadDriveTable runs, so a test sets its variables first and reloads afterwards. DosToHost
 * finds existing names whatever their case, HostToDos goes the other way by the longest matching
 * root, and ExpandPath gives a full upper-case DOS path. The drive table and the host working
 * directory belong to the whole process, so the tests that change them have to put them back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "platform/errors.h"
#include "platform/paths.h"
#include "tests/platform/test_env.h"
#include "tests/support/scratch.h"

namespace {

using txtest::ScopedEnv;
using txtest::ScratchDir;
using txtest::WorkingDirGuard;

// Gives an empty string when the directory cannot be read, which no expected path equals.
std::string HostCwd() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

TEST(DriveTable, DriveCIsTheHostRootByDefault) {
  // Declared before the ScopedEnv and so destroyed after it: the variable is restored first, and
  // the guard's reload then reads the restored value. The other way round, the table would keep
  // this test's setting.
  WorkingDirGuard guard;
  ScopedEnv c("TARNIX_DRIVE_C", std::nullopt);
  plat::ReloadDriveTable();
  EXPECT_EQ(plat::DriveRoot('C'), "/");
  EXPECT_EQ(plat::DriveRoot('c'), "/");
  std::string host;
  ASSERT_EQ(plat::DosToHost("C:\\", host), plat::kOk);
  EXPECT_EQ(host, "/");
}

TEST(DriveTable, OtherLettersExistOnlyWhenMapped) {
  ScratchDir scratch;
  scratch.MakeDirs("d");
  {
    // The inner block ends both variables before the reload that follows it. Otherwise that reload
    // would read them again and D: would stay mapped.
    ScopedEnv d("TARNIX_DRIVE_D", scratch.HostPath("d"));
    ScopedEnv e("TARNIX_DRIVE_E", scratch.HostPath("not-there"));
    plat::ReloadDriveTable();
    EXPECT_EQ(plat::DriveRoot('D'), scratch.HostPath("d"));
    EXPECT_EQ(plat::DriveRoot('E'), "") << "a variable naming no directory maps nothing";
    EXPECT_EQ(plat::DriveRoot('F'), "");
    std::string host;
    EXPECT_EQ(plat::DosToHost("D:\\X", host), plat::kOk);
    EXPECT_EQ(host, scratch.HostPath("d") + "/X");
    EXPECT_EQ(plat::DosToHost("F:\\X", host), plat::kErrInvalidDrive);
    EXPECT_EQ(plat::ExpandPath("F:\\X", host), plat::kErrInvalidDrive);
    EXPECT_EQ(plat::GetCurrentDir('F', host), plat::kErrInvalidDrive);
  }
  plat::ReloadDriveTable();
}

TEST(DriveTable, DriveCFallsBackToTheRootWhenItsVariableNamesNoDirectory) {
  WorkingDirGuard guard;
  ScopedEnv c("TARNIX_DRIVE_C", "/no/such/directory/anywhere");
  plat::ReloadDriveTable();
  // In the test above a bad value leaves E: unmapped, while C: still gets a root, so paths on C:
  // go on resolving.
  EXPECT_EQ(plat::DriveRoot('C'), "/");
}

TEST(DriveTable, TrailingSlashOfAMappedRootIsDropped) {
  ScratchDir scratch(false);
  WorkingDirGuard guard;
  // A root kept with its slash would give a double slash once "/X" is appended to it.
  ScopedEnv c("TARNIX_DRIVE_C", scratch.Host() + "/");
  plat::ReloadDriveTable();
  EXPECT_EQ(plat::DriveRoot('C'), scratch.Host());
}

TEST(HostToDos, LongestPrefixDecidesTheDrive) {
  ScratchDir scratch;
  scratch.MakeDirs("fido/nodelist");
  // The root of D: lies inside that of C:, so both cover everything under fido and the longer one
  // has to win.
  ScopedEnv d("TARNIX_DRIVE_D", scratch.HostPath("fido"));
  plat::ReloadDriveTable();
  EXPECT_EQ(plat::HostToDos(scratch.HostPath("fido/nodelist")), "D:\\nodelist");
  EXPECT_EQ(plat::HostToDos(scratch.HostPath("fido")), "D:\\");
  // This file does not exist and need not. The case of the name is kept here, while ExpandPath
  // raises it.
  EXPECT_EQ(plat::HostToDos(scratch.HostPath("other/File.Txt")), "C:\\other\\File.Txt");
  EXPECT_EQ(plat::HostToDos(scratch.HostPath("fido/nodelist/")), "D:\\nodelist\\");
  // There is no directory x, so ".." has to be worked out on the text; asking the host would fail
  // at the missing component.
  EXPECT_EQ(plat::HostToDos(scratch.HostPath("fido/x/../nodelist")), "D:\\nodelist");
  EXPECT_EQ(plat::HostToDos(scratch.HostPath("fidonet")), "C:\\fidonet") << "prefixes match whole components";
  EXPECT_EQ(plat::HostToDos("/usr/bin"), "") << "no drive covers it";
  EXPECT_EQ(plat::HostToDos("relative/path"), "");
}

TEST(HostToDos, DefaultDriveCoversEverything) {
  WorkingDirGuard guard;
  ScopedEnv c("TARNIX_DRIVE_C", std::nullopt);
  plat::ReloadDriveTable();
  EXPECT_EQ(plat::HostToDos("/home/fido/nodelist"), "C:\\home\\fido\\nodelist");
  EXPECT_EQ(plat::HostToDos("/"), "C:\\");
}

TEST(HostToDos, RootGivenThroughASymbolicLinkIsFoundBothWays) {
  ScratchDir scratch(false);
  std::filesystem::create_directories(scratch.HostPath("real/sub"));
  std::filesystem::create_directory_symlink(scratch.HostPath("real"), scratch.HostPath("link"));
  WorkingDirGuard guard;
  ScopedEnv c("TARNIX_DRIVE_C", scratch.HostPath("link"));
  plat::ReloadDriveTable();
  EXPECT_EQ(plat::HostToDos(scratch.HostPath("link/sub")), "C:\\sub");
  // The host reports a working directory with its links resolved, so the table has to know the
  // resolved root as well as the spelling in the variable. Without that, a directory below a
  // linked root would seem to be on no drive. realpath allocates the result, which the test frees.
  char* real = realpath(scratch.HostPath("real").c_str(), nullptr);
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(plat::HostToDos(std::string(real) + "/sub"), "C:\\sub");
  free(real);
}

TEST(DosToHost, MatchesComponentsWithoutRegardToCase) {
  ScratchDir scratch;
  scratch.WriteFile("fido/Inbound/nodediff.z23", "x");
  std::string host;
  ASSERT_EQ(plat::DosToHost("C:\\FIDO\\INBOUND\\NODEDIFF.Z23", host), plat::kOk);
  EXPECT_EQ(host, scratch.HostPath("fido/Inbound/nodediff.z23"));
  ASSERT_EQ(plat::DosToHost("c:/fido/inbound/NodeDiff.Z23", host), plat::kOk);
  EXPECT_EQ(host, scratch.HostPath("fido/Inbound/nodediff.z23"));
}

TEST(DosToHost, UnmatchedComponentsKeepTheirCase) {
  ScratchDir scratch;
  scratch.MakeDirs("fido");
  std::string host;
  // FIDO is found as the existing fido. NewDir is not there, so it and what follows stay as typed,
  // which is the name a newly created file would get.
  ASSERT_EQ(plat::DosToHost("C:\\FIDO\\NewDir\\NODELIST.123", host), plat::kOk);
  EXPECT_EQ(host, scratch.HostPath("fido/NewDir/NODELIST.123"));
}

TEST(DosToHost, ExactSpellingWinsOverOtherCases) {
  ScratchDir scratch;
  scratch.WriteFile("files.bbs", "lower");
  scratch.WriteFile("FILES.BBS", "upper");
  scratch.WriteFile("Files.bbs", "mixed");
  std::string host;
  ASSERT_EQ(plat::DosToHost("C:\\Files.bbs", host), plat::kOk);
  EXPECT_EQ(host, scratch.HostPath("Files.bbs"));
  ASSERT_EQ(plat::DosToHost("C:\\FILES.BBS", host), plat::kOk);
  EXPECT_EQ(host, scratch.HostPath("FILES.BBS"));
  // None of the three files is spelled this way. In byte order capitals come before small letters,
  // so FILES.BBS is smaller than Files.bbs and files.bbs. A fixed choice keeps the result
  // independent of the order in which the host lists the directory.
  ASSERT_EQ(plat::DosToHost("C:\\fIlEs.BbS", host), plat::kOk);
  EXPECT_EQ(host, scratch.HostPath("FILES.BBS")) << "of several, the smallest spelling";
}

TEST(DosToHost, TrailingBackslashAndMalformedPaths) {
  ScratchDir scratch;
  scratch.MakeDirs("tmp");
  std::string host;
  ASSERT_EQ(plat::DosToHost("C:\\TMP\\", host), plat::kOk);
  EXPECT_EQ(host, scratch.HostPath("tmp") + "/");
  // A colon is accepted after the drive letter and nowhere else, and the drive has to be a letter.
  EXPECT_EQ(plat::DosToHost("C:\\A:B", host), plat::kErrPathNotFound);
  EXPECT_EQ(plat::DosToHost("1:\\A", host), plat::kErrPathNotFound);
  // The length of 6 carries the zero byte and the B after it into the view. Host calls stop at a
  // zero byte and would open C:\A instead, so such a path is refused.
  EXPECT_EQ(plat::DosToHost(std::string_view("C:\\A\0B", 6), host), plat::kErrPathNotFound);
}

TEST(DosToHost, DotDotCannotLeaveTheDrive) {
  ScratchDir scratch;
  std::string host;
  // Each ".." at the root stays at the root, so both are used up and etc\passwd is looked for
  // below the scratch directory.
  ASSERT_EQ(plat::DosToHost("C:\\..\\..\\etc\\passwd", host), plat::kOk);
  EXPECT_EQ(host, scratch.HostPath("etc/passwd"));
}

// One form of input and its full path, with C:\FIDO\NODELIST as the current directory.
struct ExpandCase {
  const char* input;
  const char* expected;
};

// googletest finds this by argument-dependent lookup; without it a parameter would be printed as
// raw bytes.
void PrintTo(const ExpandCase& c, std::ostream* os) { *os << '"' << c.input << '"'; }

class ExpandPathTest : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandPathTest, ExpandsAgainstTheCurrentDirectory) {
  WorkingDirGuard guard;
  ScratchDir scratch;
  scratch.MakeDirs("fido/nodelist");
  ASSERT_EQ(plat::ChangeDir("C:\\FIDO\\NODELIST"), plat::kOk);
  std::string full;
  ASSERT_EQ(plat::ExpandPath(GetParam().input, full), plat::kOk) << GetParam().input;
  EXPECT_EQ(full, GetParam().expected) << GetParam().input;
}

// With "..\..\..\x" the first step leaves NODELIST, the second FIDO, and the third stays at the
// root, giving C:\X. An empty path, "." and "C:" all mean the current directory. A final backslash
// appears when the input had a final separator or the result is the root itself, and repeated
// separators count as one.
INSTANTIATE_TEST_SUITE_P(
    Forms, ExpandPathTest,
    ::testing::Values(ExpandCase{"nodelist.123", "C:\\FIDO\\NODELIST\\NODELIST.123"},
                      ExpandCase{"..\\outbound\\", "C:\\FIDO\\OUTBOUND\\"},
                      ExpandCase{"..\\..\\..\\x", "C:\\X"},
                      ExpandCase{".", "C:\\FIDO\\NODELIST"},
                      ExpandCase{"", "C:\\FIDO\\NODELIST"},
                      ExpandCase{"C:", "C:\\FIDO\\NODELIST"},
                      ExpandCase{"c:tmp", "C:\\FIDO\\NODELIST\\TMP"},
                      ExpandCase{"\\tmp\\", "C:\\TMP\\"},
                      ExpandCase{"C:\\", "C:\\"},
                      ExpandCase{"C:\\fido\\.\\nodelist\\..\\x.y", "C:\\FIDO\\X.Y"},
                      ExpandCase{"c:/fido//nodelist/", "C:\\FIDO\\NODELIST\\"},
                      ExpandCase{"C:\\..", "C:\\"}));

TEST(ExpandPath, HostAbsolutePathsGoThroughTheDriveTable) {
  ScratchDir scratch;
  std::string full;
  ASSERT_EQ(plat::ExpandPath(scratch.HostPath("fido/nodelist/"), full), plat::kOk);
  EXPECT_EQ(full, "C:\\FIDO\\NODELIST\\");
  EXPECT_EQ(plat::ExpandPath("/usr/bin", full), plat::kErrInvalidDrive) << "no drive covers it";
}

TEST(CurrentDirectory, EachDriveKeepsItsOwn) {
  WorkingDirGuard guard;
  ScratchDir scratch;
  scratch.MakeDirs("c/work");
  scratch.MakeDirs("d/lists");
  ScopedEnv c("TARNIX_DRIVE_C", scratch.HostPath("c"));
  ScopedEnv d("TARNIX_DRIVE_D", scratch.HostPath("d"));
  plat::ReloadDriveTable();
  std::string dir;
  // D: has not been visited yet, so its directory is its root.
  ASSERT_EQ(plat::GetCurrentDir('D', dir), plat::kOk);
  EXPECT_EQ(dir, "D:\\");

  // ChangeDir switches the current drive along with the directory; there is no separate step for
  // it.
  ASSERT_EQ(plat::ChangeDir("C:\\work"), plat::kOk);
  EXPECT_EQ(plat::CurrentDrive(), 'C');
  EXPECT_EQ(HostCwd(), scratch.HostPath("c/work"));

  ASSERT_EQ(plat::ChangeDir("D:\\LISTS"), plat::kOk);
  EXPECT_EQ(plat::CurrentDrive(), 'D');
  EXPECT_EQ(HostCwd(), scratch.HostPath("d/lists")) << "the host follows the current drive";
  // The drive may be 0 for the current one, a number counted from A as 1, so that 3 is C, or a
  // letter in either case. C: still remembers WORK although D: is now current.
  ASSERT_EQ(plat::GetCurrentDir(0, dir), plat::kOk);
  EXPECT_EQ(dir, "D:\\LISTS");
  ASSERT_EQ(plat::GetCurrentDir('c', dir), plat::kOk);
  EXPECT_EQ(dir, "C:\\WORK");
  ASSERT_EQ(plat::GetCurrentDir(3, dir), plat::kOk);
  EXPECT_EQ(dir, "C:\\WORK");

  ASSERT_EQ(plat::ExpandPath("C:x", dir), plat::kOk);
  EXPECT_EQ(dir, "C:\\WORK\\X") << "a drive-relative path uses that drive's directory";
  ASSERT_EQ(plat::ExpandPath("x", dir), plat::kOk);
  EXPECT_EQ(dir, "D:\\LISTS\\X");

  // A relative change starts from D:\LISTS, the directory of the current drive, and so ends at the
  // root of D:.
  ASSERT_EQ(plat::ChangeDir(".."), plat::kOk);
  EXPECT_EQ(HostCwd(), scratch.HostPath("d"));
}

TEST(CurrentDirectory, ChangingToWhatIsNoDirectoryFails) {
  WorkingDirGuard guard;
  ScratchDir scratch;
  scratch.WriteFile("file", "x");
  std::string before = HostCwd();
  EXPECT_EQ(plat::ChangeDir("C:\\MISSING"), plat::kErrPathNotFound);
  EXPECT_EQ(plat::ChangeDir("C:\\FILE"), plat::kErrPathNotFound);
  EXPECT_EQ(plat::ChangeDir("Q:\\"), plat::kErrInvalidDrive);
  // The three failed changes must not have moved the process, not even partway.
  EXPECT_EQ(HostCwd(), before);
}

TEST(CurrentDirectory, StartsInTheHostWorkingDirectory) {
  WorkingDirGuard guard;
  ScratchDir scratch(false);
  std::filesystem::create_directories(scratch.HostPath("mail/in"));
  // Has to come before the reload, which takes the starting drive and directory from the host.
  // Both / and the mail directory cover mail/in, and the longer root makes M: the current drive
  // with \IN as its directory, while C: begins at its root.
  ASSERT_EQ(chdir(scratch.HostPath("mail/in").c_str()), 0);
  ScopedEnv c("TARNIX_DRIVE_C", std::nullopt);
  ScopedEnv m("TARNIX_DRIVE_M", scratch.HostPath("mail"));
  plat::ReloadDriveTable();
  EXPECT_EQ(plat::CurrentDrive(), 'M');
  std::string dir;
  ASSERT_EQ(plat::GetCurrentDir(0, dir), plat::kOk);
  EXPECT_EQ(dir, "M:\\IN");
  ASSERT_EQ(plat::GetCurrentDir('C', dir), plat::kOk);
  EXPECT_EQ(dir, "C:\\");
}

TEST(CurrentDirectory, UncoveredHostDirectoryStartsAtTheRootOfC) {
  WorkingDirGuard guard;
  ScratchDir scratch(false);
  std::filesystem::create_directories(scratch.HostPath("c"));
  std::filesystem::create_directories(scratch.HostPath("elsewhere"));
  // elsewhere lies beside c and not below it, so the working directory has no name on C: to start
  // from.
  ASSERT_EQ(chdir(scratch.HostPath("elsewhere").c_str()), 0);
  ScopedEnv c("TARNIX_DRIVE_C", scratch.HostPath("c"));
  plat::ReloadDriveTable();
  EXPECT_EQ(plat::CurrentDrive(), 'C');
  std::string dir;
  ASSERT_EQ(plat::GetCurrentDir(0, dir), plat::kOk);
  EXPECT_EQ(dir, "C:\\");
}

}  // namespace
