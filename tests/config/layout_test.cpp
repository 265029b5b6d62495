// The bytes of a saved TARNIX.BIN at the offsets the other programs read,
// written here as plain numbers so that a wrong constant in the library
// cannot hide itself.
#include <gtest/gtest.h>

#include "common/crc16.h"
#include "tests/config/config_fixtures.h"

namespace {

using cfgtest::CharsAt;
using cfgtest::I32At;
using cfgtest::U16At;

// The image is built once for the suite and shared by all tests, which is sound because they only
// read it through the const Image(). Offsets below count from the start of the file unless a test
// adds them to a table's start.
class SavedLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { image_ = new std::vector<uint8_t>(cfgtest::SavedImage(cfgtest::RichSetup())); }
  static void TearDownTestSuite() {
    delete image_;
    image_ = nullptr;
  }
  const std::vector<uint8_t>& Image() const { return *image_; }
  // Entries are 48 bytes long from offset 74, each a length byte followed by the text: entry 1 has
  // its length at 122 and its text from 123. The entry must be 0 to 23, since 74 + 24 * 48 = 1226
  // is where the archivers begin.
  std::string FlagName(int entry) const {
    const size_t at = 74 + 48 * static_cast<size_t>(entry);
    return std::string(Image().begin() + static_cast<long>(at) + 1,
                       Image().begin() + static_cast<long>(at) + 1 + Image()[at]);
  }

  static std::vector<uint8_t>* image_;
};
std::vector<uint8_t>* SavedLayout::image_ = nullptr;

TEST_F(SavedLayout, HeaderCarriesMagicVersionAndPlatform) {
  const auto& b = Image();
  EXPECT_EQ(CharsAt(b, 0, 7), "Tarnix");
  EXPECT_EQ(b[6], 0);
  EXPECT_EQ(b[7], 0);
  EXPECT_EQ(b[8], 1);
  EXPECT_EQ(b[9], 1);
}

TEST_F(SavedLayout, SectionDirectoryLocatesEveryTable) {
  const auto& b = Image();
  // (size, offset) pairs from offset 10.
  EXPECT_EQ(I32At(b, 10), 189);     // DialTable
  // The three compiled tables follow one another to the end of the file: 13832 + 189 = 14021,
  // 14021 + 40 = 14061 and 14061 + 161 = 14222, the image size. Their sizes include the zero
  // record at the end.
  EXPECT_EQ(I32At(b, 14), 13832);
  EXPECT_EQ(I32At(b, 18), 40);      // ModemTable
  EXPECT_EQ(I32At(b, 22), 14021);
  EXPECT_EQ(I32At(b, 26), 161);     // NodeTable
  EXPECT_EQ(I32At(b, 30), 14061);
  EXPECT_EQ(I32At(b, 34), 0);       // unused
  EXPECT_EQ(I32At(b, 38), 0);
  EXPECT_EQ(I32At(b, 42), 180);     // ExecTable, two records
  // For the record tables the size leaves out the end record. Two commands of 90 bytes end at
  // 11745, but the next table starts only at 11835, behind a 90-byte end record.
  EXPECT_EQ(I32At(b, 46), 11565);
  EXPECT_EQ(I32At(b, 50), 1222);    // NodelistTable, two records
  EXPECT_EQ(I32At(b, 54), 11999);
  EXPECT_EQ(I32At(b, 58), 82);      // MagicTable, one record
  EXPECT_EQ(I32At(b, 62), 11835);
  EXPECT_EQ(b.size(), 14222u);
}

TEST_F(SavedLayout, ListSummaryIsTheUnionOfTheDefinitions) {
  const auto& b = Image();
  EXPECT_EQ(U16At(b, 66), 0x93);  // Options 0x83 | 0x90
  EXPECT_EQ(U16At(b, 68), 0x15);  // DescFlags 5 | 0x10
  for (size_t at = 70; at < 74; ++at) EXPECT_EQ(b[at], 0) << at;
}

