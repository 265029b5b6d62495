// The magic-name files: the line of a magic name gets the newest archive's
// path, with "@" as the file's entry asks.
#include <gtest/gtest.h>

#include <string>

#include "fileareas/lists/file_lists.h"
#include "tests/fileareas/file_lists_fixture.h"

namespace txtest {
namespace {

// Runs tx::UpdateMagicFiles over the files named in cfg_.MagicTable. A job whose path starts with
// "=\" gives a magic name and, as its text, the path to write for it; a "+\" pattern removes
// lines. Each file in the table is rewritten with all the magic names, and the entry's number
// decides whether its lines start with "@". The name is padded so that the path starts in column
// 14.
constexpr char kNewLine[] = "NODELIST     C:\\BBS\\NODELIST.Z23\r\n";
// The "@" comes before the padded name and moves the path one column to the right.
constexpr char kNewAtLine[] = "@NODELIST     C:\\BBS\\NODELIST.Z23\r\n";

struct MagicCase {
  const char* what;
  uint16_t at;
  std::string before;
  std::string after;
};

class MagicLines : public FileListsTest, public ::testing::WithParamInterface<MagicCase> {
 protected:
  // The pattern needs a dot and three more characters, so it does not touch the NODELIST line
  // itself; it matters for the RemovalPattern case.
  MagicLines() {
    scratch_.MakeDirs("MAGIC");
    Job("=\\NODELIST", "C:\\BBS\\NODELIST.Z23", tx::kDescMagic);
    Job("+\\NODELIST.???", std::nullopt, tx::kDescMagic);
  }
};

TEST_P(MagicLines, TheMagicNameGetsTheNewPath) {
  const MagicCase& c = GetParam();
  Put("MAGIC/MAGIC.TXT", c.before);
  cfg_.MagicTable.push_back(tx::MagicEntry{"C:\\MAGIC\\MAGIC.TXT", c.at});

  EXPECT_EQ(tx::UpdateMagicFiles(ctx_, jobs_), 0);

  EXPECT_EQ(Read("MAGIC/MAGIC.TXT"), c.after);
  EXPECT_TRUE(log_.Has("5Updated C:\\MAGIC\\MAGIC.TXT"));
  EXPECT_FALSE(Exists("MAGIC/MAGIC.$$$"));
}

// Signs in front and case are ignored when a name is looked up, so "@@NODELIST" and "nodelist" are
// both found, and the two lines become one. A line with one word, an indent or a longer name is no
// match: it stays, and the new line goes to the end. In RemovalPattern the last line also gains
// the line end it lacked.
INSTANTIATE_TEST_SUITE_P(
    Lines, MagicLines,
    ::testing::Values(
        MagicCase{"AtSignKept", 1, "@NODELIST C:\\BBS\\NODELIST.Z16\r\n", kNewAtLine},
        MagicCase{"AtSignsAsTheEntryAsks", 1, "@@NODELIST C:\\OLD\r\nnodelist c:\\old\r\n", kNewAtLine},
        MagicCase{"NoAtSign", 0, "@NODELIST C:\\BBS\\NODELIST.Z16\r\n", kNewLine},
        MagicCase{"InPlace", 0, "FILES C:\\FILES.LST\r\nnodelist c:\\old\r\nNODEDIFF C:\\BBS\\NODEDIFF.A23\r\n",
                  std::string("FILES C:\\FILES.LST\r\n") + kNewLine + "NODEDIFF C:\\BBS\\NODEDIFF.A23\r\n"},
        MagicCase{"OneWordIsNoMagicLine", 0, "NODELIST\r\n", std::string("NODELIST\r\n") + kNewLine},
        MagicCase{"IndentedIsNoMagicLine", 0, " NODELIST C:\\X\r\n", std::string(" NODELIST C:\\X\r\n") + kNewLine},
        MagicCase{"TooLongIsNoMagicLine", 0, "NODELISTNODELIST C:\\X\r\n",
                  std::string("NODELISTNODELIST C:\\X\r\n") + kNewLine},
        MagicCase{"RemovalPattern", 0, "NODELIST.Z16 C:\\X\r\nA C:\\A", std::string("A C:\\A\r\n") + kNewLine},
        MagicCase{"Empty", 0, "", kNewLine}),
    [](const ::testing::TestParamInfo<MagicCase>& info) { return std::string(info.param.what); });

TEST_F(FileListsTest, EveryMagicFileGetsEveryMagicName) {
  scratch_.MakeDirs("MAGIC");
  Put("MAGIC/ONE.TXT", "NODELIST C:\\BBS\\NODELIST.Z16\r\n");
  Job("=\\NODELIST", "C:\\BBS\\NODELIST.Z23", tx::kDescMagic);
  Job("=\\NODEDIFF", "C:\\BBS\\NODEDIFF.A23", tx::kDescMagic);
  // The entry with an empty name is passed over without a log line. TWO does not exist yet and is
  // made.
  cfg_.MagicTable = {tx::MagicEntry{"C:\\MAGIC\\ONE.TXT", 0}, tx::MagicEntry{"", 0},
                     tx::MagicEntry{"C:\\MAGIC\\TWO", 1}};

  tx::UpdateMagicFiles(ctx_, jobs_);

  EXPECT_EQ(Read("MAGIC/ONE.TXT"),
            "NODELIST     C:\\BBS\\NODELIST.Z23\r\n"
            "NODEDIFF     C:\\BBS\\NODEDIFF.A23\r\n");
  // In a new file NODEDIFF comes before NODELIST, although the jobs were queued the other way
  // round.
  EXPECT_EQ(Read("MAGIC/TWO"),
            "@NODEDIFF     C:\\BBS\\NODEDIFF.A23\r\n"
            "@NODELIST     C:\\BBS\\NODELIST.Z23\r\n");
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"5Updated C:\\MAGIC\\ONE.TXT", "5Updated C:\\MAGIC\\TWO"}));
}

