// The sort stream and the merge: runs on disk, passes of ten, duplicates and
// the errors of a merge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/buffered_file.h"
#include "common/errors.h"
#include "common/exitproc.h"
#include "compile/sort.h"
#include "platform/files.h"
#include "tests/support/sort_fixture.h"

namespace {

using tx::SortSpec;

constexpr int32_t kSize = 16;

// A 16-byte record: a payload in bytes 0-7 and the key, big-endian, in 8-15.
std::string Rec(uint64_t key, uint64_t payload = 0) {
  std::string r(kSize, '\0');
  for (int i = 0; i < 8; ++i) {
    r[static_cast<size_t>(i)] = static_cast<char>(payload >> (8 * (7 - i)));
    r[static_cast<size_t>(8 + i)] = static_cast<char>(key >> (8 * (7 - i)));
  }
  return r;
}
uint64_t KeyOf(const std::string& r) {
  uint64_t v = 0;
  for (int i = 8; i < 16; ++i) v = v << 8 | static_cast<uint8_t>(r[static_cast<size_t>(i)]);
  return v;
}
uint64_t PayloadOf(const std::string& r) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = v << 8 | static_cast<uint8_t>(r[static_cast<size_t>(i)]);
  return v;
}

const SortSpec kByKey = SortSpec::ByBytes(kSize, {8, 16});

// The larger payload wins among equal keys.
int PreferLargerPayload(const uint8_t* fresh, const uint8_t* kept) {
  return std::memcmp(kept, fresh, 8) < 0 ? -1 : 1;
}

class SortMergeTest : public txtest::SortTest {
 protected:
  // Writes the records through a sort stream; returns the number of runs.
  int Stream(const std::vector<std::string>& records, const SortSpec& sortSpec = kByKey,
             int32_t buffer = tx::kSortStreamBuffer) {
    tx::BufferedFile stream;
    sort_.emplace(sortSpec, work);
    EXPECT_EQ(sort_->OpenStream(stream, buffer), 0);
    for (const std::string& r : records) EXPECT_EQ(stream.Write(r.data(), static_cast<int32_t>(r.size())), 0);
    EXPECT_EQ(stream.Flush(), 0);
    int runs = tx::ExternalSort::RunCount(stream);
    EXPECT_EQ(stream.Close(true), 0);
    return runs;
  }

  std::vector<std::string> Records(const std::string& bytes) const {
    std::vector<std::string> records;
    for (size_t i = 0; i + kSize <= bytes.size(); i += kSize) records.push_back(bytes.substr(i, kSize));
    EXPECT_EQ(bytes.size() % kSize, 0u);
    return records;
  }
  std::vector<std::string> Output() const { return Records(ReadTmp("$ME$.$1")); }

  int Merge(bool dropDuplicates, int32_t& count, int runs, bool progress = false) {
    if (!sort_) sort_.emplace(kByKey, work);
    return sort_->Merge(progress, dropDuplicates, count, "C:\\TMP\\$ME$.$1", runs);
  }

  // The sort of the last Stream.
  std::optional<tx::ExternalSort> sort_;
};

