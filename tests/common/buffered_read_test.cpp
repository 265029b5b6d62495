/*
 * Checks how BufferedFile hands out lines and fixed-size records from scratch files, and how
 * seeks, reopening, errors and progress calls behave. A test writes a file, opens it through its
 * C: path with a mode and a buffer size, then calls Read; the item is found in Data and Length
 * until a Read sets AtEnd. Errors pass through a handler: by default it ends the program with a
 * ProgramExit exception, while a ScopedErrorHandler with SilentReporter lets the call return the
 * code. Tests that count disk blocks share one global counter, which they set to zero after Open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/buffered_file.h"
#include "common/errors.h"
#include "common/exitproc.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scratch.h"

namespace {

using tx::BufferedFile;

// Built from Length, not from the terminating zero, so a kept record such as "ab\0" comes out with
// all three bytes. The copy is needed because Data points into a buffer that later reads fill
// again.
std::string Current(const BufferedFile& f) { return std::string(reinterpret_cast<const char*>(f.Data), f.Length); }

// Every line or record until AtEnd; stops at the first error.
std::vector<std::string> ReadAll(BufferedFile& f, int32_t n = 0, int* error = nullptr) {
  std::vector<std::string> items;
  // The bound ends the loop when a reader never sets AtEnd, so the test fails on the comparison
  // instead of hanging.
  for (int guard = 0; guard < 100000; ++guard) {
    int rc = f.Read(n);
    if (rc != 0) {
      if (error) *error = rc;
      break;
    }
    // The end is seen by a Read that returns 0 and delivers nothing, so the test must come before
    // the item is stored. A file of two lines takes three reads.
    if (f.AtEnd) break;
    items.push_back(Current(f));
  }
  return items;
}

struct LineCase {
  const char* name;
  std::string content;
  // The cases show the bits by pairs: with 0x200 the line end is cut off (0x241), without it the
  // end stays in the line (0x41). Adding 0x100 makes a zero byte the end of a line, and 0x400 goes
  // with lines longer than the buffer.
  uint32_t mode;
  int32_t bufferSize;
  std::vector<std::string> lines;
};

class LineReading : public ::testing::TestWithParam<LineCase> {
 protected:
  txtest::ScratchDir scratch;
};

TEST_P(LineReading, GivesTheLines) {
  const LineCase& c = GetParam();
  scratch.WriteFile("LIST.TXT", c.content);
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\LIST.TXT", c.mode, c.bufferSize), 0);
  int error = 0;
  EXPECT_EQ(ReadAll(f, 0, &error), c.lines);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(f.AtEnd, 1);
  // A line cut to the buffer size counts once, and the read that meets the end adds nothing.
  EXPECT_EQ(f.LineCount, static_cast<int32_t>(c.lines.size()));
  // Reading on at the end stays at the end.
  EXPECT_EQ(f.Read(0), 0);
  EXPECT_EQ(f.AtEnd, 1);
  EXPECT_EQ(f.Length, 0);
  EXPECT_EQ(f.Close(true), 0);
}

// The changing lengths move the line ends across the block borders, so CR and LF get split at some
// of them. The longest line is 2 + 3 + 1 + 36 = 42 characters, 44 bytes with CR LF, which still
// fits the smallest buffer used with it, 45.
std::string ManyLines() {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "1:" + std::to_string(i) + "/" + std::string(i % 37, 'x') + "\r\n";
  return text;
}

std::string ManyLinesLf() {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "1:" + std::to_string(i) + "/" + std::string(i % 37, 'x') + "\n";
  return text;
}

// Must use the same formula as the two texts above, since it is the expected result for both.
std::vector<std::string> ManyLinesCut() {
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) lines.push_back("1:" + std::to_string(i) + "/" + std::string(i % 37, 'x'));
  return lines;
}

// In MixedLineEnds "d\n\re" gives "d", "" and "e": LF followed by CR is two line ends, CR followed
// by LF is one. A long line in a 16-byte buffer is cut to 15 characters, as one byte is needed for
// the terminating zero. Contents with zero bytes carry an explicit length, because std::string
// would otherwise stop at the first zero. The case names become test names, so they must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineReading,
    ::testing::Values(
        LineCase{"CutCrLf", "a\r\nbb\r\n", 0x241, 64, {"a", "bb"}},
        LineCase{"KeptCrLf", "a\r\nbb\r\n", 0x41, 64, {"a\r\n", "bb\r\n"}},
        LineCase{"CrIsLastByteOfFile", "a\r\nb\r", 0x241, 64, {"a", "b"}},
        LineCase{"CrIsLastByteOfFileKept", "a\r\nb\r", 0x41, 64, {"a\r\n", "b\r"}},
        LineCase{"LastLineWithoutCr", "a\r\nlast", 0x241, 64, {"a", "last"}},
        LineCase{"LastLineWithoutCrKept", "a\r\nlast", 0x41, 64, {"a\r\n", "last"}},
        LineCase{"CrWithoutLf", "a\rb\r", 0x241, 64, {"a", "b"}},
        // Lists that went through a Linux tool have LF line ends.
        LineCase{"LfAloneEndsALine", "a\nb\n", 0x241, 64, {"a", "b"}},
        LineCase{"LfAloneKept", "a\nb\n", 0x41, 64, {"a\n", "b\n"}},
        LineCase{"MixedLineEnds", "a\r\nb\nc\rd\n\re", 0x241, 64, {"a", "b", "c", "d", "", "e"}},
        LineCase{"LfLinesAcrossBlocks", ManyLinesLf(), 0x241, 45, ManyLinesCut()},
        // Too long for the buffer: cut, the rest skipped, the next lines whole.
        LineCase{"LongLineCutAndSkipped", "ab\r\n" + std::string(40, 'x') + "\r\nnext\r\n", 0x641, 16,
                 {"ab", std::string(15, 'x'), "next"}},
        LineCase{"LongLfLineCutAndSkipped", std::string(40, 'y') + "\nnext\n", 0x641, 16, {std::string(15, 'y'), "next"}},
        LineCase{"LongLastLineWithoutEnd", "ab\r\n" + std::string(40, 'z'), 0x641, 16, {"ab", std::string(15, 'z')}},
        LineCase{"LineAndCrFillTheBuffer", "1234567\r\nnext\r\n", 0x641, 8, {"1234567", "next"}},
        LineCase{"LineAndCrFillTheBufferCrAlone", "1234567\rnext\r\n", 0x641, 8, {"1234567", "next"}},
        LineCase{"EmptyLines", "\r\n\r\nx\r\n", 0x241, 64, {"", "", "x"}},
        LineCase{"EmptyFile", "", 0x241, 64, {}},
        // The CR is the last byte of the first block; its LF opens the next.
        LineCase{"CrAtBufferEndLfInNextBlock", "ab\r\n567\r\nxyz\r\n", 0x241, 8, {"ab", "567", "xyz"}},
        LineCase{"CrAtBufferEndLfInNextBlockKept", "ab\r\n567\r\nxyz\r\n", 0x41, 8, {"ab\r\n", "567\r\n", "xyz\r\n"}},
        LineCase{"CrAtBufferEndThenText", "123\r\n567\rxyz\r\n", 0x241, 9, {"123", "567", "xyz"}},
        LineCase{"LineExactlyFillsBufferAtEnd", "1234567\r", 0x241, 16, {"1234567"}},
        LineCase{"ZeroTerminated", std::string("ab\0cd\0", 6), 0x341, 64, {"ab", "cd"}},
        LineCase{"ZeroTerminatedKept", std::string("ab\0cd\0", 6), 0x141, 64, {std::string("ab\0", 3), std::string("cd\0", 3)}},
        LineCase{"ZeroTerminatedIgnoresCr", std::string("a\rb\0", 4), 0x341, 64, {"a\rb"}},
        LineCase{"ManyLinesSmallBuffer", ManyLines(), 0x241, 48, ManyLinesCut()},
        LineCase{"ManyLinesOddBuffer", ManyLines(), 0x241, 45, ManyLinesCut()}),
    [](const auto& info) { return std::string(info.param.name); });

class BufferedReading : public ::testing::Test {
 protected:
  // The exit procedures belong to the process, not to a file object, so each test starts from the
  // reset state whatever an earlier one registered or ran.
  void SetUp() override { tx::ResetExitProcedures(); }
  txtest::ScratchDir scratch;
};

TEST_F(BufferedReading, LinesAreHandedOutInPlaceAndZeroTerminated) {
  scratch.WriteFile("LIST.TXT", "first\r\nsecond\r\nlast");
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\LIST.TXT", tx::kModeReadLines, 64), 0);
  for (const char* expected : {"first", "second", "last"}) {
    ASSERT_EQ(f.Read(0), 0);
    // Data must lie inside the buffer, which shows that the line was not copied elsewhere; the
    // last line has no line end and is still zero terminated.
    EXPECT_GE(f.Data, f.Buffer);
    EXPECT_LT(f.Data, f.Buffer + f.BufferSize);
    EXPECT_STREQ(reinterpret_cast<const char*>(f.Data), expected);
  }
}

// Position counts the line end although it is cut from the line: the lines take 4, 5 and 1 bytes,
// so it goes 4, 9, 10, while RecordStart is where the current line began.
TEST_F(BufferedReading, PositionsFollowTheBytesTaken) {
  scratch.WriteFile("LIST.TXT", "ab\r\ncde\r\nf");
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\LIST.TXT", tx::kModeReadLines, 64), 0);
  EXPECT_EQ(f.FileSize, 10);
  f.Read(0);
  EXPECT_EQ(f.RecordStart, 0);
  EXPECT_EQ(f.Position, 4);
  f.Read(0);
  EXPECT_EQ(f.RecordStart, 4);
  EXPECT_EQ(f.Position, 9);
  f.Read(0);
  EXPECT_EQ(f.Position, 10);
}

TEST_F(BufferedReading, ACutLineIsMarkedAndPositionsStayExact) {
  const std::string text = "ab\r\n" + std::string(40, 'x') + "\r\nnext\r\n";
  scratch.WriteFile("LONG.TXT", text);
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\LONG.TXT", tx::kModeReadLines | tx::kModeSkipLongLines, 16), 0);
  ASSERT_EQ(f.Read(0), 0);
  EXPECT_EQ(f.LineCut, 0);
  ASSERT_EQ(f.Read(0), 0);
  EXPECT_EQ(f.LineCut, 1);
  EXPECT_EQ(f.LineCount, 2);
  ASSERT_EQ(f.Read(0), 0);
  EXPECT_EQ(f.LineCut, 0);
  EXPECT_EQ(Current(f), "next");
  // The long line took 40 + 2 bytes of the file after the first 4, so "next" starts at 46 although
  // a mere 15 characters were handed out.
  EXPECT_EQ(f.RecordStart, 4 + 42);
  EXPECT_EQ(f.Position, static_cast<int32_t>(text.size()));
  EXPECT_EQ(f.LineCount, 3);
}

TEST_F(BufferedReading, LineLongerThanTheBufferFailsWith111) {
  scratch.WriteFile("LONG.TXT", std::string(100, 'x') + "\r\nshort\r\n");
  // Without this handler the failing Read would throw ProgramExit and its return value could not
  // be checked.
  tx::ScopedErrorHandler silent(tx::SilentReporter);
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\LONG.TXT", tx::kModeReadLines, 32), 0);
  EXPECT_EQ(f.Read(0), tx::kErrBufferTooSmall);
  EXPECT_EQ(f.AtEnd, 1);
}

TEST_F(BufferedReading, LineWhoseLineEndDoesNotFitFailsWith111) {
  // Eight bytes of line with its CR in an eight-byte buffer: the LF that
  // follows has no room, so the line would be split from it.
  scratch.WriteFile("EDGE.TXT", "1234567\r\nnext\r\n");
  tx::ScopedErrorHandler silent(tx::SilentReporter);
  BufferedFile f;
  // The same content and buffer give "1234567" in the LineAndCrFillTheBuffer case, whose mode
  // skips what does not fit; without that mode the read fails.
  ASSERT_EQ(f.Open("C:\\EDGE.TXT", tx::kModeReadLines, 8), 0);
  EXPECT_EQ(f.Read(0), tx::kErrBufferTooSmall);
  EXPECT_EQ(f.AtEnd, 1);
}

TEST_F(BufferedReading, LineLongerThanTheBufferEndsTheProgramByDefault) {
  scratch.WriteFile("LONG.TXT", std::string(100, 'x') + "\r\n");
  txtest::RecordingSink sink;
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\LONG.TXT", tx::kModeReadLines, 32), 0);
  // The exception is the expected way out. FAIL leaves the test when Read returns, so the sink
  // check below runs after the exit alone.
  try {
    f.Read(0);
    FAIL() << "the read returned";
  } catch (const tx::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 111);
  }
  EXPECT_EQ(sink.Text(), "C:\\LONG.TXT Invalid internal cache-size\n");
}

TEST_F(BufferedReading, MissingFileSetsAtEndAndGoesToTheHandler) {
  tx::ScopedErrorHandler silent(tx::SilentReporter);
  BufferedFile f;
  EXPECT_EQ(f.Open("C:\\NONE.TXT", tx::kModeReadLines, 64), 2);
  EXPECT_EQ(f.AtEnd, 1);
  EXPECT_EQ(f.Read(0), 0);  // nothing to read, nothing reported twice
  EXPECT_EQ(f.AtEnd, 1);
  EXPECT_EQ(f.Close(true), 0);
}

// The directory NL does not exist, hence code 3; a missing file in an existing directory gives 2,
// as in the test before.
TEST_F(BufferedReading, MissingFileEndsTheProgramByDefault) {
  txtest::RecordingSink sink;
  BufferedFile f;
  try {
    f.Open("C:\\NL\\NONE.TXT", tx::kModeReadLines, 64);
    FAIL();
  } catch (const tx::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 3);
  }
  EXPECT_EQ(sink.Text(), "C:\\NL\\NONE.TXT Path not found\n");
}

struct RecordCase {
  const char* name;
  int contentSize;
  int32_t record;
  int32_t bufferSize;
  std::vector<int> sizes;
};

class RecordReading : public ::testing::TestWithParam<RecordCase> {
 protected:
  txtest::ScratchDir scratch;
};

// Neighbouring records begin with different letters (offsets 0, 10 and 20 give A, K and U), so a
// record taken from the wrong offset shows up in the comparison.
std::string Pattern(int size) {
  std::string s;
  for (int i = 0; i < size; ++i) s.push_back(static_cast<char>('A' + i % 26));
  return s;
}

TEST_P(RecordReading, GivesTheRecordsAndAShortLastOne) {
  const RecordCase& c = GetParam();
  const std::string content = Pattern(c.contentSize);
  scratch.WriteFile("DATA.BIN", content);
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\DATA.BIN", tx::kModeReadRecords, c.bufferSize), 0);
  std::vector<std::string> records = ReadAll(f, c.record);
  // Must stop the test on a mismatch, because the loop indexes sizes by the number of records
  // read.
  ASSERT_EQ(records.size(), c.sizes.size());
  size_t at = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i], content.substr(at, c.sizes[i])) << i;
    at += c.sizes[i];
  }
  EXPECT_EQ(f.AtEnd, 1);
  EXPECT_EQ(f.LineCount, 0);
}

// In AcrossBlocks the second record covers bytes 10 to 19 and so spans the border at 16; it must
// still come out in one piece. RecordIsTheBuffer is the largest record a buffer can serve, one
// byte more is an error.
INSTANTIATE_TEST_SUITE_P(Cases, RecordReading,
                         ::testing::Values(RecordCase{"ShortLast", 25, 10, 64, {10, 10, 5}},
                                           RecordCase{"Exact", 30, 10, 64, {10, 10, 10}},
                                           RecordCase{"AcrossBlocks", 25, 10, 16, {10, 10, 5}},
                                           RecordCase{"RecordIsTheBuffer", 40, 16, 16, {16, 16, 8}},
                                           RecordCase{"Empty", 0, 8, 16, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BufferedReading, RecordLargerThanTheBufferFailsWith111) {
  scratch.WriteFile("DATA.BIN", Pattern(100));
  tx::ScopedErrorHandler silent(tx::SilentReporter);
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\DATA.BIN", tx::kModeReadRecords, 16), 0);
  EXPECT_EQ(f.Read(17), tx::kErrBufferTooSmall);
  EXPECT_EQ(f.AtEnd, 1);
}

// Counts the blocks that come from the disk.
int blockReads = 0;
// Passes on to the plain block read, so the data stays the same and just the number of refills
// becomes visible.
int CountingRead(BufferedFile& f) {
  ++blockReads;
  return BufferedFile::PlainBlockRead(f);
}

TEST_F(BufferedReading, SeekInsideTheBufferOfARecordFileStaysOffTheDisk) {
  const std::string content = Pattern(200);
  scratch.WriteFile("DATA.BIN", content);
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\DATA.BIN", tx::kModeReadRecords, 64), 0);
  f.Hook = CountingRead;
  blockReads = 0;
  f.Read(10);
  f.Read(10);
  // Both records come from one 64-byte block, and the block is fetched by the first Read, not by
  // Open.
  ASSERT_EQ(blockReads, 1);
  EXPECT_EQ(f.Seek(3), 0);
  EXPECT_EQ(f.Position, 3);
  ASSERT_EQ(f.Read(10), 0);
  EXPECT_EQ(Current(f), content.substr(3, 10));
  EXPECT_EQ(blockReads, 1);
  EXPECT_EQ(f.RecordStart, 3);
  // Outside the buffer: read again from the file.
  EXPECT_EQ(f.Seek(150), 0);
  ASSERT_EQ(f.Read(10), 0);
  EXPECT_EQ(Current(f), content.substr(150, 10));
  EXPECT_EQ(blockReads, 2);
  // Back to the start, before the buffered range.
  EXPECT_EQ(f.Seek(0), 0);
  EXPECT_EQ(ReadAll(f, 50).size(), 4u);
}

// The buffer holds bytes 0 to 31, so offset 32 is one past its last byte and counts as outside.
// Nothing stays pending and the next Read fetches a new block.
TEST_F(BufferedReading, SeekToTheEndOfTheBufferedDataDropsIt) {
  const std::string content = Pattern(100);
  scratch.WriteFile("DATA.BIN", content);
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\DATA.BIN", tx::kModeReadRecords, 32), 0);
  f.Read(4);
  ASSERT_EQ(f.Transferred, 32);
  EXPECT_EQ(f.Seek(32), 0);
  EXPECT_EQ(f.Pending, 0);
  ASSERT_EQ(f.Read(8), 0);
  EXPECT_EQ(Current(f), content.substr(32, 8));
}

// The 21 bytes fit into one block. Seeking to 21 drops that block, so the seek back to 6 must not
// treat the dropped data as still positioned there; the read has to give "ine ".
TEST_F(BufferedReading, SeekBackAfterASeekToTheEndOfTheBufferedData) {
  const std::string content = "last line without end";
  scratch.WriteFile("DATA.BIN", content);
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\DATA.BIN", tx::kModeReadRecords, 64), 0);
  f.Read(16);
  ASSERT_EQ(f.Seek(static_cast<int32_t>(content.size())), 0);
  ASSERT_EQ(f.Seek(6), 0);
  ASSERT_EQ(f.Read(4), 0);
  EXPECT_EQ(Current(f), content.substr(6, 4));
}

TEST_F(BufferedReading, SeekAfterTheEndClearsAtEnd) {
  const std::string content = Pattern(20);
  scratch.WriteFile("DATA.BIN", content);
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\DATA.BIN", tx::kModeReadRecords, 64), 0);
  ReadAll(f, 8);
  ASSERT_EQ(f.AtEnd, 1);
  EXPECT_EQ(f.Seek(16), 0);
  EXPECT_EQ(f.AtEnd, 0);
  ASSERT_EQ(f.Read(8), 0);
  EXPECT_EQ(Current(f), content.substr(16, 4));
}

// The zero behind a line handed out in place overwrites the byte where its line end stood, so the
// block no longer matches the file. A seek back therefore costs a second block read, even though
// offset 0 was in the buffer.
TEST_F(BufferedReading, SeekInACutLineFileReadsAgainFromTheDisk) {
  scratch.WriteFile("LIST.TXT", "one\r\ntwo\r\nthree\r\n");
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\LIST.TXT", tx::kModeReadLines, 64), 0);
  f.Hook = CountingRead;
  blockReads = 0;
  f.Read(0);
  f.Read(0);
  EXPECT_EQ(f.Seek(0), 0);
  ASSERT_EQ(f.Read(0), 0);
  EXPECT_EQ(Current(f), "one");
  EXPECT_EQ(blockReads, 2);
  ASSERT_EQ(f.Read(0), 0);
  EXPECT_EQ(Current(f), "two");
}

// Buffer, size, HookState and Progress survive Reopen, while Hook falls back to the plain read and
// LineCount to 0. A caller with its own hook has to set it again after each Reopen.
TEST_F(BufferedReading, ReopenKeepsTheBufferAndTheHookState) {
  scratch.WriteFile("A.TXT", "a1\r\na2\r\n");
  scratch.WriteFile("B.TXT", "b1\r\n");
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\A.TXT", tx::kModeReadLines, 64), 0);
  uint8_t* buffer = f.Buffer;
  f.HookState[0] = 0x5A;
  f.Hook = CountingRead;
  f.Progress = [](int32_t, int32_t) {};
  EXPECT_EQ(ReadAll(f), (std::vector<std::string>{"a1", "a2"}));
  ASSERT_EQ(f.Reopen("C:\\B.TXT"), 0);
  EXPECT_EQ(f.Buffer, buffer);
  EXPECT_EQ(f.BufferSize, 64);
  EXPECT_EQ(f.HookState[0], 0x5A);
  EXPECT_TRUE(static_cast<bool>(f.Progress));
  EXPECT_EQ(f.Hook, &BufferedFile::PlainBlockRead);
  EXPECT_EQ(f.LineCount, 0);
  EXPECT_EQ(ReadAll(f), (std::vector<std::string>{"b1"}));
  EXPECT_EQ(f.Name(), "C:\\B.TXT");
}

// The counterpart to Reopen: a new Open clears what a hook left in its state.
TEST_F(BufferedReading, OpenZeroesTheHookState) {
  scratch.WriteFile("A.TXT", "a\r\n");
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\A.TXT", tx::kModeReadLines, 64), 0);
  f.HookState.fill(0xEE);
  f.Close(false);
  ASSERT_EQ(f.Open("C:\\A.TXT", tx::kModeReadLines, 64), 0);
  for (uint8_t b : f.HookState) EXPECT_EQ(b, 0);
}

TEST_F(BufferedReading, AReleasedBufferIsReportedNotTouched) {
  scratch.WriteFile("A.TXT", "a\r\n");
  tx::ScopedErrorHandler silent(tx::SilentReporter);
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\A.TXT", tx::kModeReadLines, 64), 0);
  EXPECT_EQ(f.Close(true), 0);
  EXPECT_EQ(f.BufferSize, 0);
  EXPECT_EQ(f.Buffer, nullptr);
  // Close(true) gave the buffer back and Reopen does not get a new one, so the read reports 103
  // instead of using the null pointer.
  f.Reopen("C:\\A.TXT");
  EXPECT_EQ(f.Read(0), 103);
  EXPECT_EQ(f.AtEnd, 1);
}

TEST_F(BufferedReading, ProgressIsReportedInStepsAndCompletedAtClose) {
  scratch.WriteFile("BIG.TXT", std::string(40000, 'x'));
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\BIG.TXT", tx::kModeReadRecords, 4096), 0);
  EXPECT_EQ(f.ProgressStep, 8192);  // 40000 / 32 is below the least step
  std::vector<std::pair<int32_t, int32_t>> calls;
  f.Progress = [&](int32_t position, int32_t total) { calls.emplace_back(position, total); };
  // The marks lie 8192 apart and do not shift with the position reported: after 1000 the next call
  // comes at 9000, the first record end past 8192, and not at 10000. The mark after 33000 would be
  // 40960, beyond the file.
  ReadAll(f, 1000);
  f.Close(true);
  // Position 1000 passes -1; then every 8192 bytes; then (1, 1).
  std::vector<std::pair<int32_t, int32_t>> expected = {{1000, 40000},  {9000, 40000},  {17000, 40000},
                                                       {25000, 40000}, {33000, 40000}, {1, 1}};
  EXPECT_EQ(calls, expected);
}

// The step is the file size divided by 32, held between 8192 and 65536: 320000 gives 10000,
// 2240000 would give 70000 and is cut.
TEST_F(BufferedReading, ProgressStepIsClamped) {
  scratch.WriteFile("BIG.TXT", std::string(32 * 10000, 'x'));
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\BIG.TXT", tx::kModeReadRecords, 4096), 0);
  EXPECT_EQ(f.ProgressStep, 10000);
  f.Close(true);
  scratch.WriteFile("HUGE.TXT", std::string(32 * 70000, 'x'));
  ASSERT_EQ(f.Open("C:\\HUGE.TXT", tx::kModeReadRecords, 4096), 0);
  EXPECT_EQ(f.ProgressStep, 65536);
}

// The lock also works between two objects of one process; the second Open gets 32 until the holder
// closes.
TEST_F(BufferedReading, DenyAllKeepsOthersOut) {
  scratch.WriteFile("TARNIX.BIN", "x");
  tx::ScopedErrorHandler silent(tx::SilentReporter);
  BufferedFile holder, other;
  ASSERT_EQ(holder.Open("C:\\TARNIX.BIN", tx::kModeRead | tx::kModeDenyAll, 64), 0);
  EXPECT_EQ(other.Open("C:\\TARNIX.BIN", tx::kModeReadRecords, 64), 32);
  holder.Close(true);
  EXPECT_EQ(other.Open("C:\\TARNIX.BIN", tx::kModeReadRecords, 64), 0);
}

// Open without a name succeeds but leaves no file behind the object, so a read loop ends at its
// first Read.
TEST_F(BufferedReading, AnObjectWithoutANameReadsNothing) {
  BufferedFile f;
  ASSERT_EQ(f.Open("", tx::kModeReadLines, 64), 0);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(f.Read(0), 0);
  EXPECT_EQ(f.AtEnd, 1);
  EXPECT_EQ(f.ProgressStep, 8192);
}

}  // namespace