TEST_F(SavedLayout, FlagNamesAreLengthPrefixedAndFixedWhereTheBitsAreReserved) {
  // Bits count from 1. Modem bit n is entry n - 1 and node-flag bit n is entry n + 7, so bit 2
  // gives entry 1 and bit 9 gives entry 16.
  EXPECT_EQ(FlagName(1), "HST");    // modem bit 2
  EXPECT_EQ(FlagName(16), "V32B");  // node-flag bit 9
  EXPECT_EQ(FlagName(8), "Hub");
  EXPECT_EQ(FlagName(9), "Host");
  EXPECT_EQ(FlagName(10), "Region");
  EXPECT_EQ(FlagName(11), "Zone");
  EXPECT_EQ(FlagName(12), "CM");
  EXPECT_EQ(FlagName(20), "Point");
  EXPECT_EQ(FlagName(23), "Routed");
  EXPECT_EQ(FlagName(0), "");
  // Unused bytes of an entry are zero.
  for (size_t at = 74 + 48 * 1 + 4; at < 74 + 48 * 2; ++at) EXPECT_EQ(Image()[at], 0) << at;
}

TEST_F(SavedLayout, ArchiverRecordsHaveTheirFieldsAtTheirOffsets) {
  const auto& b = Image();
  // Set 0 (DOS unpack), archiver 1 ARC at 1226.
  EXPECT_EQ(CharsAt(b, 1226, 4), "ARC");
  // The offsets within a 181-byte record are the same for every archiver: one letter at +4, a
  // signed 32-bit number at +7, bytes to compare from +11, the program at +21 and the arguments at
  // +101, 80 bytes each.
  EXPECT_EQ(b[1230], 'A');
  EXPECT_EQ(b[1231], 0);
  EXPECT_EQ(b[1232], 0);
  EXPECT_EQ(I32At(b, 1233), 0);
  EXPECT_EQ(b[1237], 0x1A);
  EXPECT_EQ(b[1238], 0);
  // Archiver 3 LZH at 1226 + 2 * 181, archiver 4 PAK at 1226 + 3 * 181.
  EXPECT_EQ(I32At(b, 1595), 2);
  EXPECT_EQ(CharsAt(b, 1599, 8), "-lh");
  // The number at +7 can be negative, so it has to be written and read as signed.
  EXPECT_EQ(I32At(b, 1776), -2);
  EXPECT_EQ(b[1780], 0xFE);
  // Set 1 (DOS pack) at 2855, archiver 2 ARJ at 3036.
  EXPECT_EQ(CharsAt(b, 3036, 4), "ARJ");
  // The record starts at 3036, so this is its +11, and the program name checked below at 3057 is
  // its +21.
  EXPECT_EQ(b[3047], 0x60);
  EXPECT_EQ(b[3048], 0xEA);
  EXPECT_EQ(CharsAt(b, 3057, 80), "ARJ.EXE");
  // Set 2 (own unpack) at 4484, archiver 8 ZIP at 5751.
  EXPECT_EQ(CharsAt(b, 5751, 4), "ZIP");
  EXPECT_EQ(CharsAt(b, 5772, 80), "unzip");
  EXPECT_EQ(CharsAt(b, 5852, 80), "-o -qq %A -d %D");
  // Set 3 (own pack) at 6113, ZIP at 7380; the last record ends at 7742.
  EXPECT_EQ(b[7384], 'Z');
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 7391, b.begin() + 7396), (std::vector<uint8_t>{'P', 'K', 3, 4, 0}));
  EXPECT_EQ(U16At(b, 7399), 4);
  EXPECT_EQ(CharsAt(b, 7401, 80), "zip");
  EXPECT_EQ(CharsAt(b, 7481, 80), "-j -q %A %F");
  // The ninth and last record of the set: it starts at 7561 and its 181 bytes reach exactly to
  // 7742, where the swap options begin.
  EXPECT_EQ(CharsAt(b, 6113 + 8 * 181, 4), "ZOO");
}

