// FILES.BBS: removed and replaced lines go with their continuation lines, new
// descriptions come at the end, and every other byte stays as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "fileareas/lists/file_lists.h"
#include "tests/fileareas/file_lists_fixture.h"

namespace txtest {
namespace {

// Runs tx::UpdateFilesBbs over lists put on the scratch drive and compares the whole file
// afterwards, so that a lost or added byte anywhere shows. Unlike DESCRIPT.ION, a replaced entry
// does not keep its place: its old line goes and the new one is added at the end. Two
// parameterised groups vary the line that a pattern may remove and the bytes around a removal and
// an addition. The later tests move line ends over many file offsets and rewrite a long list. Most
// expectations end in this constant, the line made from the Z23 job.
constexpr char kZ23Line[] = "NODELIST.Z23 FidoNet nodelist for day 023 (ZIP)\r\n";

TEST_F(FileListsTest, AMovedArchiveLeavesTheBoardListAndJoinsTheOldOnes) {
  Put("BBS/FILES.BBS",
      "ABC.ZIP      A file of the board\r\n"
      "NODELIST.Z16 FidoNet nodelist for day 016 (ZIP)\r\n"
      " with a continuation line\r\n"
      "+and one with a plus\r\n"
      "XYZ.ARJ      Another file\r\n");
  // What the update phase records for a move and a new archive.
  Job("C:\\BBS\\NODELIST.Z16", std::nullopt);
  // Another directory means another list: this job makes OLD/FILES.BBS, which did not exist, while
  // the job before it only takes lines from the one in BBS.
  Job("C:\\OLD\\NODELIST.Z16", "FidoNet nodelist for day 016 (ZIP)");
  Job("C:\\BBS\\NODELIST.Z23", "FidoNet nodelist for day 023 (ZIP)");

  EXPECT_EQ(tx::UpdateFilesBbs(ctx_, jobs_), 0);

  // The lines starting with a space and with a plus belong to the Z16 entry above them and go with
  // it.
  EXPECT_EQ(Read("BBS/FILES.BBS"), std::string("ABC.ZIP      A file of the board\r\n"
                                               "XYZ.ARJ      Another file\r\n") +
                                       kZ23Line);
  EXPECT_EQ(Read("OLD/FILES.BBS"), "NODELIST.Z16 FidoNet nodelist for day 016 (ZIP)\r\n");
  EXPECT_FALSE(Exists("BBS/FILES.$$$"));
  EXPECT_FALSE(Exists("OLD/FILES.$$$"));
  EXPECT_EQ(run_.ErrorCount, 0);
}

// With its continuation gone too, no line is left; the list is then deleted, not kept as an empty
// file.
TEST_F(FileListsTest, AListWhoseOnlyLinesWereRemovedIsDeleted) {
  Put("BBS/FILES.BBS", "NODELIST.Z16 FidoNet nodelist for day 016 (ZIP)\r\n continued\r\n");
  Job("C:\\BBS\\NODELIST.Z16", std::nullopt);

  tx::UpdateFilesBbs(ctx_, jobs_);

  EXPECT_EQ(scratch_.Entries("BBS"), std::vector<std::string>{});
}

// The later job for the same path wins. Neither the new text nor the older line may be left, so
// the removal also has to reach what stood in the list before the addition was queued.
TEST_F(FileListsTest, ARemovalAfterAnAdditionRemovesTheLine) {
  Put("BBS/FILES.BBS", "A.ZIP        a\r\nNODELIST.Z23 an older text\r\n");
  Job("C:\\BBS\\NODELIST.Z23", "FidoNet nodelist for day 023 (ZIP)");
  Job("C:\\BBS\\NODELIST.Z23", std::nullopt);

  tx::UpdateFilesBbs(ctx_, jobs_);

  EXPECT_EQ(Read("BBS/FILES.BBS"), "A.ZIP        a\r\n");
}

// Two conditions are tried in turn: first the job lacks the FILES.BBS target while the
// configuration allows it, then a job has the target while DescOptionsAll lacks it. Both must hold
// before a list is made.
TEST_F(FileListsTest, JobsOfADefinitionWithoutFilesBbsMakeNone) {
  Job("C:\\BBS\\NODELIST.Z23", "FidoNet nodelist for day 023 (ZIP)", tx::kDescDescriptIon);
  tx::UpdateFilesBbs(ctx_, jobs_);
  EXPECT_FALSE(Exists("BBS/FILES.BBS"));

  cfg_.DescOptionsAll = tx::kDescDescriptIon;
  Job("C:\\BBS\\NODELIST.Z23", "FidoNet nodelist for day 023 (ZIP)");
  tx::UpdateFilesBbs(ctx_, jobs_);
  EXPECT_FALSE(Exists("BBS/FILES.BBS"));
}

// Both old lines go, whatever their case, and one new line comes at the end, not one for each line
// found.
TEST_F(FileListsTest, AnEntryIsWrittenOnceEvenWhenItsNameStandsTwice) {
  Put("BBS/FILES.BBS", "NODELIST.Z23 one\r\nB.ZIP        b\r\nnodelist.z23 two\r\n");
  Job("C:\\BBS\\NODELIST.Z23", "FidoNet nodelist for day 023 (ZIP)");
  tx::UpdateFilesBbs(ctx_, jobs_);
  EXPECT_EQ(Read("BBS/FILES.BBS"), std::string("B.ZIP        b\r\n") + kZ23Line);
}

// Which lines the removal pattern NODELIST.??? takes away.
struct RemovalCase {
  // Without its line end, which the test adds.
  std::string line;
  bool removed;
};

class FilesBbsRemoval : public FileListsTest, public ::testing::WithParamInterface<RemovalCase> {};

// The pattern would fit NODELIST.Z23 as well, yet the Z23 line is expected in each case: a pattern
// takes lines already in the list, not the entry queued after it. KEEP.ZIP stands first so that a
// case starting with a space or plus follows an entry that stays, and stays with it.
TEST_P(FilesBbsRemoval, MatchesTheFirstWordOnly) {
  const RemovalCase& c = GetParam();
  const std::string kept = "KEEP.ZIP     kept\r\n";
  Put("BBS/FILES.BBS", kept + c.line + "\r\n");
  Job("+\\NODELIST.???", std::nullopt);
  Job("C:\\BBS\\NODELIST.Z23", "FidoNet nodelist for day 023 (ZIP)");

  tx::UpdateFilesBbs(ctx_, jobs_);

  EXPECT_EQ(Read("BBS/FILES.BBS"), kept + (c.removed ? "" : c.line + "\r\n") + kZ23Line);
}

// Each "?" needs exactly one character, so Z1 and Z166 both fail. Only a space or the line end
// closes the first word: with a tab or a zero byte after Z16 the word is longer than the pattern.
// The last case gives its length, 15, because a string made from a plain literal would stop at the
// zero byte.
INSTANTIATE_TEST_SUITE_P(Lines, FilesBbsRemoval,
                         ::testing::Values(RemovalCase{"NODELIST.Z16 FidoNet nodelist for day 016 (ZIP)", true},
                                           RemovalCase{"nodelist.a09 in lower case", true},
                                           RemovalCase{"NODELIST.016", true},  // a name alone on its line
                                           RemovalCase{"NODELIST.Z1  one letter short", false},
                                           RemovalCase{"NODELIST.Z166 one letter long", false},
                                           RemovalCase{"XNODELIST.Z1 another name", false},
                                           RemovalCase{"NODEDIFF.A16 FidoNet editfile", false},
                                           RemovalCase{" NODELIST.Z16 a continuation", false},
                                           RemovalCase{"+NODELIST.Z16 a continuation", false},
                                           RemovalCase{"NODELIST.Z16\tafter a tab", false},
                                           RemovalCase{std::string("NODELIST.Z16\0 x", 15), false}));

// Lines that survive byte for byte around a removal (NODELIST.Z16) and an
// addition (NODELIST.Z23).
struct SurvivalCase {
  std::string what;
  std::string before;
  std::string after;  // without the added line
};

// Pairs of a list before and after. CR LF, CR and LF each end a line, so in "x\n+cont\r C\n" the
// removed entry has two continuation lines with different ends, and both go. An empty line closes
// the entry: " continued" after it belongs to nothing removed and stays. A last line without an
// end gets CR LF here, as the Z23 line follows it.
std::vector<SurvivalCase> SurvivalCases() {
  const std::string longText(10000, 'x');
  const std::string longWord(10000, 'N');
  return {
      {"a line of 10000 characters", "A.ZIP " + longText + "\r\nNODELIST.Z16 old\r\n", "A.ZIP " + longText + "\r\n"},
      {"a removed line of 10000 characters and its long continuation",
       "NODELIST.Z16 " + longText + "\r\n " + longText + "\r\nB.ZIP        b\r\n", "B.ZIP        b\r\n"},
      {"a first word of 10000 characters", longWord + "\r\n", longWord + "\r\n"},
      {"zero bytes", std::string("A.ZIP a\0b\r\n\0\0\0\r\n", 15), std::string("A.ZIP a\0b\r\n\0\0\0\r\n", 15)},
      {"an end-of-file character in the middle", "A.ZIP a\r\n\x1A\r\nNODELIST.Z16 x\r\nB.ZIP b\x1A tail\r\n",
       "A.ZIP a\r\n\x1A\r\nB.ZIP b\x1A tail\r\n"},
      {"no line end after the last line", "A.ZIP a\r\nB.ZIP b", "A.ZIP a\r\nB.ZIP b\r\n"},
      {"a removed last line without line end", "A.ZIP a\r\nNODELIST.Z16 x", "A.ZIP a\r\n"},
      {"CR and LF alone", "A.ZIP a\rB.ZIP b\nNODELIST.Z16 x\n+cont\r C\nC.ZIP c\n\r\n",
       "A.ZIP a\rB.ZIP b\nC.ZIP c\n\r\n"},
      {"blank lines end a continuation", "NODELIST.Z16 x\r\n\r\n continued\r\n", "\r\n continued\r\n"},
      {"an LF after CR LF is an empty line", "A.ZIP a\r\n\nB.ZIP b\r\r\n", "A.ZIP a\r\n\nB.ZIP b\r\r\n"},
  };
}

class FilesBbsSurvival : public FileListsTest, public ::testing::WithParamInterface<SurvivalCase> {};

// One removal and one addition run in each case, also where the list has no Z16 line; the after
// text therefore leaves out the Z23 line, which is added here.
TEST_P(FilesBbsSurvival, OtherLinesStayByteForByte) {
  const SurvivalCase& c = GetParam();
  Put("BBS/FILES.BBS", c.before);
  Job("C:\\BBS\\NODELIST.Z16", std::nullopt);
  Job("C:\\BBS\\NODELIST.Z23", "FidoNet nodelist for day 023 (ZIP)");

  tx::UpdateFilesBbs(ctx_, jobs_);

  EXPECT_EQ(Read("BBS/FILES.BBS"), c.after + kZ23Line);
}

INSTANTIATE_TEST_SUITE_P(Lines, FilesBbsSurvival, ::testing::ValuesIn(SurvivalCases()),
                         [](const ::testing::TestParamInfo<SurvivalCase>& info) {
                           std::string name;
                           // Test names in gtest may hold only letters, digits and underscores, so
                           // "zero bytes" becomes zero_bytes. Texts that differ only in other
                           // characters would clash. The cast keeps isalnum from getting a
                           // negative value.
                           for (char ch : info.param.what) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

// The counterpart of the survival case that gains a line end: with no addition there is nothing to
// keep apart, and the last byte stays as it was.
TEST_F(FileListsTest, ALastLineWithoutLineEndStaysSoWhenNothingFollowsIt) {
  Put("BBS/FILES.BBS", "NODELIST.Z16 x\r\nA.ZIP a");
  Job("C:\\BBS\\NODELIST.Z16", std::nullopt);
  tx::UpdateFilesBbs(ctx_, jobs_);
  EXPECT_EQ(Read("BBS/FILES.BBS"), "A.ZIP a");
}

// A DOS reader stops at the end-of-file mark: new lines go before it.
TEST_F(FileListsTest, NewLinesGoBeforeTheEndOfFileMark) {
  for (const char* list : {"FILES.BBS", "DESCRIPT.ION"}) {
    SCOPED_TRACE(list);
    Put(std::string("BBS/") + list, "A.ZIP a\r\nNODELIST.Z16 x\r\n\x1A");
    // The jobs of the first pass would otherwise still be queued for the second list.
    jobs_.Clear();
    Job("C:\\BBS\\NODELIST.Z16", std::nullopt);
    Job("C:\\BBS\\NODELIST.Z23", "FidoNet nodelist for day 023 (ZIP)");
    if (std::string(list) == "FILES.BBS")
      tx::UpdateFilesBbs(ctx_, jobs_);
    else
      tx::UpdateDescriptIon(ctx_, jobs_);
    // The mark stays the last byte. Only a mark at the very end is treated so; one in the middle,
    // as in the survival cases, does not draw the new line forward.
    EXPECT_EQ(Read(std::string("BBS/") + list), std::string("A.ZIP a\r\n") + kZ23Line + "\x1A");
  }
}

// Lines whose text or line end falls on the edges of what is read at a time.
TEST_F(FileListsTest, LinesAcrossTheEdgesOfTheBufferStayWhole) {
  for (size_t length : {250, 254, 255, 256, 257, 258, 4080, 4083, 4084, 4085, 4086, 4094, 4095, 4096, 4097, 8190,
                        8191, 8192, 8193, 65520, 65531, 65532, 65533, 65534, 65535, 65536, 65537, 131071,
                        131072, 131073}) {
    SCOPED_TRACE(length);
    const std::string kept = "A.ZIP " + std::string(length - 6, 'k');
    // The 6 and 13 are the lengths of the two prefixes, so both lines have exactly the given
    // length without their end. No length may be below 13, or the unsigned subtraction would wrap.
    const std::string dropped = "NODELIST.Z16 " + std::string(length - 13, 'd');
    for (const char* end : {"\r\n", "\r", "\n"}) {
      // For length 4095 and CR LF, the first CR is at offset 4095 and its LF at 4096. If such a
      // pair were taken for two line ends after the dropped line, the empty line between them
      // would close the entry and the "+" line would wrongly survive.
      const std::string before = kept + end + dropped + end + "+" + kept + end + "B.ZIP b" + end;
      Put("BBS/FILES.BBS", before);
      tx::DescJobs jobs;
      jobs.Add("C:\\BBS\\NODELIST.Z16", std::nullopt, kAllTargets, 0);
      jobs.Add("C:\\BBS\\NODELIST.Z23", std::string("FidoNet nodelist for day 023 (ZIP)"), kAllTargets, 0);
      tx::UpdateFilesBbs(ctx_, jobs);
      ASSERT_EQ(Read("BBS/FILES.BBS"), kept + end + "B.ZIP b" + end + kZ23Line);
    }
  }
}

// The removed line lies 148890 bytes into the file, with as much again after it. Each F name
// stands twice and both stay, since only names that have a job lose their lines.
TEST_F(FileListsTest, ALongFileListIsRewrittenWhole) {
  std::string before;
  for (int i = 0; i < 5000; ++i) before += "F" + std::to_string(10000 + i) + ".ZIP  file number " + std::to_string(i) + "\r\n";
  Put("BBS/FILES.BBS", before + "NODELIST.Z16 x\r\n" + before);
  Job("C:\\BBS\\NODELIST.Z16", std::nullopt);
  tx::UpdateFilesBbs(ctx_, jobs_);
  EXPECT_EQ(Read("BBS/FILES.BBS"), before + before);
}

}  // namespace
}  // namespace txtest
