// The language file loader, Text and the file the build makes.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/exitproc.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "tests/setup/reader_fixture.h"

namespace txtest {
namespace {

// Language files are put together in memory, written to a scratch directory and loaded, and their
// texts are then looked up by table and number. The builders make a consistent image, which two
// helpers can damage for the refusal cases. The loader gives up by throwing, and the fixture turns
// that into a code to compare. The loaded tables are not part of the fixture, so a lookup sees
// what the last load left. The last tests use the file of the build and try its numbers, its
// choice lists and the way back through the reader.
struct TableText {
  // Stored in two bytes, so at most 65535. Zero can't be used, because it reads as the end of the
  // table.
  int number;
  // Its length goes into a single byte, so 255 characters is the most an entry can carry.
  std::string text;
};

// An entry is its number with the low byte first, a length byte and the characters without a
// terminator: {7, "seven"} becomes 7, 0, 5 and five letters. An empty list still gives the two
// closing bytes, unlike the empty string that some tests pass as a table of size zero.
std::string Table(const std::vector<TableText>& entries) {
  std::string t;
  for (const TableText& e : entries) {
    t.push_back(static_cast<char>(e.number & 0xFF));
    t.push_back(static_cast<char>(e.number >> 8));
    t.push_back(static_cast<char>(e.text.size()));
    t += e.text;
  }
  // The number zero ends the table; a lookup does not go past it.
  t.append(2, '\0');
  return t;
}

// Writes the low byte first whatever the byte order of the machine. The shift works on the
// unsigned value, so a negative size keeps its bit pattern: -4 goes out as FC FF FF FF.
void PutInt32(std::string& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
}

// The header is 32 bytes of identification and three sizes of four bytes, so the first table
// starts at byte 44. The sizes come from the strings themselves and are right until a helper
// changes the image.
std::string Image(const std::string& id, const std::string& t1, const std::string& t2, const std::string& t3) {
  std::string image = id;
  // Pads with zero bytes, and would cut a longer identification, so that the sizes begin at byte
  // 32, where WithSize expects them.
  image.resize(32, '\0');
  PutInt32(image, static_cast<int32_t>(t1.size()));
  PutInt32(image, static_cast<int32_t>(t2.size()));
  PutInt32(image, static_cast<int32_t>(t3.size()));
  return image + t1 + t2 + t3;
}

class LanguageTest : public ::testing::Test {
 protected:
  // Loads the image as C:\NLSETUP.LNG; the exit code when the loader ended
  // the program, -1 when it returned.
  int Load(const std::string& image) {
    dir.WriteFile("NLSETUP.LNG", image);
    try {
      tx::LoadLanguageFile("C:\\NLSETUP.LNG");
    } catch (const tx::ProgramExit& e) {
      // The refusals tested here end with code 0, so 0 can't stand for success; that is why a
      // normal return is -1.
      return e.code;
    }
    return -1;
  }

