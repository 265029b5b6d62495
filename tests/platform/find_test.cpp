/*
 * Checks the directory search of FindFirst and FindNext against real files in a scratch directory.
 * The fixture fills nl/ with a fixed set of names, some that fit 8.3 and some that do not, and the
 * tests run DOS patterns and attribute masks over it, often through FindAll, which drives one
 * search to its end. FindNext takes nothing but the SearchRec that FindFirst filled, so each
 * search needs its own record or a finished one. The expected lists and counts are exact, so a
 * name added in SetUp can change several tests.
 */
#include <gtest/gtest.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tests/support/scratch.h"

namespace {

using txtest::ScratchDir;

// Names stay in the order the search reports them, so comparing the result also checks the
// sorting. firstResult gets FindFirst's code before the loop overwrites rc; with it a caller can
// tell an empty match from a missing directory, as both give an empty list.
std::vector<std::string> FindAll(const std::string& pattern, uint16_t mask, int* firstResult = nullptr) {
  std::vector<std::string> names;
  plat::SearchRec rec;
  int rc = plat::FindFirst(pattern, mask, rec);
  if (firstResult) *firstResult = rc;
  while (rc == plat::kOk) {
    names.push_back(rec.Name);
    rc = plat::FindNext(rec);
  }
  EXPECT_TRUE(rc == plat::kErrNoMoreFiles || rc == plat::kErrPathNotFound || rc == plat::kErrInvalidDrive) << rc;
  return names;
}

using Names = std::vector<std::string>;

class FindFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Seven of these ten can be found. NODELIST.1000 has a four-letter extension, the long name
    // has too many letters and blanks, and .hidden starts with a dot, so none of the three is an
    // 8.3 name.
    for (const char* name : {"nodelist.123", "NODELIST.116", "nodelist.z23", "NODEDIFF.123", "nodelist",
                             "NODELIST.1000", "a very long name.txt", ".hidden", "$ME$0000", "$ME$.$1"})
      scratch_.WriteFile(std::string("nl/") + name, "x");
    scratch_.MakeDirs("nl/subdir");
  }
  ScratchDir scratch_;
};

TEST_F(FindFilesTest, PatternsReportUpperCaseShortNamesSorted) {
  EXPECT_EQ(FindAll("C:\\NL\\NODELIST.???", 0x37), (Names{"NODELIST", "NODELIST.116", "NODELIST.123", "NODELIST.Z23"}));
  // The bare NODELIST drops out here: "?" may match nothing, but the "1" needs a real character.
  EXPECT_EQ(FindAll("C:\\nl\\nodelist.1??", 0x37), (Names{"NODELIST.116", "NODELIST.123"}));
  EXPECT_EQ(FindAll("C:\\NL\\$ME$*.*", 0x37), (Names{"$ME$.$1", "$ME$0000"}));
  EXPECT_EQ(FindAll("C:/NL/NODEDIFF.123", 0x37), (Names{"NODEDIFF.123"}));
}

TEST_F(FindFilesTest, DirectoriesOnlyWhenTheMaskAsksForThem) {
  // The two masks differ in bit 0x10 alone, and that bit adds one entry, SUBDIR, to the seven
  // files.
  EXPECT_EQ(FindAll("C:\\NL\\*.*", 0x27).size(), 7u);
  Names withDirs = FindAll("C:\\NL\\*.*", 0x37);
  EXPECT_EQ(withDirs.size(), 8u);
  EXPECT_NE(std::find(withDirs.begin(), withDirs.end(), "SUBDIR"), withDirs.end());
  EXPECT_EQ(std::find(withDirs.begin(), withDirs.end(), "."), withDirs.end());
  EXPECT_EQ(std::find(withDirs.begin(), withDirs.end(), ".."), withDirs.end());
}

TEST_F(FindFilesTest, RecordCarriesAttributesSizeAndTime) {
  scratch_.WriteFile("nl/SIZED.TXT", "12345");
  plat::SearchRec rec;
  ASSERT_EQ(plat::FindFirst("C:\\NL\\SIZED.TXT", 0x37, rec), plat::kOk);
  EXPECT_EQ(rec.Name, "SIZED.TXT");
  EXPECT_EQ(rec.Size, 5);
  EXPECT_EQ(rec.Attr & plat::kAttrDirectory, 0);
  uint32_t packed = 0;
  ASSERT_EQ(plat::GetFileTime("C:\\NL\\SIZED.TXT", packed), plat::kOk);
  EXPECT_EQ(rec.Time, packed);
  // Asked twice, because a finished search has to keep giving the same answer.
  EXPECT_EQ(plat::FindNext(rec), plat::kErrNoMoreFiles);
  EXPECT_EQ(plat::FindNext(rec), plat::kErrNoMoreFiles);

  ASSERT_EQ(plat::FindFirst("C:\\NL\\SUBDIR", plat::kAttrDirectory, rec), plat::kOk);
  EXPECT_EQ(rec.Attr & plat::kAttrDirectory, plat::kAttrDirectory);
}