TEST_F(SortMergeTest, NoRecordsWriteNoRunAndNoOutput) {
  EXPECT_EQ(Stream({}), 0);
  int32_t count = -1;
  EXPECT_EQ(Merge(true, count, 0, true), 0);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(SortMergeTest, OneFullBufferIsOneSortedRun) {
  // 262,144 records of 16 bytes fill the 4 MB buffer exactly.
  const int n = tx::kSortStreamBuffer / kSize;
  std::vector<std::string> records;
  for (int i = 0; i < n; ++i) records.push_back(Rec(static_cast<uint64_t>((i * 7919) % n), static_cast<uint64_t>(i)));
  ASSERT_EQ(Stream(records), 1);
  EXPECT_EQ(WorkFiles(), std::vector<std::string>{"$ME$0000"});
  // The run is sorted as it lies on disk.
  std::vector<std::string> run = Records(ReadTmp("$ME$0000"));
  ASSERT_EQ(run.size(), records.size());
  for (size_t i = 0; i < run.size(); ++i) ASSERT_EQ(KeyOf(run[i]), i);

  int32_t count = 0;
  ASSERT_EQ(Merge(false, count, 1, true), 0);
  EXPECT_EQ(count, n);
  EXPECT_EQ(Output(), run);
  EXPECT_EQ(WorkFiles(), std::vector<std::string>{"$ME$.$1"});
}

TEST_F(SortMergeTest, ElevenRunsMergeInTwoPasses) {
  // Runs of ten records; 110 records in eleven runs.
  std::vector<std::string> records;
  for (int i = 0; i < 110; ++i) records.push_back(Rec(static_cast<uint64_t>((i * 37) % 110), static_cast<uint64_t>(i)));
  ASSERT_EQ(Stream(records, kByKey, 10 * kSize), 11);
  ASSERT_EQ(WorkFiles().size(), 11u);
  EXPECT_EQ(WorkFiles().back(), "$ME$000A");

  int32_t count = 0;
  ASSERT_EQ(Merge(true, count, 11, true), 0);
  EXPECT_EQ(count, 110);
  std::vector<std::string> out = Output();
  ASSERT_EQ(out.size(), 110u);
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(KeyOf(out[i]), i);
  // Every run, the intermediate one too, is gone.
  EXPECT_EQ(WorkFiles(), std::vector<std::string>{"$ME$.$1"});
  // The bar rose from nothing to full.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front().first, 0);
  EXPECT_EQ(shown.back(), std::make_pair(1, 1));
}

TEST_F(SortMergeTest, FirstPassOfElevenRunsWritesRunElevenThatWaitsBehindRunTen) {
  // The final output cannot be created, so the merge stops at the second
  // pass and leaves what that pass was to read.
  std::vector<std::string> records;
  for (int i = 0; i < 110; ++i) records.push_back(Rec(static_cast<uint64_t>(109 - i)));
  ASSERT_EQ(Stream(records, kByKey, 10 * kSize), 11);
  int32_t count = 0;
  int rc = tx::ExternalSort(kByKey, work).Merge(false, true, count, "C:\\NOWHERE\\OUT", 11);
  EXPECT_EQ(rc, 3);
  EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"$ME$000A", "$ME$000B"}));
  std::vector<std::string> merged = Records(ReadTmp("$ME$000B"));
  ASSERT_EQ(merged.size(), 100u);
  // Runs 0 to 9 held the keys 109 down to 10.
  for (size_t i = 0; i < merged.size(); ++i) EXPECT_EQ(KeyOf(merged[i]), 10 + i);
}

TEST_F(SortMergeTest, OutputThatCannotBeCreatedIsReportedAndReturned) {
  ASSERT_EQ(Stream({Rec(2), Rec(1)}), 1);
  int32_t count = 0;
  int rc = tx::ExternalSort(kByKey, work).Merge(false, true, count, "C:\\NOWHERE\\OUT", 1);
  EXPECT_EQ(rc, 3);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(output.Text(), "1Unexpected error 3 Path not found\n1Caused by C:\\NOWHERE\\OUT\n");
  EXPECT_EQ(tx::FirstErrorCode(), 3);
  // The fatal handler is back in force afterwards.
  EXPECT_EQ(tx::GetFileErrorHandler(), &tx::FatalReporter);
}

TEST_F(SortMergeTest, MissingRunIsReportedWithItsName) {
  ASSERT_EQ(Stream({Rec(1)}), 1);
  int32_t count = 0;
  EXPECT_EQ(Merge(true, count, 2), 2);
  EXPECT_NE(output.Text().find("1Unexpected error 2 File not found\n1Caused by C:\\TMP\\$ME$0001\n"), std::string::npos)
      << output.Text();
}

