// The help files: the index and its checks, the lines of the document, the
// builder of both from their source, and the viewer on damaged files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "setup/help/help_index.h"
#include "setup/help/help_viewer.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "tests/setup/editor_fixture.h"
#include "tests/support/scratch.h"

namespace txtest {
namespace {

// A view without a copy: the string must outlive the span. Passing a temporary such as GoodIndex()
// works because it lives until the end of the full expression, which includes the parse.
std::span<const uint8_t> Bytes(const std::string& s) {
  return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// Writes two bytes, low byte first. On a four-byte offset this replaces just the lower half, which
// is enough here because the upper half is zero in such a small document. at + 1 must lie inside
// the string.
void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

// The same seven lines as kDocument, one entry per line. The two must be changed together, since
// the offsets built from this list are checked against that text.
const std::vector<std::string> kLines = {"First", "-----", "one", "", "Second", "------", "two"};
const std::string kDocument = "First\n-----\none\n\nSecond\n------\ntwo\n";

std::string GoodIndex() { return tx::BuildHelpIndex(kLines, {{100, 1}, {200, 5}}); }

TEST(HelpIndex, ReadsWhatTheBuilderWrites) {
  tx::HelpIndex index;
  ASSERT_EQ(tx::ParseHelpIndex(Bytes(GoodIndex()), kDocument.size(), index), tx::HelpFault::None);
  ASSERT_EQ(index.Offsets.size(), 7u);
  // "First", its dashes, "one" and the blank line take 6 + 6 + 4 + 1 = 17 bytes with their line
  // ends, so "Second" starts at byte 17.
  EXPECT_EQ(index.Offsets[4], 17u);
  EXPECT_EQ(tx::TopLineOf(index, 200), 4u);
  EXPECT_EQ(tx::TopLineOf(index, 100), 0u);
  EXPECT_EQ(tx::TopLineOf(index, 999), 0u);  // no such topic: the start
  EXPECT_EQ(tx::DocumentLine(kDocument, index, 4), "Second");
  EXPECT_EQ(tx::DocumentLine(kDocument, index, 6), "two");
  EXPECT_EQ(tx::DocumentLine(kDocument, index, 7), "");
  // A 36-byte header, four bytes for each of 7 offsets and four for each of 2 topics: 72 bytes.
  EXPECT_EQ(GoodIndex().size(), 36u + 4 * 7 + 4 * 2);
}

// The damage goes to fixed positions: the line count at byte 32, offset i at 36 + 4 * i, and the
// topics from byte 64, with the line in the second half of each four-byte entry. The out-of-order
// case raises offset 2 from 12 to 30, above offset 3 at 16 but still inside the 35-byte document,
// so no other check can answer first.
TEST(HelpIndex, DamagedIndexesAreRefused) {
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
    // Passed apart from the index, so an undamaged index can be tried against a document that is
    // too short.
    uint64_t documentSize;
    tx::HelpFault fault;
  } cases[] = {
      {"shorter than its header", [](std::string& s) { s.resize(20); }, kDocument.size(), tx::HelpFault::TooShort},
      {"one byte too many", [](std::string& s) { s += 'x'; }, kDocument.size(), tx::HelpFault::SizeMismatch},
      {"cut in the topics", [](std::string& s) { s.pop_back(); }, kDocument.size(), tx::HelpFault::SizeMismatch},
      {"more lines counted than listed", [](std::string& s) { Put16(s, 32, 9); }, kDocument.size(),
       tx::HelpFault::SizeMismatch},
      {"an offset past the document", [](std::string& s) { Put16(s, 36 + 4 * 6, 5000); }, kDocument.size(),
       tx::HelpFault::OffsetPastEnd},
      {"a document shorter than the index says", [](std::string&) {}, 10, tx::HelpFault::OffsetPastEnd},
      {"offsets out of order", [](std::string& s) { Put16(s, 36 + 4 * 2, 30); }, kDocument.size(),
       tx::HelpFault::OffsetsOutOfOrder},
      {"a topic on line 0", [](std::string& s) { Put16(s, 36 + 4 * 7 + 2, 0); }, kDocument.size(),
       tx::HelpFault::TopicWithoutLine},
      {"a topic past the last line", [](std::string& s) { Put16(s, 36 + 4 * 7 + 6, 8); }, kDocument.size(),
       tx::HelpFault::TopicWithoutLine},
  };
  for (const auto& c : cases) {
    // A fresh index for each case, so that damage does not add up.
    std::string index = GoodIndex();
    c.damage(index);
    tx::HelpIndex parsed;
    EXPECT_EQ(tx::ParseHelpIndex(Bytes(index), c.documentSize, parsed), c.fault) << c.what;
    // A refused index must leave nothing half filled behind for a caller to use.
    EXPECT_TRUE(parsed.Offsets.empty() && parsed.Topics.empty()) << c.what;
  }
}

// The offsets are set by hand, without the parser: "a" with its two end bytes puts "b" at 3, and
// the long line begins at 5. DocumentLine must drop a carriage return as well as the newline.
TEST(HelpIndex, LinesEndAtEitherLineEndAndAreCutAt255) {
  std::string document = "a\r\nb\n" + std::string(300, 'x') + "\n";
  tx::HelpIndex index;
  index.Offsets = {0, 3, 5};
  EXPECT_EQ(tx::DocumentLine(document, index, 0), "a");
  EXPECT_EQ(tx::DocumentLine(document, index, 1), "b");
  EXPECT_EQ(tx::DocumentLine(document, index, 2), std::string(255, 'x'));
}

// Runs the real help builder as a separate program on files in a scratch directory.
class HelpTool : public ::testing::Test {
 protected:
  // Writes the source, then passes the tool three host paths: source, document, index. The caller
  // judges the exit code and reads the two results from dir.
  RunResult Build(const std::string& source) {
    dir.WriteFile("HELP.TXT", source);
    std::string tool = BinDir() + "/../setup/tx_helptool";
    return RunProgram({tool, dir.HostPath("HELP.TXT"), dir.HostPath("tarnix.doc"), dir.HostPath("tarnix.idx")});
  }
  ScratchDir dir;
};

TEST_F(HelpTool, BuildsTheDocumentAndItsIndex) {
  RunResult run = Build("# a comment\n@120 Dial\nThe dial text.\n\n\n@7 Other\nline one\n  line two\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  std::string doc = dir.ReadFile("tarnix.doc");
  EXPECT_EQ(doc, "Dial\n----\nThe dial text.\n\nOther\n-----\nline one\n  line two\n\n");
  std::string idx = dir.ReadFile("tarnix.idx");
  tx::HelpIndex index;
  ASSERT_EQ(tx::ParseHelpIndex(Bytes(idx), doc.size(), index), tx::HelpFault::None);
  EXPECT_EQ(tx::TopLineOf(index, 120), 0u);
  EXPECT_EQ(tx::TopLineOf(index, 7), 4u);
  EXPECT_EQ(tx::DocumentLine(doc, index, 7), "  line two");
}

// Each source breaks one rule, and a nonzero exit code is the whole demand; the wording of the
// tool's output is left open.
TEST_F(HelpTool, RefusesABrokenSource) {
  const struct {
    const char* what;
    std::string source;
  } cases[] = {
      {"a topic twice", "@1 A\ntext\n@1 B\ntext\n"},
      {"a topic without text", "@1 A\n\n@2 B\ntext\n"},
      {"text before the first topic", "stray\n@1 A\ntext\n"},
      {"a line wider than the viewer", "@1 A\n" + std::string(78, 'x') + "\n"},
      {"a topic line without a number", "@A\ntext\n"},
      {"topic number 0", "@0 A\ntext\n"},
      {"no topic at all", "# only a comment\n"},
  };
  for (const auto& c : cases) EXPECT_NE(Build(c.source).ExitCode, 0) << c.what;
}

// Without a terminal the viewer's boxes are lines: a damaged pair of files
// gives the message and never a crash.
TEST(HelpViewer, DamagedFilesGiveTheMessage) {
  ScratchDir dir;
  dir.WriteFile("NLSETUP.LNG", ReadHostFile(BinDir() + "/nlsetup.lng"));
  tx::LoadLanguageFile("C:\\NLSETUP.LNG");
  dir.WriteFile("tarnix.doc", kDocument);
  std::string index = GoodIndex();
  // Moves the last line's offset to 5000, far past the 35-byte document, while the file sizes
  // still agree.
  Put16(index, 36 + 4 * 6, 5000);
  dir.WriteFile("tarnix.idx", index);
  EditorOutput out;
  tx::ShowHelp("C:\\", 100);
  EXPECT_THAT(out.Lines(), ::testing::Contains(tx::Text(tx::kTableGeneral, tx::kTxtHelpDamaged)));
  // Without this, the message from the damaged pair would still be among the lines and the next
  // check would fail.
  out.Clear();
  dir.WriteFile("tarnix.idx", GoodIndex());
  // The counter-check: with the index repaired and the same document, the message must be absent,
  // which ties it to the damage.
  tx::ShowHelp("C:\\", 100);
  EXPECT_THAT(out.Lines(), ::testing::Not(::testing::Contains(tx::Text(tx::kTableGeneral, tx::kTxtHelpDamaged))));
}

}  // namespace
}  // namespace txtest
