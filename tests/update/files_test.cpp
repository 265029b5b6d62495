// The records of the update phase: name patterns and kinds, sorted insertion
// with duplicates, and the state file TARNIX.DAT.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/output_file.h"
#include "platform/fault_injection.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scratch.h"
#include "update/files/file_names.h"
#include "update/files/insert_file.h"
#include "update/files/state_file.h"

namespace txtest {
namespace {

using tx::FileKind;

struct MatchCase {
  const char* name;
  const char* pattern;
  bool matches;
};

TEST(FilePatterns, DigitsLettersAnyAndThemselves) {
  const MatchCase cases[] = {
      {"NODELIST.123", "NODELIST.###", true},  {"NODELIST.12A", "NODELIST.###", false},
      {"NODELIST.Z23", "NODELIST.=##", true},  {"nodelist.z23", "NODELIST.=##", true},
      {"NODELIST.123", "NODELIST.=##", false}, {"NODELIST.ZIP", "NODELIST.===", true},
      {"NODELIST.Z2P", "NODELIST.===", false}, {"NODELIST.TXT", "NODELIST.???", true},
      {"NODELIST.12", "NODELIST.###", false},  {"NODELIS.123", "NODELIST.###", false},
      {"NODEDIFF.123", "NODELIST.###", false}, {"", "NODELIST.###", false},
  };
  for (const auto& c : cases) EXPECT_EQ(tx::PatternMatch(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

// PatternKind judges the wildcards of a pattern, FoundKind a real extension. For the latter the
// archiver names count: Z23 and A05 are day archives, but X23, which has the same shape, is taken
// as a fixed name.
TEST(FilePatterns, KindsOfPatternsAndOfFoundNames) {
  EXPECT_EQ(tx::PatternKind("==="), tx::kKindFullArchive);
  EXPECT_EQ(tx::PatternKind("=##"), tx::kKindDayArchive);
  EXPECT_EQ(tx::PatternKind("###"), tx::kKindDayNumber);
  EXPECT_EQ(tx::PatternKind("TXT"), tx::kKindFixed);
  const auto& names = tx::BuiltInArchiverNames();
  const std::pair<const char*, FileKind> found[] = {
      {"ZIP", tx::kKindFullArchive}, {"zip", tx::kKindFullArchive}, {"LZH", tx::kKindFullArchive},
      {"Z23", tx::kKindDayArchive},  {"A05", tx::kKindDayArchive},  {"X23", tx::kKindFixed},
      {"123", tx::kKindDayNumber},   {"12", tx::kKindFixed},        {"TXT", tx::kKindFixed},
      {"", tx::kKindFixed},
  };
  for (const auto& [ext, kind] : found) EXPECT_EQ(tx::FoundKind(ext, names), kind) << ext;
}

TEST(FilePatterns, UsableNames) {
  EXPECT_TRUE(tx::IsUsableName("NODELIST"));
  // Trailing blanks do no harm as long as something stands before them. A leading underscore makes
  // a name unusable.
  EXPECT_TRUE(tx::IsUsableName("NODELIST   "));
  EXPECT_FALSE(tx::IsUsableName("   "));
  EXPECT_FALSE(tx::IsUsableName(""));
  EXPECT_FALSE(tx::IsUsableName("_NODIFF"));
}

// The list lives as long as one test, so successive inserts meet the records of the earlier ones.
class InsertFileTest : public ::testing::Test {
 protected:
  // Slot and time have defaults, so two calls with the same name and key give equal records. Tests
  // that need two distinct files must set them.
  tx::NodelistFile File(const char* name, int32_t key, uint8_t slot = 0, uint32_t time = 1) {
    tx::NodelistFile f;
    f.FileName = name;
    f.DateKey = key;
    f.Slot = slot;
    f.FileTime = time;
    return f;
  }
  tx::InsertOutcome Insert(const tx::NodelistFile& f) {
    return tx::InsertFile(list_, f, tx::BuiltInArchiverNames(), slots_, report_);
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (tx::FileNode* n = list_.Newest(); n; n = n->NextFile()) names.push_back(n->File.FileName);
    return names;
  }
  RecordingSink sink_;
  tx::CountingReport report_;
  // A record's Slot is an index into these paths: 0 is C:\IN\, 2 is C:\BBS\. Messages take the
  // directory of a file from here.
  tx::SlotTable slots_{{"C:\\IN\\", "C:\\NL\\", "C:\\BBS\\", "", "", "C:\\OLD\\", "C:\\NL\\$TX$\\"}};
  tx::FileList list_;
};

// The files arrive out of order to show that the key decides: 23, 16, 16, 9. NODELIST.TXT shares
// key 16 with NODELIST.016 and lands behind it because it came later.
TEST_F(InsertFileTest, NewestFirstAndASecondFileOfAKeyAfterTheFirst) {
  Insert(File("NODELIST.009", 9));
  Insert(File("NODELIST.023", 23));
  Insert(File("NODELIST.016", 16));
  Insert(File("NODELIST.TXT", 16));
  EXPECT_EQ(Order(), (std::vector<std::string>{"NODELIST.023", "NODELIST.016", "NODELIST.TXT", "NODELIST.009"}));
}

TEST_F(InsertFileTest, AnEqualRecordIsDroppedWithoutADuplicate) {
  Insert(File("NODELIST.023", 23));
  tx::InsertOutcome again = Insert(File("NODELIST.023", 23));
  // Two null pointers together mean that nothing was inserted and that there is no older file to
  // deal with.
  EXPECT_EQ(again.Node, nullptr);
  EXPECT_EQ(again.Duplicate, nullptr);
  EXPECT_EQ(list_.Count, 1);
}

TEST_F(InsertFileTest, DuplicatesByKindOfExtension) {
  struct Case {
    const char *first, *second;
    int32_t firstKey, secondKey;
    bool duplicate;
  };
  const Case cases[] = {
      {"NODELIST.ZIP", "NODELIST.ARJ", 9, 16, true},    // kind 0: always
      {"NODELIST.A23", "NODELIST.Z23", 23, 23, true},   // kind 1: the same key
      {"NODELIST.Z16", "NODELIST.Z23", 16, 23, false},
      {"NODELIST.023", "NODELIST.023", 23, 23, true},   // kind 2: the same extension and key
      {"NODELIST.023", "NODELIST.023", 23, 16, false},
      {"NODELIST.TXT", "NODELIST.TXT", 23, 23, true},   // kind 3 likewise
      {"NODELIST.023", "NODELIST.Z23", 23, 23, false},  // different kinds
      {"NODELIST.Z23", "NODEDIFF.Z23", 23, 23, false},  // different base names
  };
  for (const Case& c : cases) {
    // Every case needs an empty list and sink. A NODELIST.ZIP left from the first row, for
    // example, would be a possible duplicate for later archives.
    list_.Done();
    sink_.Clear();
    Insert(File(c.first, c.firstKey, 0, 1));
    // Slot and time differ from those of the first file on purpose. Otherwise the rows with the
    // same name and key twice would be equal records, which are dropped without being called
    // duplicates.
    tx::InsertOutcome second = Insert(File(c.second, c.secondKey, 2, 2));
    EXPECT_EQ(second.Duplicate != nullptr, c.duplicate) << c.first << " " << c.second;
    if (c.duplicate) {
      // The newcomer stands first in the message and the file already in the list second, each
      // with the path of its own slot.
      EXPECT_TRUE(sink_.Has(std::string("3Dupe C:\\BBS\\") + c.second + " & C:\\IN\\" + c.first)) << sink_.Text();
    }
  }
}

// The fields after good count only when it is true.
struct StateLineCase {
  const char* line;
  bool good;
  const char* name;
  uint32_t time;
  int32_t key;
  uint8_t archiver;
};

TEST(StateFile, LinesAreCheckedField_by_field) {
  // A line is the name padded to 12 columns, a blank and 18 hex digits: eight for the time, eight
  // for the key, two for the archiver. So 5D92A75900258C8C00 splits into 5D92A759, 00258C8C and
  // 00. Small hex digits are accepted, but a digit more or less spoils the line.
  const StateLineCase cases[] = {
      {"NODELIST.136 5D92A75900258C8C00", true, "NODELIST.136", 0x5D92A759, 0x258C8C, 0},
      {"NODEDIFF.Z29 5d92a75400258c8508", true, "NODEDIFF.Z29", 0x5D92A754, 0x258C85, 8},
      {"A.B          0000000100000002FF", true, "A.B", 1, 2, 0xFF},
      {"NODELIST.1365 5D92A75900258C8C00", false, "", 0, 0, 0},  // name of 13 characters
      {"NODELIST.136 5D92A75900258C8C0", false, "", 0, 0, 0},    // a digit short
      {"NODELIST.136 5D92A75900258C8C000", false, "", 0, 0, 0},  // one too many
      {"NODELIST.136 5D92A75G00258C8C00", false, "", 0, 0, 0},
      {"NODELIST.136", false, "", 0, 0, 0},
      {" 5D92A75900258C8C00", false, "", 0, 0, 0},
      {"", false, "", 0, 0, 0},
  };
  for (const auto& c : cases) {
    tx::NodelistFile f;
    EXPECT_EQ(tx::ParseStateLine(c.line, f), c.good) << c.line;
    // What a refused line leaves in f is not checked, so callers can't count on it.
    if (!c.good) continue;
    EXPECT_EQ(f.FileName, c.name);
    EXPECT_EQ(f.FileTime, c.time);
    EXPECT_EQ(f.DateKey, c.key);
    EXPECT_EQ(f.Archiver, c.archiver);
  }
  tx::NodelistFile f;
  f.FileName = "NODELIST.Z36";
  f.FileTime = 0x5D92A759;
  f.DateKey = 0x258C8C;
  f.Archiver = 8;
  // StateLine is the reverse of ParseStateLine, with capital hex digits and with a line end that
  // the parser's input doesn't have.
  EXPECT_EQ(tx::StateLine(f), "NODELIST.Z36 5D92A75900258C8C08\r\n");
}

TEST(StateFile, WrittenWholeAndReadBack) {
  ScratchDir dir;
  tx::FileList files;
  for (const char* name : {"NODELIST.136", "NODEDIFF.Z36"}) {
    tx::NodelistFile f;
    f.FileName = name;
    // In hex this is 257CDA, so it appears as 00257CDA in the file text below.
    f.DateKey = 2456794;
    f.FileTime = 0x44A28000;
    // Index 9 is the first character of the extension, as "NODELIST." and "NODEDIFF." both take
    // nine. Z36 gets archiver 8 and 136 gets 0.
    f.Archiver = name[9] == 'Z' ? 8 : 0;
    files.Append(new tx::FileNode(f));
  }
  // The title given here becomes the first line, and ReadState takes records only from a file that
  // starts with the title it is given. An empty line closes the records.
  ASSERT_EQ(tx::WriteState("C:\\TARNIX.DAT", "Tarnix 2.03i OS2", files), 0);
  EXPECT_EQ(dir.ReadFile("TARNIX.DAT"),
            "Tarnix 2.03i OS2\r\nNODELIST.136 44A2800000257CDA00\r\nNODEDIFF.Z36 44A2800000257CDA08\r\n\r\n");
  tx::FileList known;
  tx::ReadState("C:\\TARNIX.DAT", "Tarnix 2.03i OS2", known);
  ASSERT_EQ(known.Count, 2);
  EXPECT_EQ(known.Newest()->File, files.Newest()->File);

  // Another program's file, and a damaged one, give nothing or only their good lines.
  tx::FileList other;
  tx::ReadState("C:\\TARNIX.DAT", "Tarnix 9", other);
  EXPECT_EQ(other.Count, 0);
  // The bad line is skipped and reading goes on behind it. The file also ends in 0x1A without the
  // closing empty line, which must not cost the good record.
  dir.WriteFile("TARNIX.DAT", "Tarnix 2.03i OS2\r\ngarbage\r\nNODELIST.136 44A2800000257CDA00\r\n\x1A");
  tx::FileList damaged;
  tx::ReadState("C:\\TARNIX.DAT", "Tarnix 2.03i OS2", damaged);
  EXPECT_EQ(damaged.Count, 1);
}

TEST(StateFile, AFailedWriteKeepsTheOldFile) {
  ScratchDir dir;
  dir.WriteFile("TARNIX.DAT", "Tarnix 2.03i OS2\r\nOLD.123      0000000100000002FF\r\n\r\n");
  tx::FileList files;
  tx::NodelistFile f;
  f.FileName = "NODELIST.136";
  files.Append(new tx::FileNode(f));
  // A full disk at the write, the flush or the rename: the old file stays
  // whole and no temporary is left.
  for (auto operation : {plat::faults::Operation::Write, plat::faults::Operation::Sync, plat::faults::Operation::Rename}) {
    plat::faults::FailNth(operation, 1, 101);
    EXPECT_EQ(tx::WriteState("C:\\TARNIX.DAT", "Tarnix 2.03i OS2", files), 101);
    // The fault goes before the directory is examined and before the next one is armed.
    plat::faults::Clear();
    EXPECT_EQ(dir.ReadFile("TARNIX.DAT"), "Tarnix 2.03i OS2\r\nOLD.123      0000000100000002FF\r\n\r\n");
    // One regular file is TARNIX.DAT itself; a temporary left behind would make it two.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Host())) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1);
  }
  // The same call without a fault replaces the file, so the refusals above were due to the faults
  // alone. The fields never set in the record come out as 18 zeros.
  ASSERT_EQ(tx::WriteState("C:\\TARNIX.DAT", "Tarnix 2.03i OS2", files), 0);
  EXPECT_EQ(dir.ReadFile("TARNIX.DAT"), "Tarnix 2.03i OS2\r\nNODELIST.136 000000000000000000\r\n\r\n");
}

}  // namespace
}  // namespace txtest