// A pattern alone does not start an update. The unchanged text would not prove it, since the
// pattern does not fit this line; the empty log does, as a rewrite logs "5Updated".
TEST_F(FileListsTest, NoMagicNamesNoMagicFiles) {
  scratch_.MakeDirs("MAGIC");
  Put("MAGIC/ONE.TXT", "NODELIST C:\\BBS\\NODELIST.Z16\r\n");
  Job("+\\NODELIST.???", std::nullopt, tx::kDescMagic);
  cfg_.MagicTable = {tx::MagicEntry{"C:\\MAGIC\\ONE.TXT", 0}};

  tx::UpdateMagicFiles(ctx_, jobs_);

  EXPECT_EQ(Read("MAGIC/ONE.TXT"), "NODELIST C:\\BBS\\NODELIST.Z16\r\n");
  EXPECT_TRUE(log_.Lines().empty());
}

// For this name the temporary would be the file itself, and opening it for writing would empty it
// before it was read. The update reports an error instead.
TEST_F(FileListsTest, AMagicFileNamedLikeItsTemporaryIsNotCutShort) {
  scratch_.MakeDirs("MAGIC");
  Put("MAGIC/MAGIC.$$$", "NODELIST C:\\BBS\\NODELIST.Z16\r\n");
  Job("=\\NODELIST", "C:\\BBS\\NODELIST.Z23", tx::kDescMagic);
  cfg_.MagicTable = {tx::MagicEntry{"C:\\MAGIC\\MAGIC.$$$", 0}};

  tx::UpdateMagicFiles(ctx_, jobs_);

  EXPECT_EQ(Read("MAGIC/MAGIC.$$$"), "NODELIST C:\\BBS\\NODELIST.Z16\r\n");
  EXPECT_TRUE(log_.Has("1Cannot update C:\\MAGIC\\MAGIC.$$$ File access denied"));
  EXPECT_EQ(run_.ErrorCount, 1);
}

}  // namespace
}  // namespace txtest
