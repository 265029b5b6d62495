// Files put in place whole, and the run's own work directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "common/fileops.h"
#include "common/output_file.h"
#include "common/work_directory.h"
#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "platform/files.h"
#include "tests/support/scratch.h"

namespace {

using txtest::ScratchDir;

// A failed ASSERT here returns only from this helper; the failure is recorded, but the calling
// test runs on.
void WriteTemp(const tx::OutputFile& out, const std::string& text) {
  plat::File f;
  ASSERT_EQ(plat::Open(f, out.TempPath(), plat::Access::Write, plat::Share::DenyNone), 0);
  ASSERT_EQ(plat::Write(f, text.data(), text.size()), 0);
}

// Create makes the temporary, the caller fills it through its path, and the final name changes
// only at Commit.
TEST(OutputFile, TheFinalNameKeepsTheOldFileUntilTheCommit) {
  ScratchDir scratch;
  scratch.WriteFile("NODEX.DAT", "old");
  tx::OutputFile out;
  ASSERT_EQ(out.Create("C:\\NODEX.DAT"), 0);
  // The temporary lies in the target's own directory, so the rename in Commit never has to cross
  // volumes.
  EXPECT_EQ(tx::DirectoryOf(out.TempPath()), "C:\\");
  EXPECT_TRUE(plat::WildcardMatch(tx::FileNameOf(out.TempPath()), tx::kOutputTempPattern));
  WriteTemp(out, "new");
  EXPECT_EQ(scratch.ReadFile("NODEX.DAT"), "old");
  ASSERT_EQ(out.Commit(), 0);
  EXPECT_EQ(scratch.ReadFile("NODEX.DAT"), "new");
  EXPECT_FALSE(out.Pending());
  EXPECT_EQ(scratch.Entries(), std::vector<std::string>{"NODEX.DAT"});
}

TEST(OutputFile, DroppedOrFailedItLeavesTheOldFileAndNoTemporary) {
  ScratchDir scratch;
  scratch.WriteFile("NODEX.DAT", "old");
  {
    tx::OutputFile out;
    ASSERT_EQ(out.Create("C:\\NODEX.DAT"), 0);
    WriteTemp(out, "half");
  }  // an error unwound through it
  EXPECT_EQ(scratch.Entries(), std::vector<std::string>{"NODEX.DAT"});
  // Commit can fail at the sync or at the rename. FailNth makes the first such call return
  // kErrWrite, and Commit must hand that code on.
  for (plat::faults::Operation op : {plat::faults::Operation::Sync, plat::faults::Operation::Rename}) {
    tx::OutputFile out;
    ASSERT_EQ(out.Create("C:\\NODEX.DAT"), 0);
    WriteTemp(out, "new");
    plat::faults::FailNth(op, 1, plat::kErrWrite);
    EXPECT_EQ(out.Commit(), plat::kErrWrite);
    plat::faults::Clear();
    EXPECT_EQ(scratch.ReadFile("NODEX.DAT"), "old");
    // The object is still alive here, so a failed Commit has to remove the temporary itself and
    // cannot leave it to the destructor.
    EXPECT_EQ(scratch.Entries(), std::vector<std::string>{"NODEX.DAT"});
  }
}

TEST(OutputFile, LeftoversOfAKilledRunAreRemovedAndNothingElse) {
  ScratchDir scratch;
  // Two of the five names are temporaries. $TY00001.$$$ misses the pattern by one letter and
  // TX00001.$$$ by its missing $, so a looser match would delete files that are not ours.
  for (const char* name : {"$TX0A1B2.$$$", "$TX00001.$$$", "NODEX.DAT", "$TY00001.$$$", "TX00001.$$$"})
    scratch.WriteFile(name, "x");
  tx::RemoveLeftoverTemporaries("C:\\");
  EXPECT_EQ(scratch.Entries(), (std::vector<std::string>{"$TY00001.$$$", "NODEX.DAT", "TX00001.$$$"}));
}

TEST(WorkDirectory, IsPrivateAndGoesWithItsRun) {
  ScratchDir scratch;
  scratch.MakeDirs("TMP");
  std::string path;
  {
    tx::WorkDirectory work;
    ASSERT_EQ(work.Create("C:\\TMP\\"), 0);
    path = work.Path();
    EXPECT_EQ(path.rfind("C:\\TMP\\TXW", 0), 0u) << path;
    struct stat st;
    ASSERT_EQ(stat(scratch.HostPath("TMP/" + path.substr(7, 8)).c_str(), &st), 0);
    // The mask drops the file type bits. The owner has all three permissions, group and others
    // none.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // With a file inside, the directory cannot simply be removed; its contents have to go first
    // when work leaves its scope.
    scratch.WriteFile("TMP/" + path.substr(7, 8) + "/$ME$0000", "run");
    // A live run's directory is never another run's to remove.
    tx::RemoveEndedWorkDirectories("C:\\TMP\\");
    EXPECT_TRUE(scratch.Exists("TMP/" + path.substr(7, 8) + "/$ME$0000"));
  }
  EXPECT_TRUE(scratch.Entries("TMP").empty());
}

TEST(WorkDirectory, TheDirectoriesOfEndedRunsAreRemoved) {
  ScratchDir scratch;
  scratch.MakeDirs("TMP/TXW00001");
  scratch.WriteFile("TMP/TXW00001/RUN.LCK", "");  // its lock is free: the run has ended
  scratch.WriteFile("TMP/TXW00001/$ME$0000", "stale");
  scratch.MakeDirs("TMP/TXW00002");  // no lock yet: a run that is just starting
  scratch.MakeDirs("TMP/OTHER");
  scratch.WriteFile("victim", "precious");
  // This has the name of a work directory but is a link to a file outside TMP. The cleanup must
  // neither remove the link nor follow it to the victim.
  std::filesystem::create_symlink(scratch.HostPath("victim"), scratch.HostPath("TMP/TXW00003"));
  tx::RemoveEndedWorkDirectories("C:\\TMP\\");
  EXPECT_EQ(scratch.Entries("TMP"), (std::vector<std::string>{"OTHER", "TXW00002", "TXW00003"}));
  EXPECT_EQ(scratch.ReadFile("victim"), "precious");
}

TEST(WorkDirectory, ANamePlantedAsALinkIsPassedOver) {
  ScratchDir scratch;
  scratch.MakeDirs("TMP");
  scratch.MakeDirs("ELSEWHERE");
  // Every name the run could take, planted: it must fail rather than follow.
  tx::WorkDirectory probe;
  ASSERT_EQ(probe.Create("C:\\TMP\\"), 0);
  // The probe shows a name that Create picks and then gives it up, so that a link can be planted
  // there.
  const std::string taken = probe.Path().substr(7, 8);
  probe.Remove();
  std::filesystem::create_directory_symlink(scratch.HostPath("ELSEWHERE"), scratch.HostPath("TMP/" + taken));
  tx::WorkDirectory work;
  ASSERT_EQ(work.Create("C:\\TMP\\"), 0);
  // Create has to succeed under another name, and the empty ELSEWHERE shows that nothing was made
  // through the link.
  EXPECT_NE(work.Path(), "C:\\TMP\\" + taken + "\\");
  EXPECT_TRUE(scratch.Entries("ELSEWHERE").empty());
}

}  // namespace