TEST_F(SavedLayout, SwapOptionsPathsDialOptionsAndSwitches) {
  const auto& b = Image();
  EXPECT_EQ(U16At(b, 7742), 8);
  EXPECT_EQ(U16At(b, 7744), 2);
  // Fourteen fields of 80 bytes from 7746 up to 8866, where LogType follows. Paths that are not
  // set still take their full 80 bytes, so they are listed as empty texts.
  const std::vector<std::pair<size_t, std::string>> paths = {
      {7746, "C:\\FIDO\\NODELIST\\"}, {7826, "C:\\FIDO\\IN\\"},  {7906, "C:\\TMP\\"},      {7986, "C:\\FIDO\\V7\\"},
      {8066, ""},                      {8146, ""},                {8226, "C:\\FIDO\\SEM\\"}, {8306, "C:\\TERMAIL\\"},
      {8386, "C:\\BBS\\FILES\\"},      {8466, "C:\\FIDO\\IN2\\"}, {8546, ""},               {8626, "C:\\FIDO\\OLD\\"},
      {8706, "C:\\PORTAL\\"},          {8786, "C:\\FIDO\\TARNIX.LOG"}};
  for (const auto& [at, text] : paths) EXPECT_EQ(CharsAt(b, at, 80), text) << at;
  EXPECT_EQ(U16At(b, 8866), 2);  // LogType
  EXPECT_EQ(U16At(b, 8868), 3);  // LogLevel
  EXPECT_EQ(CharsAt(b, 8870, 20), "0");
  EXPECT_EQ(CharsAt(b, 8890, 20), "00");
  EXPECT_EQ(U16At(b, 8910), 49);
  EXPECT_EQ(U16At(b, 8912), 12);
  EXPECT_EQ(U16At(b, 8914), 80);
  EXPECT_EQ(U16At(b, 8916), 3);
  EXPECT_EQ(U16At(b, 8918), 9);
  // Sixteen-bit numbers and not booleans: the fourth one is 2. The last value, 33600, is above
  // 32767 and so needs the unsigned reading. The 14 values end at 8948, the start of the
  // translation table.
  const uint16_t switches[14] = {1, 0, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 33600};
  for (size_t i = 0; i < 14; ++i) EXPECT_EQ(U16At(b, 8920 + 2 * i), switches[i]) << i;
}

TEST_F(SavedLayout, XlatTableHoldsTheAlphabetAndTheTranslations) {
  const auto& b = Image();
  EXPECT_EQ(U16At(b, 8948 + 2 * 'E'), 'E');
  // Both cases of a letter map to the capital, so a lookup through the table ignores case.
  EXPECT_EQ(U16At(b, 8948 + 2 * 'e'), 'E');
  EXPECT_EQ(U16At(b, 8948 + 2 * ' '), ' ');
  EXPECT_EQ(U16At(b, 8948 + 2 * '7'), '7');
  // The low byte comes first in the file, so the two bytes read "AE" in order.
  EXPECT_EQ(U16At(b, 8948 + 2 * 0x8E), 'A' | ('E' << 8));
  EXPECT_EQ(U16At(b, 8948 + 2 * '!'), 0);
  EXPECT_EQ(U16At(b, 8948 + 2 * 0), 0);
}

TEST_F(SavedLayout, ReservedBlockIsZero) {
  // ASSERT stops at the first bad byte, so a shifted block does not report up to 632 failures.
  for (size_t at = 9460; at < 10092; ++at) ASSERT_EQ(Image()[at], 0) << at;
}

TEST_F(SavedLayout, NodelistTemplateFields) {
  const auto& b = Image();
  // The template has the layout of a definition record, 611 bytes from 10092. KeepNode is at +58
  // here, as it is at 12057 in the record that starts at 11999, so a changed field width moves
  // both.
  EXPECT_EQ(U16At(b, 10150), 3);  // KeepNode
  EXPECT_EQ(U16At(b, 10152), 8);  // ListArchiver
  EXPECT_EQ(U16At(b, 10180), 2);  // KeepDiff
  EXPECT_EQ(U16At(b, 10182), 8);  // DiffArchiver
  EXPECT_EQ(CharsAt(b, 10344, 80), "%NET nodelist for day %DAY (%Arc)");
  EXPECT_EQ(CharsAt(b, 10424, 80), "%NET editfile for day %DAY (%Arc)");
  EXPECT_EQ(U16At(b, 10664), 0x80);  // Options
  EXPECT_EQ(U16At(b, 10668), 0x15);  // ArchiveFlags
  EXPECT_EQ(U16At(b, 10670), 7);     // UpdateFlags
  EXPECT_EQ(U16At(b, 10672), 4);     // DescFlags
  for (size_t at = 10678; at < 10703; ++at) EXPECT_EQ(b[at], 0) << at;
}

