// How a list is put in place, and what is left when that cannot be done: the
// old list is whole after every failure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fileareas/lists/file_lists.h"
#include "platform/files.h"
#include "tests/fileareas/file_lists_fixture.h"

namespace txtest {
namespace {

// Drives tx::UpdateFilesBbs into failures and checks what is on disk, in the log and in the error
// count. The new list is written to FILES.$$$ beside the old one and then renamed over it, so the
// old list has to stay whole until the last step. Faults are set before the call and hit the first
// operation of their kind; the fixture clears them when the test ends. An error recorded earlier
// in the run behaves differently from one met during the rewrite: it blocks the replacement but
// leaves the finished temporary.
constexpr char kOldList[] = "A.ZIP        a\r\nNODELIST.Z16 old\r\n";
constexpr char kNewList[] = "A.ZIP        a\r\nNODELIST.Z23 new\r\n";

class ListReplacement : public FileListsTest {
 protected:
  // The two jobs turn kOldList into kNewList.
  ListReplacement() {
    Put("BBS/FILES.BBS", kOldList);
    Job("C:\\BBS\\NODELIST.Z16", std::nullopt);
    Job("C:\\BBS\\NODELIST.Z23", "new");
  }
};

TEST_F(ListReplacement, AfterAnEarlierUnexpectedErrorNothingIsReplacedAndTheTemporaryStays) {
  tx::UnexpectedReporter(5, "C:\\ELSEWHERE");
  // Cleared so that the empty log expected below speaks for the update alone.
  log_.Clear();

  // The code recorded before the call comes back, though the update itself met no failure.
  EXPECT_EQ(tx::UpdateFilesBbs(ctx_, jobs_), 5);

  EXPECT_EQ(Read("BBS/FILES.BBS"), kOldList);
  EXPECT_EQ(Read("BBS/FILES.$$$"), kNewList);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ListReplacement, AfterAnEarlierUnexpectedErrorAGoneListIsNotDeleted) {
  Put("BBS/FILES.BBS", "NODELIST.Z16 old\r\n");
  tx::UnexpectedReporter(5, "C:\\ELSEWHERE");

  tx::UpdateFilesBbs(ctx_, jobs_);

  EXPECT_EQ(Read("BBS/FILES.BBS"), "NODELIST.Z16 old\r\n");
}

// A fault at one step of the rewrite, and the lines it is reported with.
struct FaultCase {
  const char* what;
  plat::faults::Operation operation;
  int error;
  std::vector<std::string> lines;
};

class ListFaults : public ListReplacement, public ::testing::WithParamInterface<FaultCase> {};

// A failure inside the rewrite is counted and logged, but the return value stays 0, and the
// temporary is removed.
TEST_P(ListFaults, LeaveTheOldListWhole) {
  const FaultCase& c = GetParam();
  plat::faults::FailNth(c.operation, 1, c.error);

  EXPECT_EQ(tx::UpdateFilesBbs(ctx_, jobs_), 0);

  EXPECT_EQ(Read("BBS/FILES.BBS"), kOldList);
  EXPECT_EQ(scratch_.Entries("BBS"), std::vector<std::string>{"FILES.BBS"});
  EXPECT_EQ(run_.ErrorCount, 1);
  EXPECT_EQ(log_.Lines(), c.lines);
}

// The failed rename logs two lines and still counts as one error.
INSTANTIATE_TEST_SUITE_P(
    Steps, ListFaults,
    ::testing::Values(
        FaultCase{"Write", plat::faults::Operation::Write, 101,
                  {"1Cannot update C:\\BBS\\FILES.BBS Disk write error (Disk full?)"}},
        FaultCase{"Sync", plat::faults::Operation::Sync, 29, {"1Cannot update C:\\BBS\\FILES.BBS Write fault"}},
        FaultCase{"Rename", plat::faults::Operation::Rename, 5,
                  {"1Error moving file: File access denied",
                   "1-Move(C:\\BBS\\FILES.$$$ to C:\\BBS\\FILES.BBS)"}}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.what); });

TEST_F(ListReplacement, AReplacementThatFailsForOneListLeavesTheNextToBeDone) {
  Put("OLD/FILES.BBS", kOldList);
  Job("C:\\OLD\\NODELIST.Z16", std::nullopt);
  // Only the first rename fails. BBS was queued first and takes the fault; OLD then goes through.
  plat::faults::FailNth(plat::faults::Operation::Rename, 1, 5);

  tx::UpdateFilesBbs(ctx_, jobs_);

  EXPECT_EQ(Read("BBS/FILES.BBS"), kOldList);
  EXPECT_EQ(Read("OLD/FILES.BBS"), "A.ZIP        a\r\n");
  EXPECT_EQ(run_.ErrorCount, 1);
}

// C:\NOPE does not exist, so its temporary cannot be made. The list after it is still written,
// from nothing.
TEST_F(FileListsTest, AListThatCannotBeMadeIsReportedAndSkipped) {
  Job("C:\\NOPE\\NODELIST.Z23", "new");
  Job("C:\\BBS\\NODELIST.Z23", "new");

  EXPECT_EQ(tx::UpdateFilesBbs(ctx_, jobs_), 0);

  EXPECT_EQ(log_.Lines(), std::vector<std::string>{"1Cannot update C:\\NOPE\\FILES.BBS Path not found"});
  EXPECT_EQ(run_.ErrorCount, 1);
  EXPECT_EQ(Read("BBS/FILES.BBS"), "NODELIST.Z23 new\r\n");
}

TEST_F(FileListsTest, ATemporaryThatIsALinkIsNotWrittenThrough) {
  const std::string outside = scratch_.HostPath("OUTSIDE.TXT");
  Put("OUTSIDE.TXT", "not to be touched\r\n");
  // symlink takes paths of the host, not DOS names. Opening the temporary through this link would
  // overwrite OUTSIDE.TXT, so the update must refuse it and count an error.
  ASSERT_EQ(symlink(outside.c_str(), scratch_.HostPath("BBS/FILES.$$$").c_str()), 0);
  Put("BBS/FILES.BBS", kOldList);
  Job("C:\\BBS\\NODELIST.Z23", "new");

  tx::UpdateFilesBbs(ctx_, jobs_);

  EXPECT_EQ(Read("OUTSIDE.TXT"), "not to be touched\r\n");
  EXPECT_EQ(Read("BBS/FILES.BBS"), kOldList);
  EXPECT_EQ(run_.ErrorCount, 1);
}

TEST_F(FileListsTest, AReadOnlyListStaysReadOnly) {
  Put("BBS/FILES.BBS", kOldList);
  ASSERT_EQ(plat::SetAttributes("C:\\BBS\\FILES.BBS", plat::kAttrReadOnly), 0);
  Job("C:\\BBS\\NODELIST.Z16", std::nullopt);
  Job("C:\\BBS\\NODELIST.Z23", "new");

  tx::UpdateFilesBbs(ctx_, jobs_);

  EXPECT_EQ(Read("BBS/FILES.BBS"), kNewList);
  uint16_t attributes = 0;
  ASSERT_EQ(plat::GetAttributes("C:\\BBS\\FILES.BBS", attributes), 0);
  // The file in place is a new one, so the attribute has to be carried over. Hidden is not added,
  // as it is for DESCRIPT.ION.
  EXPECT_EQ(attributes, plat::kAttrReadOnly);
}

}  // namespace
}  // namespace txtest
