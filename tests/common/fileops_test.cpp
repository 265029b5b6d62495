/*
 * Checks the DOS-style file operations against a real directory on the host. Tests lay out files
 * through the scratch directory by host-relative names, call the operations with drive paths such
 * as C:\NL, and then look at the result from either side. Operations return 0 for success or an
 * error code, and the recording sink captures what they log, so a quiet success and a logged
 * failure can be told apart. Derived fixtures add a second drive or control the
 * temporary-directory variables.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/fileops.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scratch.h"

namespace {

// Builds a packed DOS stamp with a two-second grain. Tests that expect a stamp back unchanged must
// pass even seconds.
uint32_t Packed(int year, int month, int day, int hour, int minute, int second) {
  uint32_t date = static_cast<uint32_t>((year - 1980) << 9 | month << 5 | day);
  uint32_t time = static_cast<uint32_t>(hour << 11 | minute << 5 | second / 2);
  return date << 16 | time;
}

// Reads the owner's write bit instead of trying to open the file, since root can write despite a
// cleared bit. A file that cannot be examined also counts as not writable.
bool HostWritable(const std::string& hostPath) {
  struct stat st {};
  return stat(hostPath.c_str(), &st) == 0 && (st.st_mode & S_IWUSR);
}

class FileOps : public ::testing::Test {
 protected:
  // On failure the expectation is recorded with the path and 0 is returned, so the calling test
  // carries on.
  uint32_t TimeOf(std::string_view path) {
    uint32_t packed = 0;
    EXPECT_EQ(plat::GetFileTime(path, packed), 0) << path;
    return packed;
  }
  uint16_t AttrOf(std::string_view path) {
    uint16_t attributes = 0;
    EXPECT_EQ(plat::GetAttributes(path, attributes), 0) << path;
    return attributes;
  }

  txtest::ScratchDir scratch;
  txtest::RecordingSink sink;
};

TEST_F(FileOps, ExistsTellsFilesFromDirectories) {
  scratch.WriteFile("NL/NODELIST.122", "x");
  EXPECT_TRUE(tx::FileExists("C:\\NL\\NODELIST.122"));
  EXPECT_TRUE(tx::FileExists("c:\\nl\\nodelist.122"));
  EXPECT_FALSE(tx::FileExists("C:\\NL"));
  EXPECT_FALSE(tx::FileExists("C:\\NL\\NONE"));
  EXPECT_FALSE(tx::FileExists(""));
  EXPECT_TRUE(tx::DirExists("C:\\NL"));
  EXPECT_TRUE(tx::DirExists("C:\\NL\\"));
  // A bare drive and its root both count as directories, while a letter with no drive behind it
  // does not.
  EXPECT_TRUE(tx::DirExists("C:"));
  EXPECT_TRUE(tx::DirExists("C:\\"));
  EXPECT_FALSE(tx::DirExists("C:\\NL\\NODELIST.122"));
  EXPECT_FALSE(tx::DirExists("C:\\NONE\\"));
  EXPECT_FALSE(tx::DirExists(""));
  EXPECT_FALSE(tx::DirExists("Q:\\"));
}

TEST_F(FileOps, EnsureFileCreatesOnlyWhatIsMissing) {
  scratch.WriteFile("KEEP.TXT", "contents");
  EXPECT_EQ(tx::EnsureFile("C:\\KEEP.TXT"), 0);
  EXPECT_EQ(scratch.ReadFile("KEEP.TXT"), "contents");
  EXPECT_EQ(tx::EnsureFile("C:\\NEW.TXT"), 0);
  EXPECT_EQ(scratch.ReadFile("NEW.TXT"), "");
  // An empty name is accepted as nothing to do, whereas a missing parent directory gives 3, since
  // directories are not created along the way.
  EXPECT_EQ(tx::EnsureFile(""), 0);
  EXPECT_EQ(tx::EnsureFile("C:\\NODIR\\NEW.TXT"), 3);
}

TEST_F(FileOps, DeleteOfAReadOnlyFileClearsItFirst) {
  scratch.WriteFile("RO.TXT", "x");
  ASSERT_EQ(tx::SetFileAttr("C:\\RO.TXT", plat::kAttrReadOnly), 0);
  // Confirms on the host that the attribute took effect; otherwise the delete below would prove
  // nothing about read-only files.
  ASSERT_FALSE(HostWritable(scratch.HostPath("RO.TXT")));
  EXPECT_EQ(tx::FileDelete("C:\\RO.TXT"), 0);
  EXPECT_FALSE(scratch.Exists("RO.TXT"));
  EXPECT_EQ(tx::FileDelete("C:\\RO.TXT"), 2);
}

TEST_F(FileOps, SetFileTimeRoundTrips) {
  scratch.WriteFile("A.TXT", "x");
  // 56 is even, so the stamp survives the halving of seconds and can be compared exactly.
  uint32_t stamp = Packed(2014, 5, 2, 12, 34, 56);
  EXPECT_EQ(tx::SetFileTime("C:\\A.TXT", stamp), 0);
  EXPECT_EQ(TimeOf("C:\\A.TXT"), stamp);
  EXPECT_EQ(tx::SetFileTime("C:\\NONE.TXT", stamp), 2);
}

TEST_F(FileOps, CopyKeepsContentsStampAndAttributes) {
  // 50004 bytes with a distinct ending, so a copy that stops early or repeats a block does not
  // compare equal.
  std::string contents(50000, 'n');
  contents += "tail";
  scratch.WriteFile("SRC.DAT", contents);
  uint32_t stamp = Packed(2013, 12, 20, 8, 0, 0);
  ASSERT_EQ(tx::SetFileTime("C:\\SRC.DAT", stamp), 0);
  ASSERT_EQ(tx::SetFileAttr("C:\\SRC.DAT", plat::kAttrReadOnly), 0);
  EXPECT_EQ(tx::FileCopy("C:\\SRC.DAT", "C:\\DST.DAT"), 0);
  EXPECT_EQ(scratch.ReadFile("DST.DAT"), contents);
  EXPECT_EQ(TimeOf("C:\\DST.DAT"), stamp);
  EXPECT_TRUE(AttrOf("C:\\DST.DAT") & plat::kAttrReadOnly);
  EXPECT_EQ(sink.Text(), "");
}

TEST_F(FileOps, CopyOverAReadOnlyTargetReplacesIt) {
  scratch.WriteFile("SRC.DAT", "new");
  // Longer than the new contents, so leftover bytes would show if the target were overwritten
  // without being cut to length.
  scratch.WriteFile("DST.DAT", "old old old");
  ASSERT_EQ(tx::SetFileAttr("C:\\DST.DAT", plat::kAttrReadOnly), 0);
  EXPECT_EQ(tx::FileCopy("C:\\SRC.DAT", "C:\\DST.DAT"), 0);
  EXPECT_EQ(scratch.ReadFile("DST.DAT"), "new");
  // The target takes the source's attributes, so the old read-only mark must not survive.
  EXPECT_FALSE(AttrOf("C:\\DST.DAT") & plat::kAttrReadOnly);
}

TEST_F(FileOps, CopyOntoItselfDoesNothing) {
  scratch.WriteFile("NL/SRC.DAT", "keep me");
  // Case is ignored when the two names are compared. The refusal is reported as 1, not as success.
  EXPECT_EQ(tx::FileCopy("C:\\NL\\SRC.DAT", "c:\\nl\\src.dat"), 1);
  // Another spelling of the same file must not truncate it either.
  EXPECT_EQ(tx::FileCopy("C:\\NL\\SRC.DAT", "C:\\NL\\..\\NL\\SRC.DAT"), 1);
  EXPECT_EQ(scratch.ReadFile("NL/SRC.DAT"), "keep me");
}

TEST_F(FileOps, CopyOfAMissingSourceIsFileNotFound) {
  EXPECT_EQ(tx::FileCopy("C:\\NONE.DAT", "C:\\DST.DAT"), 2);
  // A failed copy must not leave an empty target behind.
  EXPECT_FALSE(scratch.Exists("DST.DAT"));
}

TEST_F(FileOps, CopyIntoAMissingDirectoryLogsAndLeavesNothing) {
  scratch.WriteFile("SRC.DAT", "x");
  EXPECT_EQ(tx::FileCopy("C:\\SRC.DAT", "C:\\NODIR\\DST.DAT"), 3);
  // The reason comes first, worded as the error text for code 3, then a line with both paths as
  // the caller gave them.
  EXPECT_EQ(sink.Lines(), (std::vector<std::string>{"1Error copying file: Path not found",
                                                    "1-Copy(C:\\SRC.DAT to C:\\NODIR\\DST.DAT)"}));
}

TEST_F(FileOps, MoveOnOneDriveRenames) {
  scratch.WriteFile("IN/NODELIST.122", "list");
  scratch.MakeDirs("NL");
  // The target directory is made beforehand, as a move does not create it.
  EXPECT_EQ(tx::FileMove("C:\\IN\\NODELIST.122", "C:\\NL\\NODELIST.122"), 0);
  EXPECT_FALSE(scratch.Exists("IN/NODELIST.122"));
  EXPECT_EQ(scratch.ReadFile("NL/NODELIST.122"), "list");
  EXPECT_EQ(sink.Text(), "");
}

TEST_F(FileOps, MoveOntoAnExistingFileReplacesIt) {
  scratch.WriteFile("A.TXT", "new");
  scratch.WriteFile("B.TXT", "old");
  EXPECT_EQ(tx::FileMove("C:\\A.TXT", "C:\\B.TXT"), 0);
  EXPECT_FALSE(scratch.Exists("A.TXT"));
  EXPECT_EQ(scratch.ReadFile("B.TXT"), "new");
}

TEST_F(FileOps, MoveOntoItselfIsAccessDeniedWithTwoLines) {
  scratch.WriteFile("A.TXT", "x");
  // Moving a file onto itself gives 5 and is logged, unlike FileCopy, which returns 1 for the same
  // situation. Replacing an existing target must not go as far as deleting the source here.
  EXPECT_EQ(tx::FileMove("C:\\A.TXT", "c:\\a.txt"), 5);
  EXPECT_EQ(sink.Lines(), (std::vector<std::string>{"1Error moving file: File access denied",
                                                    "1-Move(C:\\A.TXT to c:\\a.txt)"}));
  EXPECT_EQ(scratch.ReadFile("A.TXT"), "x");
}

TEST_F(FileOps, MoveOfAMissingFileFails) {
  EXPECT_EQ(tx::FileMove("C:\\NONE.TXT", "C:\\B.TXT"), 2);
  // Stops the test before back() is called on an empty list. Only the closing line with the paths
  // is pinned, not the exact number of lines before it.
  ASSERT_GE(sink.Lines().size(), 2u);
  EXPECT_EQ(sink.Lines().back(), "1-Move(C:\\NONE.TXT to C:\\B.TXT)");
}

// Adds a second scratch directory as drive D. The drive table is reloaded after each change to the
// environment, because setting the variable alone does not update a table already read. TearDown
// runs before the members are destroyed, so the mapping is gone before its directory is.
class TwoDrives : public FileOps {
 protected:
  void SetUp() override {
    setenv("TARNIX_DRIVE_D", other.Host().c_str(), 1);
    plat::ReloadDriveTable();
  }
  void TearDown() override {
    unsetenv("TARNIX_DRIVE_D");
    plat::ReloadDriveTable();
  }
  txtest::ScratchDir other{false};
};

TEST_F(TwoDrives, MoveAcrossDrivesCopiesKeepsStampAndAttributesAndDeletes) {
  scratch.WriteFile("NL/NODELIST.122", "the list");
  uint32_t stamp = Packed(2014, 5, 2, 1, 2, 4);
  ASSERT_EQ(tx::SetFileTime("C:\\NL\\NODELIST.122", stamp), 0);
  // Read-only on purpose: across drives the move has to copy and then delete the source, and that
  // delete must get past the attribute.
  ASSERT_EQ(tx::SetFileAttr("C:\\NL\\NODELIST.122", plat::kAttrReadOnly | plat::kAttrArchive), 0);
  other.MakeDirs("OLD");
  EXPECT_EQ(tx::FileMove("C:\\NL\\NODELIST.122", "D:\\OLD\\NODELIST.122"), 0);
  EXPECT_FALSE(scratch.Exists("NL/NODELIST.122"));
  EXPECT_EQ(other.ReadFile("OLD/NODELIST.122"), "the list");
  EXPECT_EQ(TimeOf("D:\\OLD\\NODELIST.122"), stamp);
  EXPECT_TRUE(AttrOf("D:\\OLD\\NODELIST.122") & plat::kAttrReadOnly);
  EXPECT_EQ(sink.Text(), "");
}

TEST_F(FileOps, MakeDirTreatsAnExistingDirectoryAsSuccess) {
  // A trailing backslash is accepted. Repeating the call without it finds the directory already
  // there and still returns 0, while a missing parent gives 3.
  EXPECT_EQ(tx::MakeDir("C:\\WORK\\"), 0);
  EXPECT_TRUE(tx::DirExists("C:\\WORK"));
  EXPECT_EQ(tx::MakeDir("C:\\WORK"), 0);
  EXPECT_EQ(tx::MakeDir("C:\\NONE\\SUB"), 3);
}

TEST_F(FileOps, MakeDirOverAFileIsAnError) {
  scratch.WriteFile("FILE", "x");
  // Only an existing directory counts as success; a file of that name must not be mistaken for
  // one.
  EXPECT_NE(tx::MakeDir("C:\\FILE"), 0);
}

TEST_F(FileOps, RemoveDir) {
  scratch.MakeDirs("EMPTY");
  EXPECT_EQ(tx::RemoveDir("C:\\EMPTY\\"), 0);
  EXPECT_FALSE(scratch.Exists("EMPTY"));
  // Unlike MakeDir, a repeated call is an error, since there is nothing left to remove.
  EXPECT_NE(tx::RemoveDir("C:\\EMPTY"), 0);
}

TEST_F(FileOps, ClearDirectoryEmptiesTheTreeAndKeepsTheDirectory) {
  scratch.WriteFile("WORK/A.TXT", "a");
  scratch.WriteFile("WORK/RO.TXT", "r");
  scratch.WriteFile("WORK/SUB/B.TXT", "b");
  scratch.WriteFile("WORK/SUB/DEEP/C.TXT", "c");
  scratch.WriteFile("KEEP.TXT", "k");
  // Read-only files are placed both at the top and two levels down, so the attribute has to be
  // cleared throughout the descent.
  ASSERT_EQ(tx::SetFileAttr("C:\\WORK\\RO.TXT", plat::kAttrReadOnly), 0);
  ASSERT_EQ(tx::SetFileAttr("C:\\WORK\\SUB\\DEEP\\C.TXT", plat::kAttrReadOnly), 0);
  EXPECT_EQ(tx::ClearDirectory("C:\\WORK\\"), 0);
  EXPECT_TRUE(tx::DirExists("C:\\WORK"));
  plat::SearchRec rec;
  // 18 is "No more files"; getting it from the very first search means the directory has nothing
  // left to list under this mask.
  EXPECT_EQ(plat::FindFirst("C:\\WORK\\*.*", 0x37, rec), 18);
  EXPECT_TRUE(scratch.Exists("KEEP.TXT"));
  EXPECT_EQ(sink.Text(), "");
}

TEST_F(FileOps, ClearDirectoryRemovesLinksNotWhatTheyPointTo) {
  scratch.WriteFile("OUTSIDE/KEEP.TXT", "k");
  scratch.WriteFile("WORK/A.TXT", "a");
  // A link to a directory can look like a directory. Descending into it would delete
  // OUTSIDE\KEEP.TXT, so the link itself has to be removed instead.
  ASSERT_EQ(symlink(scratch.HostPath("OUTSIDE").c_str(), scratch.HostPath("WORK/LINKDIR").c_str()), 0);
  EXPECT_EQ(tx::ClearDirectory("C:\\WORK"), 0);
  EXPECT_TRUE(scratch.Exists("OUTSIDE/KEEP.TXT"));
  EXPECT_FALSE(scratch.Exists("WORK/A.TXT"));
  struct stat st {};
  // lstat examines the link and not its target, so it fails only if the link itself is gone.
  EXPECT_NE(lstat(scratch.HostPath("WORK/LINKDIR").c_str(), &st), 0);
}

TEST_F(FileOps, ClearDirectoryOfNothingDeletesNothing) {
  scratch.WriteFile("KEEP.TXT", "k");
  // Makes the root current, so that an empty path wrongly taken as the current directory would
  // delete KEEP.TXT and be noticed.
  ASSERT_EQ(plat::ChangeDir("C:\\"), 0);
  EXPECT_NE(tx::ClearDirectory(""), 0);
  EXPECT_TRUE(scratch.Exists("KEEP.TXT"));
}

TEST_F(FileOps, DeleteTreeContentsRestoresThePath) {
  scratch.WriteFile("WORK/SUB/B.TXT", "b");
  // A named string, because the function is given the caller's own path, which must read the same
  // afterwards, on success and on failure alike.
  std::string path = "C:\\WORK";
  EXPECT_EQ(tx::DeleteTreeContents(path), 0);
  EXPECT_EQ(path, "C:\\WORK");
  EXPECT_FALSE(scratch.Exists("WORK/SUB"));
}

TEST_F(FileOps, DeleteTreeContentsOfAMissingDirectoryIsLogged) {
  std::string path = "C:\\NONE";
  EXPECT_EQ(tx::DeleteTreeContents(path), 3);
  EXPECT_EQ(path, "C:\\NONE");
  // The log shows the search pattern, not just the directory, and this line carries no leading
  // level digit.
  EXPECT_EQ(sink.Text(), "Error deldir:3 C:\\NONE\\*.*\n");
}

TEST_F(FileOps, FindFilesSkipsDirectories) {
  // A directory whose name also matches the pattern. Whichever entry the host lists first, only
  // the file may be returned, and the next search must end with 18.
  scratch.MakeDirs("NL/NODELIST.SUB");
  scratch.WriteFile("NL/NODELIST.122", "x");
  plat::SearchRec rec;
  ASSERT_EQ(tx::FindFiles("C:\\NL\\NODELIST.*", rec), 0);
  EXPECT_EQ(rec.Name, "NODELIST.122");
  EXPECT_EQ(tx::FindNextFile(rec), 18);
}

TEST_F(FileOps, GetDriveDirEndsWithABackslash) {
  scratch.MakeDirs("FIDO");
  ASSERT_EQ(tx::ChangeDir("C:\\FIDO"), 0);
  std::string dir;
  // The drive may be a letter in either case or a number counted from A as 1, so 3 means C. The
  // root already ends in a backslash and gets no second one.
  EXPECT_EQ(tx::GetDriveDir('c', dir), 0);
  EXPECT_EQ(dir, "C:\\FIDO\\");
  EXPECT_EQ(tx::GetDriveDir(3, dir), 0);  // a drive number
  EXPECT_EQ(dir, "C:\\FIDO\\");
  ASSERT_EQ(tx::ChangeDir("C:\\"), 0);
  EXPECT_EQ(tx::GetDriveDir('C', dir), 0);
  EXPECT_EQ(dir, "C:\\");
  EXPECT_EQ(tx::GetDriveDir('Q', dir), 15);
}

// Starts each test with TEMP and TMP unset, so the outcome depends only on what the test sets, and
// puts the earlier values back afterwards.
class TempDir : public FileOps {
 protected:
  void SetUp() override {
    for (const char* name : {"TEMP", "TMP"}) {
      const char* value = getenv(name);
      saved.emplace_back(name, value ? value : "");
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      // An empty saved text stands for no value, so the variable is removed instead of being set
      // to nothing.
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
  }
  std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(TempDir, TempBeforeTmp) {
  scratch.MakeDirs("T1");
  scratch.MakeDirs("T2");
  // The variables hold host paths here, yet the result is expected as a drive path with a closing
  // backslash.
  setenv("TEMP", scratch.HostPath("T1").c_str(), 1);
  setenv("TMP", scratch.HostPath("T2").c_str(), 1);
  EXPECT_EQ(tx::TempDirectory(), "C:\\T1\\");
}

TEST_F(TempDir, AMissingDirectoryIsPassedOver) {
  scratch.MakeDirs("T2");
  setenv("TEMP", scratch.HostPath("NONE").c_str(), 1);
  // A drive path is accepted as well as a host path.
  setenv("TMP", "C:\\T2", 1);
  EXPECT_EQ(tx::TempDirectory(), "C:\\T2\\");
}

TEST_F(TempDir, WithoutEitherTheRoot) {
  std::string dir = tx::TempDirectory();
  // Only the shape is checked, since the drive letter is left open. The size is asserted first
  // because substr(1) throws on an empty string.
  ASSERT_EQ(dir.size(), 3u) << dir;
  EXPECT_EQ(dir.substr(1), ":\\");
}

struct PathCase {
  const char* path;
  const char* directory;
  const char* name;
};

class PathParts : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathParts, Split) {
  EXPECT_EQ(tx::DirectoryOf(GetParam().path), GetParam().directory);
  EXPECT_EQ(tx::FileNameOf(GetParam().path), GetParam().name);
}

// The split falls after the last backslash or colon, and the separator stays with the directory.
// In each row directory and name joined give the path again, so nothing is lost.
INSTANTIATE_TEST_SUITE_P(Paths, PathParts,
                         ::testing::Values(PathCase{"C:\\NL\\NODELIST.122", "C:\\NL\\", "NODELIST.122"},
                                           PathCase{"C:\\NL\\", "C:\\NL\\", ""},
                                           PathCase{"C:NODELIST.122", "C:", "NODELIST.122"},
                                           PathCase{"NODELIST.122", "", "NODELIST.122"},
                                           PathCase{"", "", ""}));

TEST(PathText, AddBackslash) {
  // Empty stays empty; adding a backslash would turn "no directory" into the root.
  EXPECT_EQ(tx::AddBackslash(""), "");
  EXPECT_EQ(tx::AddBackslash("C:\\NL"), "C:\\NL\\");
  EXPECT_EQ(tx::AddBackslash("C:\\NL\\"), "C:\\NL\\");
}

TEST(PathText, CaseHelpersTouchAsciiLettersOnly) {
  EXPECT_EQ(tx::UpperCase("c:\\nl\\nodelist.z22"), "C:\\NL\\NODELIST.Z22");
  // "{" follows "z" in ASCII and differs from "[" by the same bit that separates the cases, so
  // folding by that bit alone would change it. The byte above 127 must also pass through
  // untouched.
  EXPECT_EQ(tx::UpperCase("\xe4{"), "\xe4{");
  EXPECT_TRUE(tx::EqualNoCase("C:\\Nl", "c:\\nL"));
  EXPECT_FALSE(tx::EqualNoCase("C:\\NL", "C:\\NL\\"));
  EXPECT_FALSE(tx::EqualNoCase("[", "{"));
}

}  // namespace