TEST_F(SavedLayout, SourceListsEachEndWithTheirEndRecord) {
  const auto& b = Image();
  // Every byte of an end record is an asterisk, over the full size of that list's own record.
  // Checking all of them also proves the record size, since the next list starts right behind.
  auto isEnd = [&](size_t at, size_t size) {
    for (size_t i = 0; i < size; ++i)
      if (b[at + i] != '*') return false;
    return true;
  };
  // Modem entries, 16 bytes, by name.
  EXPECT_EQ(CharsAt(b, 10703, 12), "HST");
  // The 16 bytes are a name of 12, a two-byte speed, then the node-flag bit and the modem bit in
  // one byte each. HST has only modem bit 2, V32B only node-flag bit 9.
  EXPECT_EQ(U16At(b, 10715), 9600);
  EXPECT_EQ(b[10717], 0);
  EXPECT_EQ(b[10718], 2);
  EXPECT_EQ(CharsAt(b, 10719, 12), "V32B");
  EXPECT_EQ(U16At(b, 10731), 14400);
  EXPECT_EQ(b[10733], 9);
  EXPECT_TRUE(isEnd(10735, 16));
  // Dial entries, 64 bytes.
  EXPECT_EQ(CharsAt(b, 10751, 32), "49-");
  EXPECT_EQ(CharsAt(b, 10815, 32), "49-30");
  EXPECT_EQ(CharsAt(b, 10847, 32), "030");
  EXPECT_TRUE(isEnd(10879, 64));
  // Cost entries, 79 bytes.
  EXPECT_EQ(CharsAt(b, 10943, 32), "31-");
  // The cost follows the 32-byte pattern, the fee is 5 bytes further on, the comment is at +42 and
  // the code at +74, which makes 79 bytes.
  EXPECT_EQ(CharsAt(b, 10975, 5), "40");
  EXPECT_EQ(CharsAt(b, 10985, 32), "Netherlands");
  EXPECT_EQ(CharsAt(b, 11022, 32), "49-30");
  EXPECT_EQ(CharsAt(b, 11054, 5), "5");
  EXPECT_EQ(CharsAt(b, 11059, 5), "1");
  EXPECT_EQ(CharsAt(b, 11064, 32), "Berlin");
  EXPECT_EQ(CharsAt(b, 11096, 5), "BE");
  EXPECT_TRUE(isEnd(11101, 79));
  // Node overrides, 140 bytes with 12 zero bytes at the end.
  EXPECT_EQ(CharsAt(b, 11180, 32), "2:280/1");
  EXPECT_EQ(CharsAt(b, 11212, 32), "31-10-1234");
  EXPECT_EQ(CharsAt(b, 11244, 32), "SECRET");
  EXPECT_EQ(CharsAt(b, 11276, 32), "CM,XA");
  for (size_t at = 11308; at < 11320; ++at) EXPECT_EQ(b[at], 0) << at;
  EXPECT_TRUE(isEnd(11320, 140));
  // Include/exclude entries, 35 bytes.
  EXPECT_EQ(b[11460], 1);
  EXPECT_EQ(CharsAt(b, 11461, 32), "2:280/*");
  EXPECT_EQ(U16At(b, 11493), 1);
  EXPECT_EQ(b[11495], 0);
  EXPECT_EQ(CharsAt(b, 11496, 32), "2:280/5");
  EXPECT_EQ(U16At(b, 11528), 0x0F);
  EXPECT_TRUE(isEnd(11530, 35));
}

TEST_F(SavedLayout, RecordTablesAndTheirEndRecords) {
  const auto& b = Image();
  EXPECT_EQ(CharsAt(b, 11565, 80), "C:\\BIN\\AFTER.BAT");
  // The ordinal takes 6 bytes behind the 80 of the command, and two 16-bit numbers complete the 90
  // bytes.
  EXPECT_EQ(CharsAt(b, 11645, 6), "1");
  EXPECT_EQ(U16At(b, 11651), 0);
  EXPECT_EQ(U16At(b, 11653), 6);
  EXPECT_EQ(CharsAt(b, 11735, 6), "2");
  EXPECT_EQ(U16At(b, 11741), 1);
  // The end record runs from here to 11834; its first and last byte are enough to fix its place
  // and size.
  EXPECT_EQ(b[11745], '*');
  EXPECT_EQ(b[11834], '*');
  EXPECT_EQ(CharsAt(b, 11835, 80), "C:\\BBS\\MAGIC.TXT");
  EXPECT_EQ(U16At(b, 11915), 1);
  EXPECT_EQ(b[11917], '*');
  // The first definition, every field.
  EXPECT_EQ(CharsAt(b, 11999, 32), "Fidonet");
  EXPECT_EQ(CharsAt(b, 12031, 13), "NODELIST");
  EXPECT_EQ(CharsAt(b, 12044, 13), "NODELIST.Z??");
  EXPECT_EQ(U16At(b, 12057), 4);
  EXPECT_EQ(U16At(b, 12059), 8);
  EXPECT_EQ(CharsAt(b, 12061, 13), "NODEDIFF");
  EXPECT_EQ(CharsAt(b, 12074, 13), "");
  EXPECT_EQ(U16At(b, 12087), 3);
  EXPECT_EQ(U16At(b, 12089), 2);
  EXPECT_EQ(CharsAt(b, 12091, 80), "C:\\NL\\");
  EXPECT_EQ(CharsAt(b, 12171, 80), "C:\\BBS\\NL\\");
  EXPECT_EQ(CharsAt(b, 12251, 80), "list %DAY");
  EXPECT_EQ(CharsAt(b, 12331, 80), "diff %DAY");
  EXPECT_EQ(CharsAt(b, 12411, 80), "echo pre");
  EXPECT_EQ(CharsAt(b, 12491, 80), "echo post");
  EXPECT_EQ(U16At(b, 12571), 0x83);
  EXPECT_EQ(U16At(b, 12573), 0);
  EXPECT_EQ(U16At(b, 12575), 0x20);  // the "?" of the archive name cleared bit 1
  EXPECT_EQ(U16At(b, 12577), 7);
  EXPECT_EQ(U16At(b, 12579), 5);
  EXPECT_EQ(U16At(b, 12581), 0x44);
  EXPECT_EQ(U16At(b, 12583), 2);
  for (size_t at = 12585; at < 12610; ++at) EXPECT_EQ(b[at], 0) << at;
  EXPECT_EQ(CharsAt(b, 12610, 32), "Points");
  // The two definitions end at 11999 + 2 * 611 = 13221. One more record of 611 bytes closes the
  // list and ends right before the dial table at 13832.
  EXPECT_EQ(b[13221], '*');
  EXPECT_EQ(b[13831], '*');
}

