// The reading loop: blocks, included files, the report of a rejected line,
// files that cannot be read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/exitproc.h"
#include "platform/files.h"
#include "tests/setup/reader_fixture.h"

namespace txtest {
namespace {

using ::testing::ElementsAre;

TEST_F(ReaderTest, KeywordLineEndsACostBlock) {
  Read("COST 10 20\n  0031 5\nLOGLEVEL 3\n  0032 5\n");
  EXPECT_THAT(Messages(), ElementsAre("TARNIX.CFG line 4 -Invalid", "  0032 5"));
  ASSERT_EQ(setup.Costs.size(), 1u);
  EXPECT_EQ(setup.Costs[0].Pattern, "0031");
  // Levels are stored one lower than written: LOGLEVEL 3 gives 2.
  EXPECT_EQ(setup.Blocks.LogLevel, 2);
}

// The report repeats the raw line, with its tab and trailing comment, not the words the reader
// split it into. 0 lies just below the allowed range.
TEST_F(ReaderTest, ReportShowsTheLineAsWritten) {
  Read("LOGLEVEL\t0   ; the level\n");
  EXPECT_THAT(Messages(), ElementsAre("TARNIX.CFG line 1 -Type mismatch \"Invalid log level (1..5)\"",
                                      "LOGLEVEL\t0   ; the level"));
}

// The CR must not become part of a value, and the last line counts even though the file ends
// without a line end.
TEST_F(ReaderTest, CrLfLinesAndAMissingLastLineEnd) {
  Read("LOGLEVEL 2\r\nCOUNTRY 49\r\nMAXBAUD 2400");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(setup.Blocks.LogLevel, 1);
  EXPECT_EQ(setup.Blocks.Country, 49);
  EXPECT_EQ(setup.Blocks.MaxBaud, 2400);
}

TEST_F(ReaderTest, LongLinesAreCutTo255Characters) {
  // The line has 4 + 300 = 304 characters, so the report ends after "FOO " and 251 x's. The
  // cut-off rest must not come back as a line of its own: that would give more messages and move
  // the line numbers.
  std::string line = "FOO " + std::string(300, 'x');
  Read(line + "\nLOGLEVEL 2\n");
  std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "TARNIX.CFG line 1 -Invalid");
  EXPECT_EQ(messages[1], line.substr(0, 255));
  EXPECT_EQ(setup.Blocks.LogLevel, 1);
}

TEST_F(ReaderTest, ReadingLinesNameTheFiles) {
  dir.WriteFile("SUB/PATHS.CFG", "LOGLEVEL 4\n");
  Read("INCLUDEFILE C:\\SUB\\PATHS.CFG\nCOUNTRY 44\n");
  // Checked on the raw output, because Messages leaves these lines out. The main file is named
  // again with "(cont)" once the included one is done.
  EXPECT_THAT(out.Lines(), ElementsAre("Reading configuration file C:\\TARNIX.CFG",
                                       "Reading configuration file C:\\SUB\\PATHS.CFG",
                                       "Reading configuration file C:\\TARNIX.CFG (cont)"));
  EXPECT_EQ(setup.Blocks.LogLevel, 3);
  EXPECT_EQ(setup.Blocks.Country, 44);
}

TEST_F(ReaderTest, IncludedFileWithoutDirectoryIsBesideTheIncludingFile) {
  dir.WriteFile("CFG/SWITCHES.CFG", "MAXBAUD 1200\n");
  // The name has no directory and is in lower case, yet it must find CFG/SWITCHES.CFG, next to
  // MAIN.CFG and not in the root.
  Read("INCLUDEFILE switches.cfg\n", "CFG/MAIN.CFG");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(setup.Blocks.MaxBaud, 1200);
}

// A includes B, and B includes A, which is still open. Only that line of B is refused; the rest of
// B (COUNTRY 44) and then the rest of A (LOGLEVEL 3) are still read. The refused file gets no
// "Reading" line, but B is announced again with "(cont)".
TEST_F(ReaderTest, CircularIncludeIsReportedOnceAndReadingGoesOn) {
  dir.WriteFile("B.CFG", "INCLUDEFILE A.CFG\nCOUNTRY 44\n");
  Read("INCLUDEFILE B.CFG\nLOGLEVEL 3\n", "A.CFG");
  EXPECT_THAT(out.Lines(), ElementsAre("Reading configuration file C:\\A.CFG", "Reading configuration file C:\\B.CFG",
                                       "B.CFG line 1 Circulair config reference", "INCLUDEFILE A.CFG",
                                       "Reading configuration file C:\\B.CFG (cont)",
                                       "Reading configuration file C:\\A.CFG (cont)"));
  EXPECT_EQ(setup.Blocks.Country, 44);
  EXPECT_EQ(setup.Blocks.LogLevel, 2);
}

TEST_F(ReaderTest, FileIncludingItselfGoesOnAfterTheLine) {
  Read("LOGLEVEL 2\nINCLUDEFILE TARNIX.CFG\nCOUNTRY 31\n");
  EXPECT_THAT(Messages(), ElementsAre("TARNIX.CFG line 2 Circulair config reference", "INCLUDEFILE TARNIX.CFG"));
  EXPECT_EQ(setup.Blocks.Country, 31);
}

TEST_F(ReaderTest, LineNumbersGoOnAfterAnInclude) {
  dir.WriteFile("B.CFG", "\n\nFOO\n");
  Read("INCLUDEFILE B.CFG\n\nBAR\n");
  EXPECT_THAT(Messages(), ElementsAre("B.CFG line 3 -Invalid", "FOO", "TARNIX.CFG line 3 -Invalid", "BAR"));
}

// The COST block opened in COSTS.CFG ends with that file, so 0031 in the including file is not
// added to it.
TEST_F(ReaderTest, BlockOfAnIncludedFileEndsWithIt) {
  dir.WriteFile("COSTS.CFG", "COST 1 2\n  0032 3\n");
  Read("INCLUDEFILE COSTS.CFG\n  0031 5\n");
  EXPECT_THAT(Messages(), ElementsAre("TARNIX.CFG line 2 -Invalid", "  0031 5"));
  ASSERT_EQ(setup.Costs.size(), 1u);
  EXPECT_EQ(setup.Costs[0].Pattern, "0032");
}

// The other direction: a COST block open at the INCLUDEFILE line does not take in the first lines
// of the included file.
TEST_F(ReaderTest, BlockDoesNotCarryIntoAnIncludedFile) {
  dir.WriteFile("MORE.CFG", "  0032 3\n");
  Read("COST 1 2\nINCLUDEFILE MORE.CFG\n");
  EXPECT_THAT(Messages(), ElementsAre("MORE.CFG line 1 -Invalid", "  0032 3"));
}

// The reader ends the program by throwing ProgramExit, so the exit code can be checked here
// without ending the test process.
TEST_F(ReaderTest, MissingMainFileEndsWith114) {
  try {
    tx::ReadTextConfiguration("C:\\NONE.CFG", setup, prompts, options);
    FAIL() << "no exit";
  } catch (const tx::ProgramExit& e) {
    EXPECT_EQ(e.code, 114);
  }
  EXPECT_THAT(out.Lines(), ElementsAre("Could not open config file C:\\NONE.CFG"));
}

TEST_F(ReaderTest, LockedMainFileEndsWith114AfterTheRetries) {
  dir.WriteFile("TARNIX.CFG", "LOGLEVEL 2\n");
  plat::File holder;
  // The holder denies others reading and writing for as long as it is open, here until the test
  // ends, so no retry can succeed.
  ASSERT_EQ(plat::Open(holder, "C:\\TARNIX.CFG", plat::Access::Read, plat::Share::DenyReadWrite), 0);
  EXPECT_THROW(tx::ReadTextConfiguration("C:\\TARNIX.CFG", setup, prompts, options), tx::ProgramExit);
  // Only the last line is compared; what is printed before the reader gives up is left open.
  EXPECT_EQ(out.Lines().back(), "Could not open config file C:\\TARNIX.CFG");
}

TEST_F(ReaderTest, LockedIncludedFileIsReportedAndSkipped) {
  dir.WriteFile("B.CFG", "LOGLEVEL 1\n");
  plat::File holder;
  ASSERT_EQ(plat::Open(holder, "C:\\B.CFG", plat::Access::Read, plat::Share::DenyReadWrite), 0);
  // Unlike a locked main file, this one costs a single error and reading goes on. The level stays
  // at 5, the value of a new configuration; LOGLEVEL 1 would have stored 0.
  int errors = Read("INCLUDEFILE B.CFG\nCOUNTRY 44\n");
  EXPECT_EQ(errors, 1);
  EXPECT_THAT(Messages(), ElementsAre("B.CFG Cannot access file \"C:\\B.CFG\""));
  EXPECT_EQ(setup.Blocks.Country, 44);
  EXPECT_EQ(setup.Blocks.LogLevel, 5);
}

TEST_F(ReaderTest, DeepIncludeChainEnds) {
  // Each file includes the next under a new name; only a bound stops this.
  for (int i = 0; i < 40; ++i)
    dir.WriteFile("F" + std::to_string(i) + ".CFG", "INCLUDEFILE F" + std::to_string(i + 1) + ".CFG\n");
  Read("INCLUDEFILE F0.CFG\n");
  std::vector<std::string> messages = Messages();
  // One report and the line it is about: the chain is stopped once, and the files still open then
  // finish without further messages.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("Circulair config reference"), std::string::npos);
}

// File i includes 2i and 2i+1, modulo 4096: F1 leads to F2 and F3, F2 to F4 and F5, and F2048 to
// F0 and back to F1.
TEST_F(ReaderTest, AFanOutOfIncludesEndsAfter256Files) {
  // Each file includes the next two: without a bound, 2^12 files would be
  // read for one level of twelve.
  for (int i = 1; i < 4096; ++i)
    dir.WriteFile("F" + std::to_string(i) + ".CFG", "INCLUDEFILE F" + std::to_string(2 * i % 4096) + ".CFG\nINCLUDEFILE F" +
                                                        std::to_string((2 * i + 1) % 4096) + ".CFG\n");
  dir.WriteFile("F0.CFG", "COUNTRY 44\n");
  Read("INCLUDEFILE F1.CFG\n");
  int reads = 0;
  for (const std::string& line : out.Lines())
    if (line.rfind("Reading configuration file", 0) == 0 && line.find("(cont)") == std::string::npos) ++reads;
  // The main file and the 256 included ones. Lines with "(cont)" are not counted, as they announce
  // a return to a file already opened.
  EXPECT_EQ(reads, 1 + 256);
  int tooMany = 0;
  for (const std::string& message : Messages())
    if (message.find("Too many included files (at most 256 in all)") != std::string::npos) ++tooMany;
  // How many includes are refused depends on the order of reading, so one is enough.
  EXPECT_GT(tooMany, 0);
}

TEST_F(ReaderTest, EveryRejectedLineIsCounted) {
  // FOO, BAR and level 9 count as errors, the valid last line does not; it is still applied after
  // three rejections.
  EXPECT_EQ(Read("FOO\nBAR\nLOGLEVEL 9\nLOGLEVEL 2\n"), 3);
  EXPECT_EQ(setup.Blocks.LogLevel, 1);
}

}  // namespace
}  // namespace txtest