TEST_F(SortMergeTest, AnEarlierErrorOfTheRunDoesNotStopTheMerge) {
  // Some other part of the run recorded an error before the compile phase.
  tx::UnexpectedReporter(5, "C:\\BBS\\FILES.BBS");
  output.Clear();
  ASSERT_EQ(Stream({Rec(2), Rec(1)}), 1);
  int32_t count = 0;
  EXPECT_EQ(Merge(true, count, 1), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(output.Text(), "");
}

struct DuplicateCase {
  const char* Name;
  bool Drop;
  tx::RecordPrefer Prefer;
  std::vector<uint64_t> Payloads;  // of key 5 in the output, in order
};

TEST_F(SortMergeTest, EqualRecordsInDifferentRuns) {
  const std::vector<DuplicateCase> cases = {
      {"kept both without dropping", false, nullptr, {1, 2}},
      {"the first merged kept (the lower slot)", true, nullptr, {1}},
      {"the preferred one kept", true, PreferLargerPayload, {2}},
  };
  for (const DuplicateCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Run 0: keys 4, 5; run 1: keys 5, 6.
    SortSpec sortSpec = kByKey;
    sortSpec.Prefer = c.Prefer;
    ASSERT_EQ(Stream({Rec(5, 1), Rec(4), Rec(5, 2), Rec(6)}, sortSpec, 2 * kSize), 2);
    int32_t count = 0;
    ASSERT_EQ(Merge(c.Drop, count, 2), 0);
    std::vector<uint64_t> payloads;
    std::vector<uint64_t> keys;
    for (const std::string& r : Output()) {
      keys.push_back(KeyOf(r));
      if (KeyOf(r) == 5) payloads.push_back(PayloadOf(r));
    }
    EXPECT_EQ(payloads, c.Payloads);
    EXPECT_EQ(count, static_cast<int32_t>(keys.size()));
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  }
}

TEST_F(SortMergeTest, PreferReplacesTheLastRecordOfAFullOutputBuffer) {
  // The output buffer holds 4,080 records; the duplicate of the 4,080th
  // arrives while that buffer is full and not yet written.
  const uint64_t perBuffer = tx::kMergeBuffer / kSize;
  std::vector<std::string> records;
  for (uint64_t k = 0; k < perBuffer + 10; ++k) records.push_back(Rec(k, 1));
  records.push_back(Rec(perBuffer - 1, 9));
  SortSpec sortSpec = kByKey;
  sortSpec.Prefer = PreferLargerPayload;
  // Two runs, so that the pair meets in the merge.
  ASSERT_EQ(Stream(records, sortSpec, static_cast<int32_t>((perBuffer + 10) * kSize)), 2);
  int32_t count = 0;
  ASSERT_EQ(Merge(true, count, 2), 0);
  std::vector<std::string> out = Output();
  ASSERT_EQ(out.size(), perBuffer + 10);
  EXPECT_EQ(count, static_cast<int32_t>(perBuffer + 10));
  EXPECT_EQ(PayloadOf(out[perBuffer - 1]), 9u);
  EXPECT_EQ(PayloadOf(out[perBuffer]), 1u);
}

TEST_F(SortMergeTest, ARecordOfAllOnesIsKept) {
  // The "nothing written yet" state must not be a record a run can hold.
  const std::string ones(kSize, '\xFF');
  ASSERT_EQ(Stream({ones, ones, Rec(1)}, SortSpec::ByBytes(kSize, {0, 16})), 1);
  int32_t count = 0;
  ASSERT_EQ(Merge(true, count, 1), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Output(), (std::vector<std::string>{Rec(1), ones}));
}

TEST_F(SortMergeTest, DropsDuplicatesWithinOneRunToo) {
  ASSERT_EQ(Stream({Rec(3), Rec(3), Rec(1), Rec(3), Rec(1)}), 1);
  int32_t count = 0;
  ASSERT_EQ(Merge(true, count, 1), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Output(), (std::vector<std::string>{Rec(1), Rec(3)}));
}

TEST_F(SortMergeTest, ManyRunsOfRandomRecordsEqualSortAndUnique) {
  // 2,000 records in 27 runs of 75: three passes.
  std::vector<std::string> records;
  std::vector<uint8_t> bytes = txtest::RandomRecords(2000, kSize, 99, 6);
  for (size_t i = 0; i < 2000; ++i) records.emplace_back(reinterpret_cast<const char*>(&bytes[i * kSize]), kSize);
  const SortSpec whole = SortSpec::ByBytes(kSize, {0, 16});
  ASSERT_EQ(Stream(records, whole, 75 * kSize), 27);
  int32_t count = 0;
  ASSERT_EQ(Merge(true, count, 27, true), 0);
  std::sort(records.begin(), records.end(), [](const std::string& a, const std::string& b) {
    return std::memcmp(a.data(), b.data(), kSize) < 0;
  });
  records.erase(std::unique(records.begin(), records.end()), records.end());
  EXPECT_EQ(Output(), records);
  EXPECT_EQ(count, static_cast<int32_t>(records.size()));
}

TEST_F(SortMergeTest, RunFileIsNotWrittenThroughALink) {
  // Someone who can write to the work directory plants the first run's name.
  scratch.WriteFile("victim", "precious");
  std::filesystem::create_symlink(scratch.HostPath("victim"), scratch.HostPath("TMP/$ME$0000"));
  tx::BufferedFile stream;
  const tx::ExternalSort sort(kByKey, work);
  ASSERT_EQ(sort.OpenStream(stream, 4 * kSize), 0);
  tx::ScopedErrorHandler silent(tx::SilentReporter);
  std::string r = Rec(1);
  stream.Write(r.data(), kSize);
  EXPECT_NE(stream.Flush(), 0);
  stream.Close(true);
  EXPECT_EQ(scratch.ReadFile("victim"), "precious");
}

TEST_F(SortMergeTest, MergeOutputIsNotWrittenThroughALink) {
  ASSERT_EQ(Stream({Rec(2), Rec(1)}), 1);
  scratch.WriteFile("victim", "precious");
  std::filesystem::create_symlink(scratch.HostPath("victim"), scratch.HostPath("TMP/$ME$.$1"));
  int32_t count = 0;
  EXPECT_NE(Merge(true, count, 1), 0);
  EXPECT_EQ(scratch.ReadFile("victim"), "precious");
  EXPECT_NE(output.Text().find("1Caused by C:\\TMP\\$ME$.$1\n"), std::string::npos) << output.Text();
}

TEST_F(SortMergeTest, RunWriteErrorGoesToTheFatalHandler) {
  // Without a work directory the first run cannot be created: the default
  // handler names the run and ends the program with the code.
  work.Directory = "C:\\MISSING\\";
  tx::BufferedFile stream;
  const tx::ExternalSort sort(kByKey, work);
  ASSERT_EQ(sort.OpenStream(stream, 2 * kSize), 0);
  std::string r = Rec(1);
  stream.Write(r.data(), kSize);
  stream.Write(r.data(), kSize);
  try {
    stream.Write(r.data(), kSize);
    FAIL() << "the program did not end";
  } catch (const tx::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 3);
  }
  EXPECT_EQ(output.Text(), "C:\\MISSING\\$ME$0000 Path not found\n");
}

