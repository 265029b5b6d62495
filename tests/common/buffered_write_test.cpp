/*
 * Checks the writing side of BufferedFile against what has really reached the disk. Write gathers
 * records in the buffer, and the block goes out through Hook when the next record does not fit, on
 * Flush, or on Close when a file is open. Most tests look at the file between these steps to see
 * which bytes are still waiting. Tests of failing calls install a silent handler so that the error
 * comes back as a return value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/buffered_file.h"
#include "common/errors.h"
#include "tests/support/scratch.h"

namespace {

using tx::BufferedFile;

class BufferedWriting : public ::testing::Test {
 protected:
  std::string Disk(const char* name) const { return scratch.ReadFile(name); }
  txtest::ScratchDir scratch;
};

// Four records of 4 bytes fill the 16-byte buffer, but a full buffer alone does not cause a write.
// Position counts waiting bytes too, so it reaches 17 while Transferred is 16.
TEST_F(BufferedWriting, WritesThatExactlyFillTheBufferStayPending) {
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\OUT.DAT", tx::kModeWriteNew, 16), 0);
  for (const char* record : {"aaaa", "bbbb", "cccc", "dddd"}) ASSERT_EQ(f.Write(record, 4), 0);
  EXPECT_EQ(f.Pending, 16);
  EXPECT_EQ(Disk("OUT.DAT"), "");
  ASSERT_EQ(f.Write("e", 1), 0);  // the next write flushes the full buffer first
  EXPECT_EQ(Disk("OUT.DAT"), "aaaabbbbccccdddd");
  EXPECT_EQ(f.Transferred, 16);
  EXPECT_EQ(f.Position, 17);
  EXPECT_EQ(f.RecordStart, 16);
  ASSERT_EQ(f.Close(true), 0);
  EXPECT_EQ(Disk("OUT.DAT"), "aaaabbbbccccdddde");
}

TEST_F(BufferedWriting, FlushWritesWhatIsWaiting) {
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\OUT.DAT", tx::kModeWriteNew, 16), 0);
  f.Write("abc", 3);
  ASSERT_EQ(f.Flush(), 0);
  EXPECT_EQ(Disk("OUT.DAT"), "abc");
  EXPECT_EQ(f.Pending, 0);
  f.Write("de", 2);
  // Close writes out the waiting "de" whether or not it releases the buffer.
  f.Close(false);
  EXPECT_EQ(Disk("OUT.DAT"), "abcde");
}

// The size is checked before anything is flushed, so the 2 waiting bytes stay and the object can
// still be closed normally.
TEST_F(BufferedWriting, RecordLargerThanTheBufferFailsWith111) {
  tx::ScopedErrorHandler silent(tx::SilentReporter);
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\OUT.DAT", tx::kModeWriteNew, 8), 0);
  f.Write("ab", 2);
  std::string big(9, 'x');
  EXPECT_EQ(f.Write(big.data(), 9), tx::kErrBufferTooSmall);
  EXPECT_EQ(f.Pending, 2);  // what was waiting is kept
  f.Close(true);
  EXPECT_EQ(Disk("OUT.DAT"), "ab");
}

TEST_F(BufferedWriting, CreateTruncatesAnExistingFile) {
  scratch.WriteFile("OUT.DAT", "old contents");
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\OUT.DAT", tx::kModeWriteNew, 64), 0);
  // Shorter than the old text on purpose: without truncation the file would read "new contents".
  f.Write("new", 3);
  f.Close(true);
  EXPECT_EQ(Disk("OUT.DAT"), "new");
}

TEST_F(BufferedWriting, WriteInPlaceKeepsTheRest) {
  scratch.WriteFile("NODEX.NDX", "0123456789");
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\NODEX.NDX", tx::kModeWriteInPlace, 64), 0);
  f.Write("AB", 2);
  f.Close(true);
  EXPECT_EQ(Disk("NODEX.NDX"), "AB23456789");
}

// Unlike the modes for new files and appending, this one does not create the file.
TEST_F(BufferedWriting, WriteInPlaceOfAMissingFileFails) {
  tx::ScopedErrorHandler silent(tx::SilentReporter);
  BufferedFile f;
  EXPECT_EQ(f.Open("C:\\NONE.NDX", tx::kModeWriteInPlace, 64), 2);
  EXPECT_FALSE(scratch.Exists("NONE.NDX"));
}

TEST_F(BufferedWriting, AppendStartsAtTheEndAndCreatesAMissingFile) {
  constexpr uint32_t kAppend = tx::kModeWrite | tx::kModeAppend | tx::kModeDenyNone;
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\LOG.TXT", kAppend, 64), 0);
  f.Write("one\r\n", 5);
  f.Close(false);
  // Reopen uses the mode and buffer that Close(false) left in place. Position 5 is the size of the
  // existing text, so the second record lands behind the first.
  ASSERT_EQ(f.Reopen("C:\\LOG.TXT"), 0);
  EXPECT_EQ(f.Position, 5);
  f.Write("two\r\n", 5);
  f.Close(true);
  // The create bit added for the missing file did not stay in the mode.
  EXPECT_EQ(f.Mode, kAppend);
  EXPECT_EQ(Disk("LOG.TXT"), "one\r\ntwo\r\n");
}

// The bytes are dropped and 0 is returned, so the caller gets no sign that nothing was written.
TEST_F(BufferedWriting, WriteOnAReadingObjectDoesNothing) {
  scratch.WriteFile("IN.TXT", "abc");
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\IN.TXT", tx::kModeReadRecords, 64), 0);
  EXPECT_EQ(f.Write("zz", 2), 0);
  EXPECT_EQ(f.Flush(), 0);
  f.Close(true);
  EXPECT_EQ(Disk("IN.TXT"), "abc");
}

struct HookCall {
  int32_t length;
  bool flushing;
  // A copy, because the buffer is filled again after the hook returns.
  std::string data;
};
std::vector<HookCall> hookCalls;

// During the call Data and Length describe the block going out, and the flushing option tells a
// Flush from a block pushed out by a record that did not fit.
int RecordingHook(BufferedFile& f) {
  hookCalls.push_back({f.Length, (f.Options & tx::kOptFlushing) != 0,
                       std::string(reinterpret_cast<const char*>(f.Data), f.Length)});
  return 0;
}

TEST_F(BufferedWriting, AnObjectWithoutANameStillFlushesThroughItsHook) {
  hookCalls.clear();
  BufferedFile f;
  ASSERT_EQ(f.Open("", tx::kModeWriteNew, 8), 0);
  EXPECT_FALSE(f.IsOpen());
  f.Hook = RecordingHook;
  f.Write("12345", 5);
  f.Write("6789", 4);  // does not fit: the first five go out, not flushing
  ASSERT_EQ(f.Flush(), 0);
  ASSERT_EQ(f.Flush(), 0);  // an empty buffer still reaches the hook
  ASSERT_EQ(hookCalls.size(), 3u);
  EXPECT_EQ(hookCalls[0].data, "12345");
  EXPECT_FALSE(hookCalls[0].flushing);
  EXPECT_EQ(hookCalls[1].data, "6789");
  EXPECT_TRUE(hookCalls[1].flushing);
  EXPECT_EQ(hookCalls[2].length, 0);
  EXPECT_EQ(f.Options & tx::kOptFlushing, 0);
  // The sum of the blocks passed to the hook: 5 + 4 + 0.
  EXPECT_EQ(f.Transferred, 9);
  // Close of an object without a file does not flush it again.
  f.Close(true);
  EXPECT_EQ(hookCalls.size(), 3u);
}

int FailingHook(BufferedFile&) { return 101; }

TEST_F(BufferedWriting, HookErrorsGoThroughTheHandler) {
  tx::ScopedErrorHandler silent(tx::SilentReporter);
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\OUT.DAT", tx::kModeWriteNew, 4), 0);
  f.Hook = FailingHook;
  f.Write("abcd", 4);
  // The fifth byte does not fit the 4-byte buffer, so Write calls the hook first and returns its
  // 101.
  EXPECT_EQ(f.Write("e", 1), 101);
  f.Write("x", 1);
  EXPECT_EQ(f.Close(true), 101);  // the flush error, as the close went fine
}

// Direct bytes overtake the waiting ones and stand first in the file. A caller who needs the order
// of the calls must Flush before WriteDirect.
TEST_F(BufferedWriting, WriteDirectGoesPastTheBuffer) {
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\OUT.DAT", tx::kModeWriteNew, 64), 0);
  f.Write("buffered", 8);
  EXPECT_EQ(f.WriteDirect("direct", 6), 0);
  EXPECT_EQ(Disk("OUT.DAT"), "direct");
  f.Close(true);
  EXPECT_EQ(Disk("OUT.DAT"), "directbuffered");
}

// No silent handler is needed: the error is just returned and does not end the program.
TEST_F(BufferedWriting, WriteDirectWithoutAFileIsAnError) {
  BufferedFile f;
  EXPECT_NE(f.WriteDirect("x", 1), 0);
}

TEST_F(BufferedWriting, SeekWhileWritingDoesNothing) {
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\OUT.DAT", tx::kModeWriteNew, 64), 0);
  f.Write("abc", 3);
  EXPECT_EQ(f.Seek(0), 0);
  EXPECT_EQ(f.Position, 3);
  f.Close(true);
  EXPECT_EQ(Disk("OUT.DAT"), "abc");
}

// Writing reports after each record without the step used for reading; the final 1 comes from the
// closing call.
TEST_F(BufferedWriting, ProgressOnEveryWriteAndAtClose) {
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\OUT.DAT", tx::kModeWriteNew, 64), 0);
  std::vector<int32_t> positions;
  f.Progress = [&](int32_t position, int32_t) { positions.push_back(position); };
  f.Write("ab", 2);
  f.Write("cd", 2);
  f.Close(true);
  EXPECT_EQ(positions, (std::vector<int32_t>{2, 4, 1}));
}

TEST_F(BufferedWriting, UnwritableTargetGoesToTheHandler) {
  scratch.MakeDirs("DIR");
  tx::ScopedErrorHandler silent(tx::SilentReporter);
  BufferedFile f;
  EXPECT_NE(f.Open("C:\\DIR", tx::kModeWriteNew, 64), 0);
  EXPECT_EQ(f.Write("x", 1), 0);  // a buffer without a file takes it
}

// With no buffer at all, Write still returns 0 while Read reports 103, so the result of Open is
// what a writer must check.
TEST_F(BufferedWriting, BadBufferSizeIsReported) {
  tx::ScopedErrorHandler silent(tx::SilentReporter);
  BufferedFile f;
  EXPECT_EQ(f.Open("C:\\OUT.DAT", tx::kModeWriteNew, 0), tx::kErrBufferTooSmall);
  EXPECT_EQ(f.Write("x", 1), 0);
  EXPECT_EQ(f.Read(0), 103);
}

}  // namespace