  ScratchDir dir;
  RecordingSink out;
};

// Lookup goes by the number, not by the position: 7 is the second entry. A miss of any kind tried
// here, also in a table 4 that does not exist, gives an empty text and no message.
TEST_F(LanguageTest, LoadsTheThreeTables) {
  ASSERT_EQ(Load(Image("Language file 1.0", Table({{1, "one"}, {7, "seven"}}), Table({{1, "status"}}), Table({}))), -1);
  EXPECT_EQ(tx::Text(1, 7), "seven");
  EXPECT_EQ(tx::Text(1, 1), "one");
  EXPECT_EQ(tx::Text(2, 1), "status");
  EXPECT_EQ(tx::Text(1, 2), "");  // not in the table
  EXPECT_EQ(tx::Text(3, 1), "");  // empty table
  EXPECT_EQ(tx::Text(4, 1), "");
  EXPECT_TRUE(out.Text().empty());
}

TEST_F(LanguageTest, IdentificationInCapitalsIsAccepted) {
  EXPECT_EQ(Load(Image("LANGUAGE FILE 1.0", Table({{3, "x"}}), "", "")), -1);
  EXPECT_EQ(tx::Text(1, 3), "x");
}

// Here not even the two closing bytes are present, so the lookup has to stop at the size of the
// table.
TEST_F(LanguageTest, TableOfSizeZeroGivesEmptyTexts) {
  EXPECT_EQ(Load(Image("Language file 1.0", "", "", "")), -1);
  EXPECT_EQ(tx::Text(1, 1), "");
}

struct BadFile {
  const char* name;
  // A std::string with its own length, because the image contains zero bytes that would end a C
  // string.
  std::string image;
  const char* message;
};

std::ostream& operator<<(std::ostream& os, const BadFile& b) { return os << b.name; }

class BadLanguageFileTest : public LanguageTest, public ::testing::WithParamInterface<BadFile> {};

// A good file is loaded first; otherwise the empty text at the end would prove nothing. The
// refusal has to drop the earlier tables too, so "old" must be gone.
TEST_P(BadLanguageFileTest, EndsWithItsMessageAndNothingStaysLoaded) {
  ASSERT_EQ(Load(Image("Language file 1.0", Table({{1, "old"}}), "", "")), -1);
  EXPECT_EQ(Load(GetParam().image), 0);
  EXPECT_EQ(out.Text(), std::string(GetParam().message) + "C:\\NLSETUP.LNG\n");
  EXPECT_EQ(tx::Text(1, 1), "");
}

// The sizes in the header stay as they were, so the last table that is not empty claims more than
// the file holds. cut must not exceed the size of the image.
std::string Truncated(std::string image, size_t cut) {
  image.resize(image.size() - cut);
  return image;
}

std::string WithSize(std::string image, int table, int32_t size) {
  std::string bytes;
  PutInt32(bytes, size);
  // Tables count from 1, so the size of table 2 is at byte 36 and that of table 3 at byte 40. Four
  // bytes replace four, and the length of the image does not change.
  image.replace(32 + 4 * static_cast<size_t>(table - 1), 4, bytes);
  return image;
}

// ShortHeader gives its length explicitly to keep the zero bytes: 17 characters and 3 zeros are 20
// bytes, less than the header's 44. The huge size overflows a signed 32-bit sum as soon as the
// header is added, and -4 would pass a check that only looks for sizes that are too large.
const BadFile kBadFiles[] = {
    {"ShortHeader", std::string("Language file 1.0\0\0\0", 20), "Error reading language file "},
    {"OtherVersion", Image("Language file 2.0", "", "", ""), "Invalid language file version "},
    {"NoIdentification", Image("", "", "", ""), "Invalid language file version "},
    {"TablePastTheEnd", Truncated(Image("Language file 1.0", Table({{1, "abc"}}), Table({{1, "x"}}), ""), 1),
     "Error reading language file "},
    {"HugeTableSize", WithSize(Image("Language file 1.0", "", "", ""), 2, 0x7FFFFFFF), "Error reading language file "},
    {"NegativeTableSize", WithSize(Image("Language file 1.0", "", "", ""), 3, -4), "Error reading language file "},
};

INSTANTIATE_TEST_SUITE_P(Files, BadLanguageFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// Load can't be used here, since it writes the file before loading it.
TEST_F(LanguageTest, MissingFile) {
  try {
    tx::LoadLanguageFile("C:\\NONE.LNG");
    FAIL() << "no exit";
  } catch (const tx::ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_EQ(out.Text(), "Could not find the language file C:\\NONE.LNG\n");
}

// In the first table entry 6 claims nine characters where one is left, and counts as not found. In
// the second a complete entry 6 stands behind the closing zeros and is not found either.
TEST(FindText, StopsAtAnEntryRunningPastTheTable) {
  const uint8_t table[] = {5, 0, 3, 'a', 'b', 'c', 6, 0, 9, 'x'};
  EXPECT_EQ(tx::FindText(table, 5), "abc");
  EXPECT_EQ(tx::FindText(table, 6), "");
  const uint8_t endsEarly[] = {5, 0, 1, 'a', 0, 0, 6, 0, 1, 'b'};
  EXPECT_EQ(tx::FindText(endsEarly, 6), "");
}

// An index past the last item and an empty list give "<undefined>", but an empty item between two
// separators is an item and gives an empty text.
TEST(PickFromList, ItemsFromZero) {
  EXPECT_EQ(tx::PickFromList("BINKLEY^FRONTDOOR^DBRIDGE", 0), "BINKLEY");
  EXPECT_EQ(tx::PickFromList("BINKLEY^FRONTDOOR^DBRIDGE", 2), "DBRIDGE");
  EXPECT_EQ(tx::PickFromList("BINKLEY^FRONTDOOR^DBRIDGE", 3), "<undefined>");
  EXPECT_EQ(tx::PickFromList("", 0), "<undefined>");
  EXPECT_EQ(tx::PickFromList("a^^c", 1), "");
}

// The file the build puts beside the programs.
class ShippedLanguageFile : public LanguageTest {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no texts are looked up when the
  // file did not load.
  void SetUp() override {
    std::string image = ReadHostFile(BinDir() + "/nlsetup.lng");
    ASSERT_EQ(Load(image), -1) << out.Text();
  }
};

// A missing number gives an empty text without an error, so only asking for it shows the gap. A
// new text number is covered only once it is added to these lists.
TEST_F(ShippedLanguageFile, HoldsEveryTextTheProgramUses) {
  const int general[] = {tx::kTxtLogTypes, tx::kTxtLogLevels, tx::kTxtMailerTypes, tx::kTxtListKinds, tx::kTxtNoYes,
                         tx::kTxtMenuBarTitle, tx::kTxtMessageFooter, tx::kTxtNoConfigTitle, tx::kTxtNoConfigText,
                         tx::kTxtAnswerImport, tx::kTxtAnswerContinue, tx::kTxtImportTitle, tx::kTxtImportMissing,
                         tx::kTxtReaderTitle, tx::kTxtImportDone, tx::kTxtImportDoneTitle,
                         tx::kTxtEditorNeedsTerminal, tx::kTxtSaveTitle, tx::kTxtSaveQuestion, tx::kTxtAnswerSave,
                         tx::kTxtAnswerDiscard, tx::kTxtAnswerBack, tx::kTxtProgressTitle, tx::kTxtProgressStep1,
                         tx::kTxtProgressStep2, tx::kTxtProgressStep3, tx::kTxtExportTitle, tx::kTxtOverwriteTitle,
                         tx::kTxtOverwriteQuestion, tx::kTxtAnswerYes, tx::kTxtAnswerNo, tx::kTxtExportFailed,
                         tx::kTxtInfoTitle, tx::kTxtDefinitionTitle, tx::kTxtDefinitionNoName,
                         tx::kTxtDefinitionNoList, tx::kTxtDefinitionListIsDiff, tx::kTxtConflictTitle,
                         tx::kTxtConflictDifferent, tx::kTxtConflictAddress, tx::kTxtWaitGaveUp, tx::kTxtScreenFailed};
  for (int n : general) EXPECT_FALSE(tx::Text(tx::kTableGeneral, n).empty()) << "general text " << n;
  for (int n : {tx::kStsDesktop, tx::kStsInputLine, tx::kStsAnswer, tx::kStsMessage, tx::kStsReading, tx::kStsSaving})
    EXPECT_FALSE(tx::Text(tx::kTableStatus, n).empty()) << "status text " << n;
  for (int n : {tx::kDlgImportPrompt, tx::kDlgExportPrompt})
    EXPECT_FALSE(tx::Text(tx::kTableDialog, n).empty()) << "dialog text " << n;
}

// Items count from zero and log levels from one, so item 4 has to begin with 5.
TEST_F(ShippedLanguageFile, ChoiceListsHaveTheirItems) {
  EXPECT_EQ(tx::PickFromList(tx::Text(1, tx::kTxtLogLevels), 4).substr(0, 1), "5");
  EXPECT_EQ(tx::PickFromList(tx::Text(1, tx::kTxtMailerTypes), 3), "Intermail");
  EXPECT_EQ(tx::PickFromList(tx::Text(1, tx::kTxtListKinds), 3), "DK-Point");
  EXPECT_EQ(tx::PickFromList(tx::Text(1, tx::kTxtNoYes), 1), "Yes");
}

// The export writes the log type by this list; the reader must take it back.
class LogTypeNames : public ReaderTest {};

TEST_F(LogTypeNames, ReadBackThroughLogType) {
  std::string image = ReadHostFile(BinDir() + "/nlsetup.lng");
  dir.WriteFile("NLSETUP.LNG", image);
  tx::LoadLanguageFile("C:\\NLSETUP.LNG");
  for (int type = 0; type < 3; ++type) {
    // None of the three types is 9, so a line that is refused or ignored leaves the 9 standing and
    // fails. Without this, type 0 could pass on a value that was there before.
    setup.Blocks.LogType = 9;
    Read("LOGTYPE " + tx::PickFromList(tx::Text(1, tx::kTxtLogTypes), type) + "\n");
    EXPECT_EQ(setup.Blocks.LogType, type);
  }
}

}  // namespace
}  // namespace txtest