TEST_F(SortMergeTest, RunNamesAreFourUpperCaseHexDigits) {
  EXPECT_EQ(work.RunFileName(0), "C:\\TMP\\$ME$0000");
  EXPECT_EQ(work.RunFileName(11), "C:\\TMP\\$ME$000B");
  EXPECT_EQ(work.RunFileName(0xBEEF), "C:\\TMP\\$ME$BEEF");
}

}  // namespace

namespace {

// Another program (or a crash) that takes a run away must not cost records
// without a word.
TEST_F(SortMergeTest, ARunThatIsMissingOrCutShortIsAnError) {
  struct Case {
    const char* What;
    void (*Spoil)(txtest::ScratchDir& scratch);
    int Error;
  } cases[] = {
      {"missing", [](txtest::ScratchDir& s) { std::filesystem::remove(s.HostPath("TMP/$ME$0001")); }, 2},
      {"short", [](txtest::ScratchDir& s) { std::filesystem::resize_file(s.HostPath("TMP/$ME$0001"), 16); }, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    output.Clear();
    std::vector<std::string> records;
    for (int i = 0; i < 30; ++i) records.push_back(Rec(static_cast<uint64_t>(i)));
    ASSERT_EQ(Stream(records, kByKey, 10 * kSize), 3);
    c.Spoil(scratch);
    int32_t count = 0;
    EXPECT_EQ(Merge(true, count, 3), c.Error);
    EXPECT_NE(output.Text().find("1Caused by C:\\TMP\\$ME$0001"), std::string::npos) << output.Text();
    tx::CleanWorkFiles(work, {});
  }
}

}  // namespace