TEST_F(FindFilesTest, HiddenAndSystemFilesOnlyWithTheirBits) {
  std::string host = scratch_.HostPath("nl/NODELIST.116");
  // Some file systems refuse user extended attributes, so one is tried on a host file first and
  // the test is skipped where that fails. The trial attribute is removed again before the real
  // ones are set.
  if (setxattr(host.c_str(), "user.txtest", "1", 1, 0) != 0) GTEST_SKIP() << "no user extended attributes here";
  removexattr(host.c_str(), "user.txtest");
  ASSERT_EQ(plat::SetAttributes("C:\\NL\\NODELIST.116", plat::kAttrHidden), plat::kOk);
  ASSERT_EQ(plat::SetAttributes("C:\\NL\\NODELIST.123", plat::kAttrSystem), plat::kOk);
  ASSERT_EQ(plat::SetAttributes("C:\\NL\\NODELIST.Z23", plat::kAttrReadOnly | plat::kAttrArchive), plat::kOk);
  // NODELIST.Z23 is read-only and archive yet appears with mask 0: those two bits do not hide a
  // file, while hidden and system do until the mask names them.
  EXPECT_EQ(FindAll("C:\\NL\\NODELIST.*", 0), (Names{"NODELIST", "NODELIST.Z23"}));
  EXPECT_EQ(FindAll("C:\\NL\\NODELIST.*", plat::kAttrHidden), (Names{"NODELIST", "NODELIST.116", "NODELIST.Z23"}));
  EXPECT_EQ(FindAll("C:\\NL\\NODELIST.*", plat::kAttrSystem), (Names{"NODELIST", "NODELIST.123", "NODELIST.Z23"}));
  EXPECT_EQ(FindAll("C:\\NL\\NODELIST.*", 0x37).size(), 4u);
}

TEST_F(FindFilesTest, NamesDifferingOnlyInCaseAreOneEntry) {
  // SetUp already wrote nodelist.123 with one byte, so the size of 5 proves which of the two files
  // was reported.
  scratch_.WriteFile("nl/NODELIST.123", "upper");
  plat::SearchRec rec;
  ASSERT_EQ(plat::FindFirst("C:\\NL\\NODELIST.123", 0x37, rec), plat::kOk);
  EXPECT_EQ(rec.Size, 5) << "the spelling a path of that name opens";
  EXPECT_EQ(plat::FindNext(rec), plat::kErrNoMoreFiles);
}

TEST_F(FindFilesTest, EntriesDeletedDuringTheSearchAreSkipped) {
  plat::SearchRec rec;
  ASSERT_EQ(plat::FindFirst("C:\\NL\\NODELIST.???", 0x37, rec), plat::kOk);
  EXPECT_EQ(rec.Name, "NODELIST");
  // NODELIST.116 is the next name in order, so FindNext has to pass over it to reach NODELIST.123.
  std::filesystem::remove(scratch_.HostPath("nl/NODELIST.116"));
  ASSERT_EQ(plat::FindNext(rec), plat::kOk);
  EXPECT_EQ(rec.Name, "NODELIST.123");
}

TEST_F(FindFilesTest, RelativePatternsUseTheCurrentDirectory) {
  char saved[4096];
  // ChangeDir moves the whole process, so the host directory is kept here and put back at the end
  // for the tests that follow.
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(plat::ChangeDir("C:\\NL"), plat::kOk);
  EXPECT_EQ(FindAll("NODEDIFF.*", 0x37), (Names{"NODEDIFF.123"}));
  EXPECT_EQ(FindAll("C:NODEDIFF.*", 0x37), (Names{"NODEDIFF.123"}));
  ASSERT_EQ(chdir(saved), 0);
}

TEST_F(FindFilesTest, ErrorsForNothingAndBadDirectories) {
  int rc = 0;
  EXPECT_TRUE(FindAll("C:\\NL\\NOTHING.*", 0x37, &rc).empty());
  EXPECT_EQ(rc, plat::kErrNoMoreFiles);
  FindAll("C:\\MISSING\\*.*", 0x37, &rc);
  EXPECT_EQ(rc, plat::kErrPathNotFound);
  // A file used as a directory gives the same error as a directory that does not exist.
  FindAll("C:\\NL\\NODELIST.123\\*.*", 0x37, &rc);
  EXPECT_EQ(rc, plat::kErrPathNotFound);
  FindAll("Q:\\*.*", 0x37, &rc);
  EXPECT_EQ(rc, plat::kErrInvalidDrive);
  // Ordinary files come back with mask 0, but asking for the volume attribute alone must not
  // return them.
  FindAll("C:\\NL\\*.*", plat::kAttrVolume, &rc);
  EXPECT_EQ(rc, plat::kErrNoMoreFiles) << "there are no volume labels";
}

}  // namespace
