// Removing the sort's work files and the in-use check of an index's files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile/sort.h"
#include "platform/files.h"
#include "tests/support/sort_fixture.h"

namespace {

class CleanWorkFilesTest : public txtest::SortTest {
 protected:
  void SetUp() override {
    SortTest::SetUp();
    MakeFiles();
  }
  void MakeFiles() {
    // The first four names begin with $ME$ and must go; $MEX is a near miss that must stay.
    for (const char* name : {"$ME$0000", "$ME$000B", "$ME$.$1", "$ME$.$3", "NODELIST.001", "ME.TXT", "$MEX"})
      scratch.WriteFile(std::string("TMP/") + name, "x");
    scratch.WriteFile("V7/NODEX.NDX", "index");
    scratch.WriteFile("V7/NODEX.DAT", "data");
  }
  const std::vector<std::string> kOthers = {"$MEX", "ME.TXT", "NODELIST.001"};
  // Two targets exist, one is an empty name, one is missing from an existing directory and one
  // lies in a missing directory.
  const std::vector<std::string> kTargets = {"C:\\V7\\NODEX.NDX", "", "C:\\V7\\NODEX.DAT", "C:\\V7\\SYSOP.NDX",
                                             "C:\\NODIR\\X.NDX"};
};

TEST_F(CleanWorkFilesTest, RemovesEveryWorkFileOfTheSortAndNothingElse) {
  MakeFiles();
  EXPECT_EQ(tx::CleanWorkFiles(work, {}), 0);
  EXPECT_EQ(WorkFiles(), kOthers);
  // The index survives because the call names no targets.
  EXPECT_TRUE(scratch.Exists("V7/NODEX.NDX"));
}

TEST_F(CleanWorkFilesTest, FreeTargetsAreDeleted) {
  // Missing files and missing directories count as free.
  EXPECT_EQ(tx::CleanWorkFiles(work, kTargets), 0);
  EXPECT_FALSE(scratch.Exists("V7/NODEX.NDX"));
  EXPECT_FALSE(scratch.Exists("V7/NODEX.DAT"));
  EXPECT_EQ(WorkFiles(), kOthers);
}

TEST_F(CleanWorkFilesTest, TargetInUseIsReportedAndNoTargetIsDeleted) {
  plat::File holder;
  // The held file is the third target, behind the free NODEX.NDX, so deleting targets while still
  // checking them would already have removed the index. All checks have to come before the first
  // deletion.
  ASSERT_EQ(plat::Open(holder, "C:\\V7\\NODEX.DAT", plat::Access::Read, plat::Share::DenyReadWrite), 0);
  // 32 is the system's code for a sharing violation.
  EXPECT_EQ(tx::CleanWorkFiles(work, kTargets), 32);
  EXPECT_TRUE(scratch.Exists("V7/NODEX.NDX"));
  EXPECT_EQ(scratch.ReadFile("V7/NODEX.DAT"), "data");
  // The probe is silent: the caller words the in-use line.
  EXPECT_EQ(output.Text(), "");
  // The holder has to be closed first, or the second call would return 32 again.
  plat::Close(holder);
  EXPECT_EQ(tx::CleanWorkFiles(work, kTargets), 0);
  EXPECT_FALSE(scratch.Exists("V7/NODEX.DAT"));
}

TEST_F(CleanWorkFilesTest, TargetReadByAMailerSharingItIsInUseToo) {
  // A mailer that reads the index while denying writes still blocks it.
  plat::File holder;
  // This holder still lets others read, so a check that merely opened the file for shared reading
  // would succeed and miss it.
  ASSERT_EQ(plat::Open(holder, "C:\\V7\\NODEX.NDX", plat::Access::Read, plat::Share::DenyWrite), 0);
  EXPECT_EQ(tx::CleanWorkFiles(work, kTargets), 32);
  EXPECT_TRUE(scratch.Exists("V7/NODEX.DAT"));
}

TEST_F(CleanWorkFilesTest, MissingWorkDirectoryIsNoError) {
  // Without the directory there are no work files to remove, so the result is 0, unlike writing a
  // run there, which fails.
  work.Directory = "C:\\NOTMP\\";
  EXPECT_EQ(tx::CleanWorkFiles(work, {}), 0);
}

}  // namespace
