/*
 * Checks that the nodelist hooks on a BufferedFile collect the header data and a running CRC while
 * a file is read or written, whatever the buffer size. The helpers open a file, install the hook
 * before the first read or write, pass all the text through and copy out the NodelistHeader before
 * closing. Tests compare its running CRC with one computed over the bytes that should count: those
 * after the header line, without the 0x1A characters that end the file. A real list is also
 * checked against the CRC in its own header.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/buffered_file.h"
#include "common/crc16.h"
#include "common/dates.h"
#include "nodelist/nlheader.h"
#include "platform/files.h"
#include "tests/support/scratch.h"

namespace {

using tx::BufferedFile;
using tx::NodelistHeader;

// The line is 69 characters long, 71 with its CR LF, and the block boundary cases depend on that.
// The made-up bodies need not sum to 22374; five digits here are what keeps later blocks being
// summed.
const std::string kHeader = ";A FidoNet Nodelist for Friday, May 2, 2014 -- Day number 122 : 22374";

uint16_t Crc(const std::string& text) { return tx::Crc16Update(0, text.data(), text.size()); }

// A line takes 42 bytes while i has one digit and 44 when it has two. Body(40) is therefore 10 *
// 42 + 30 * 44 = 1740 bytes, more than one block even with a 1024-byte buffer.
std::string Body(int lines) {
  std::string body;
  for (int i = 0; i < lines; ++i) body += ",1" + std::to_string(i) + ",Node_" + std::to_string(i) + ",Place,Sysop,-Unpublished-,300\r\n";
  return body;
}

// Reads a file line by line through the read hook; returns the state and
// the lines seen.
NodelistHeader ReadThrough(const std::string& dosPath, int32_t bufferSize, std::vector<std::string>* lines = nullptr) {
  BufferedFile f;
  EXPECT_EQ(f.Open(dosPath, tx::kModeReadLines, bufferSize), 0);
  tx::InstallNodelistReadHook(f);
  for (;;) {
    // EXPECT and not ASSERT, because ASSERT macros return without a value and this function must
    // return a header.
    EXPECT_EQ(f.Read(0), 0);
    // The end shows only after a read that found no further line, so it is tested before Data is
    // stored; otherwise the list would gain an extra entry.
    if (f.AtEnd) break;
    if (lines) lines->emplace_back(reinterpret_cast<const char*>(f.Data), f.Length);
  }
  NodelistHeader h = tx::NodelistHeaderOf(f);
  f.Close(true);
  return h;
}

// Writes a text through the write hook in pieces of `piece` bytes.
NodelistHeader WriteThrough(const std::string& dosPath, const std::string& text, int32_t bufferSize, size_t piece) {
  BufferedFile f;
  EXPECT_EQ(f.Open(dosPath, tx::kModeWriteNew, bufferSize), 0);
  tx::InstallNodelistWriteHook(f);
  for (size_t at = 0; at < text.size(); at += piece) {
    size_t n = std::min(piece, text.size() - at);
    EXPECT_EQ(f.Write(text.data() + at, static_cast<int32_t>(n)), 0);
  }
  // The last block is usually only partly filled. It must be flushed before the state is taken, or
  // its bytes could be absent from the running CRC.
  EXPECT_EQ(f.Flush(), 0);
  NodelistHeader h = tx::NodelistHeaderOf(f);
  f.Close(true);
  return h;
}

class NodelistHooks : public ::testing::Test {
 protected:
  txtest::ScratchDir scratch;
};

// PrintTo makes GoogleTest show a failing case by name instead of dumping the bytes of the struct.
struct EofCase {
  friend void PrintTo(const EofCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::string body;     // after the header line
  std::string summed;   // the part of it the CRC covers
  int32_t bufferSize;
};

class EofCharacters : public NodelistHooks, public ::testing::WithParamInterface<EofCase> {};

TEST_P(EofCharacters, ReadAndWriteSumTheSame) {
  const EofCase& c = GetParam();
  const std::string text = kHeader + "\r\n" + c.body;
  scratch.WriteFile("NODELIST.122", text);
  NodelistHeader read = ReadThrough("C:\\NODELIST.122", c.bufferSize);
  EXPECT_EQ(read.RunningCrc, Crc(c.summed));
  // Pieces up to the whole buffer, so that blocks end everywhere.
  for (size_t piece : {size_t{1}, size_t{7}, size_t{64}, static_cast<size_t>(c.bufferSize)}) {
    NodelistHeader written = WriteThrough("C:\\OUT.122", text, c.bufferSize, piece);
    EXPECT_EQ(written.RunningCrc, Crc(c.summed)) << "pieces of " << piece;
    EXPECT_EQ(scratch.ReadFile("OUT.122"), text) << "written unchanged";
  }
}

std::string BoundaryBody() {
  // With a 128-byte buffer the first block ends in the middle of the EOF
  // characters that stand in the middle of the file.
  std::string body = Body(1);
  // 128 - (69 + 2) leaves 57 bytes of the first block for the body.
  size_t firstBlockBody = 128 - (kHeader.size() + 2);
  // 57 less the 42 bytes of Body(1) and two EOF characters gives 13 fill bytes.
  std::string fill(firstBlockBody - body.size() - 2, 'x');
  // The first two 0x1A are bytes 127 and 128 of the file, and the third opens the second block. As
  // Body(3) follows, all three belong to the sum.
  return body + fill + "\x1A\x1A" + "\x1A\r\n" + Body(3);
}

// In the last case 56 'y' and one 0x1A fill the 57 body bytes of the first block exactly. Whether
// that 0x1A counts can only be told once the next block turns up, and here it does count. Cases
// with a final EOF differ from their summed text by just those trailing characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, EofCharacters,
    ::testing::Values(EofCase{"NoEof", Body(40), Body(40), 1024},
                      EofCase{"EofAtTheEnd", Body(40) + "\x1A", Body(40), 1024},
                      EofCase{"SeveralEofsAtTheEnd", Body(40) + "\x1A\x1A\x1A", Body(40), 256},
                      EofCase{"EofInTheMiddle", Body(2) + "\x1A\r\n" + Body(2), Body(2) + "\x1A\r\n" + Body(2), 1024},
                      EofCase{"EofInTheMiddleAndAtTheEnd", Body(20) + "\x1A" + Body(20) + "\x1A",
                              Body(20) + "\x1A" + Body(20), 128},
                      EofCase{"EofAcrossABlockBoundary", BoundaryBody(), BoundaryBody(), 128},
                      EofCase{"EofEndsTheFirstBlock", std::string(128 - kHeader.size() - 3, 'y') + "\x1A" + Body(2),
                              std::string(128 - kHeader.size() - 3, 'y') + "\x1A" + Body(2), 128}),
    [](const auto& info) { return std::string(info.param.name); });

// The four lines are the header, two entries and ";S"; a fifth would be the 0x1A.
TEST_F(NodelistHooks, TheReaderNeverSeesTheFinalEof) {
  scratch.WriteFile("NODELIST.122", kHeader + "\r\n" + Body(2) + ";S\r\n\x1A");
  std::vector<std::string> lines;
  ReadThrough("C:\\NODELIST.122", 1024, &lines);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines.back(), ";S");
}

TEST_F(NodelistHooks, MidFileEofReachesTheReader) {
  scratch.WriteFile("NODELIST.122", kHeader + "\r\n" + "\x1A\r\n" + Body(1));
  std::vector<std::string> lines;
  ReadThrough("C:\\NODELIST.122", 1024, &lines);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "\x1A");
}

// The stated CRC has four digits, so it is not accepted. This header takes 68 + 2 bytes, which
// leaves 256 - 70 = 186 body bytes that were summed together with the header's block.
TEST_F(NodelistHooks, WithoutAStatedCrcLaterBlocksAreNotSummed) {
  const std::string header = ";A FidoNet Nodelist for Friday, May 2, 2014 -- Day number 122 : 2374";
  const std::string body = Body(40);
  scratch.WriteFile("NODELIST.122", header + "\r\n" + body);
  NodelistHeader h = ReadThrough("C:\\NODELIST.122", 256);
  EXPECT_EQ(h.CrcActive, 0);
  EXPECT_EQ(h.StatedCrc, 0);
  // Only the rest of the first block.
  EXPECT_EQ(h.RunningCrc, Crc(body.substr(0, 256 - header.size() - 2)));
}

// The file is over 4 KB, so one read cannot hold it all. The header data must be complete after
// that first read, and the hook must still hand the header line itself to the reader.
TEST_F(NodelistHooks, HeaderPeekWithASmallBuffer) {
  scratch.WriteFile("NODELIST.122", kHeader + "\r\n" + Body(100));
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\NODELIST.122", tx::kModeReadLines, 1024), 0);
  tx::InstallNodelistReadHook(f);
  ASSERT_EQ(f.Read(0), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.Data), f.Length), kHeader);
  NodelistHeader h = tx::NodelistHeaderOf(f);
  EXPECT_EQ(h.HeaderFlags, tx::kHeaderHasDate | tx::kHeaderHasDayNumber | tx::kHeaderHasCrc);
  EXPECT_EQ(h.DayNumber, 122);
  EXPECT_EQ(h.DateKey, tx::DateToJulian(2014, 5, 2));
  f.Close(true);
}

TEST_F(NodelistHooks, ReinstallingAfterReopenStartsAFreshState) {
  scratch.WriteFile("NODELIST.122", kHeader + "\r\n" + Body(3));
  scratch.WriteFile("README.TXT", "no header here\r\n");
  BufferedFile f;
  ASSERT_EQ(f.Open("C:\\NODELIST.122", tx::kModeReadLines, 1024), 0);
  tx::InstallNodelistReadHook(f);
  f.Read(0);
  EXPECT_NE(tx::NodelistHeaderOf(f).HeaderFlags, 0);
  f.Close(false);
  // The same object now reads another file. Without a fresh state from the second install, the
  // flags and day number 122 of the first file would still be there.
  ASSERT_EQ(f.Reopen("C:\\README.TXT"), 0);
  tx::InstallNodelistReadHook(f);
  f.Read(0);
  EXPECT_EQ(tx::NodelistHeaderOf(f).HeaderFlags, 0);
  EXPECT_EQ(tx::NodelistHeaderOf(f).DayNumber, 0);
}

TEST_F(NodelistHooks, EmptyFileHasNoHeader) {
  scratch.WriteFile("NODELIST.122", "");
  EXPECT_EQ(ReadThrough("C:\\NODELIST.122", 1024).HeaderFlags, 0);
  // A lone EOF character counts as an empty file.
  scratch.WriteFile("NODELIST.123", "\x1A");
  EXPECT_EQ(ReadThrough("C:\\NODELIST.123", 1024).HeaderFlags, 0);
}

class RealNodelist : public ::testing::Test {
 protected:
  void SetUp() override {
    text = txtest::ReadTestData("real/NODELIST.122");
    scratch.WriteFile("NL/NODELIST.122", text);
  }
  std::string text;
  txtest::ScratchDir scratch;
};

TEST_F(RealNodelist, HeaderAndCrcWithALargeAndASmallBuffer) {
  // The block limits fall in different places for the two sizes, but the sum must come out as the
  // stated 22374 both times.
  for (int32_t bufferSize : {32768, 1024}) {
    std::vector<std::string> lines;
    NodelistHeader h = ReadThrough("C:\\NL\\NODELIST.122", bufferSize, &lines);
    EXPECT_EQ(h.DateKey, tx::DateToJulian(2014, 5, 2)) << bufferSize;
    EXPECT_EQ(h.DayNumber, 122);
    EXPECT_EQ(h.StatedCrc, 22374);
    EXPECT_EQ(h.RunningCrc, 22374) << bufferSize;
    EXPECT_GT(lines.size(), 2000u);
    EXPECT_EQ(lines.back(), ";S");
  }
}

TEST_F(RealNodelist, WrittenThroughTheWriteHook) {
  // The write hook has to find the header in the bytes it is given, here in pieces of 200, and
  // must pass everything on unchanged.
  NodelistHeader h = WriteThrough("C:\\NL\\NODELIST.NEW", text, 32768, 200);
  EXPECT_EQ(h.RunningCrc, 22374);
  EXPECT_EQ(h.StatedCrc, 22374);
  EXPECT_EQ(scratch.ReadFile("NL/NODELIST.NEW"), text);
}

}  // namespace