TEST_F(SavedLayout, DialTableIndexEntriesAndEndRecord) {
  const auto& b = Image();
  // Offsets stored inside the table count from here and not from the start of the file.
  const size_t t = 13832;
  // Index: [0] international, [1] domestic, [2] no non-digit pattern, [6] "3", [7] "4".
  const int32_t index[13] = {139, 111, 139, 139, 139, 139, 52, 79, 139, 139, 139, 139, 139};
  // Thirteen 32-bit offsets fill 52 bytes, which is why the first entry is at 52. A digit d has
  // index d + 3, so "4" is at 7 and points to 79, the first of the two patterns that begin with 4.
  // Digits without a pattern point to the international entry at 139.
  for (size_t i = 0; i < 13; ++i) EXPECT_EQ(I32At(b, t + 4 * i), index[i]) << i;
  struct Expected {
    size_t At;
    int32_t Length, PatternLength, Flags, ReplacementLength, Cost, Fee;
    std::string Texts;
  };
  // Each entry has 24 bytes of numbers and then its texts, so 49-30 with the replacement 030 takes
  // 24 + 5 + 3 = 32 bytes and the next one starts at 79 + 32 = 111. The longer pattern 49-30
  // stands before 49-. The international entry has an empty pattern and only the replacement "00".
  const Expected entries[] = {
      {52, 27, 3, 6, 0, 40, 9, "31-"},
      {79, 32, 5, 7, 3, 5, 1, "49-30030"},
      {111, 28, 3, 15, 1, 12, 3, "49-0"},
      {139, 26, 0, 0x17, 2, 80, 9, "00"},
  };
  for (const auto& e : entries) {
    // Names the entry's offset in a failure message, since the checks below are the same for all
    // four.
    SCOPED_TRACE(e.At);
    EXPECT_EQ(I32At(b, t + e.At), e.Length);
    EXPECT_EQ(I32At(b, t + e.At + 4), e.PatternLength);
    EXPECT_EQ(I32At(b, t + e.At + 8), e.Flags);
    EXPECT_EQ(I32At(b, t + e.At + 12), e.ReplacementLength);
    EXPECT_EQ(I32At(b, t + e.At + 16), e.Cost);
    EXPECT_EQ(I32At(b, t + e.At + 20), e.Fee);
    // Pattern and replacement run together without a zero between them; only the two lengths above
    // tell where one ends.
    EXPECT_EQ(std::string(b.begin() + static_cast<long>(t + e.At + 24),
                          b.begin() + static_cast<long>(t + e.At + 24 + e.Texts.size())),
              e.Texts);
  }
  // The last entry ends at 139 + 26 = 165, and a block of 24 zero bytes closes the table at 189.
  for (size_t at = t + 165; at < t + 189; ++at) EXPECT_EQ(b[at], 0) << at;
}

TEST_F(SavedLayout, ModemTableAscendsByFlagHashAndEndsWithAZeroRecord) {
  const auto& b = Image();
  const size_t t = 14021;
  std::vector<uint16_t> hashes;
  // Three records of 10 bytes: the hash, the node-flag mask, the modem mask and a 32-bit speed.
  for (size_t at = t; at < t + 30; at += 10) hashes.push_back(U16At(b, at));
  EXPECT_TRUE(std::is_sorted(hashes.begin(), hashes.end()));
  // Records are found by hash because their order follows the hash values and not the names. The
  // result 0 means not found; it cannot be a real place, as the table starts at 14021.
  auto recordOf = [&](uint16_t hash) {
    for (size_t at = t; at < t + 30; at += 10)
      if (U16At(b, at) == hash) return at;
    return size_t{0};
  };
  const size_t cm = recordOf(tx::FlagHash("CM"));
  const size_t hst = recordOf(tx::FlagHash("HST"));
  const size_t v32b = recordOf(tx::FlagHash("V32B"));
  ASSERT_NE(cm, 0u);
  ASSERT_NE(hst, 0u);
  ASSERT_NE(v32b, 0u);
  // Bit numbers of the source list become masks here: CM is bit 5, so 1 << 4 = 0x10, and V32B is
  // bit 9, so 0x100. CM is not in the modem source list but still has a record.
  EXPECT_EQ(U16At(b, cm + 2), 0x10);
  EXPECT_EQ(U16At(b, hst + 4), 0x02);
  EXPECT_EQ(I32At(b, hst + 6), 9600);
  EXPECT_EQ(U16At(b, v32b + 2), 0x100);
  EXPECT_EQ(I32At(b, v32b + 6), 14400);
  for (size_t at = t + 30; at < t + 40; ++at) EXPECT_EQ(b[at], 0) << at;
}

TEST_F(SavedLayout, NodeTableRecordsInKeyAndFlagsOrder) {
  const auto& b = Image();
  const size_t t = 14061;
  // Exclude 2:280/* for Version7.
  EXPECT_EQ(I32At(b, t), 35);
  // The key pads zone and net to five characters each, which gives 10. With 24 bytes of numbers
  // and a closing zero the record has 35.
  EXPECT_EQ(I32At(b, t + 4), 10);
  // The low part repeats the target value 1 of the source entry; 0x20 is added for an exclude. The
  // include further down has its 0x0F with 0x40 in the same way.
  EXPECT_EQ(I32At(b, t + 8), 0x21);
  EXPECT_EQ(CharsAt(b, t + 24, 11), "2    280  ");
  // Override 2:280/1: address, zero, phone, two flag hashes and 0, password.
  const size_t o = t + 35;
  EXPECT_EQ(I32At(b, o), 62);
  EXPECT_EQ(I32At(b, o + 4), 15);
  EXPECT_EQ(I32At(b, o + 8), 0x10);
  // The phone number has 10 bytes, the flag hashes 6 including the closing 0, and the password 6.
  // With 24 bytes of numbers, the 15-byte key and its zero that makes 62.
  EXPECT_EQ(I32At(b, o + 12), 10);
  EXPECT_EQ(I32At(b, o + 16), 6);
  EXPECT_EQ(I32At(b, o + 20), 6);
  EXPECT_EQ(CharsAt(b, o + 24, 16), "2    280  1    ");
  EXPECT_EQ(b[o + 39], 0);
  EXPECT_EQ(std::string(b.begin() + static_cast<long>(o + 40), b.begin() + static_cast<long>(o + 50)), "31-10-1234");
  EXPECT_EQ(U16At(b, o + 50), tx::FlagHash("CM"));
  EXPECT_EQ(U16At(b, o + 52), tx::FlagHash("XA"));
  EXPECT_EQ(U16At(b, o + 54), 0);
  EXPECT_EQ(std::string(b.begin() + static_cast<long>(o + 56), b.begin() + static_cast<long>(o + 62)), "SECRET");
  // Include 2:280/5 for the four default targets.
  const size_t i = o + 62;
  EXPECT_EQ(I32At(b, i), 40);
  EXPECT_EQ(I32At(b, i + 8), 0x4F);
  EXPECT_EQ(CharsAt(b, i + 24, 16), "2    280  5    ");
  // The closing 24 zero bytes end at 14222, the end of the file.
  for (size_t at = i + 40; at < i + 64; ++at) EXPECT_EQ(b[at], 0) << at;
}

}  // namespace
