// The NODEX.DAT data record that the parser builds for Version7.
#include <algorithm>
#include <string>
#include <vector>

#include "compile/v7/v7_record.h"
#include "tests/nodelist/parser_fixture.h"

namespace txtest {
namespace {

using tx::kListNodelist;
using tx::kTargetV7;

// Reads a low byte first; offset + 1 has to lie within bytes.
uint16_t Word(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::vector<uint16_t> PackedWords(std::span<const uint8_t> record) {
  // The texts have no fixed place: they start after the 22-byte header, the phone (length in byte
  // 15) and the password (length in byte 16).
  size_t start = 22 + record[15] + record[16];
  std::vector<uint16_t> words;
  // Byte 20 counts bytes, not words, hence the step of two.
  for (size_t i = 0; i < record[20]; i += 2) words.push_back(Word(record, start + i));
  return words;
}

std::vector<uint16_t> Pack(std::string_view text) {
  // 64 bytes are 32 words, enough for 96 characters, so the texts given to this helper have to
  // stay below that.
  uint8_t out[64];
  size_t n = tx::PackV7Text({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, out);
  std::vector<uint16_t> words;
  for (size_t i = 0; i < n; i += 2) words.push_back(static_cast<uint16_t>(out[i] | out[i + 1] << 8));
  return words;
}

// The first character of a group has weight 1600, the second 40 and the third 1. ANNA is therefore
// ANN, 3323, followed by A with two spaces, 3200.
TEST(V7PackTest, PacksThreeCharactersPerWord) {
  // " EANROSTILCHBDMUGPKYWFVJXZQ-'0123456789": space 0, E 1, A 2, N 3.
  EXPECT_EQ(Pack("ANNA"), (std::vector<uint16_t>{1600 * 2 + 40 * 3 + 3, 1600 * 2}));
  EXPECT_EQ(Pack("ANN"), (std::vector<uint16_t>{1600 * 2 + 40 * 3 + 3}));
  EXPECT_EQ(Pack("ann"), Pack("ANN"));
  EXPECT_EQ(Pack("AN"), (std::vector<uint16_t>{1600 * 2 + 40 * 3}));
  // 9 is the last character of the alphabet, at place 38, so this is the largest word that packing
  // can give: 62358, which still fits 16 bits.
  EXPECT_EQ(Pack("999"), (std::vector<uint16_t>{1600 * 38 + 40 * 38 + 38}));
  EXPECT_EQ(Pack("A'-"), (std::vector<uint16_t>{1600 * 2 + 40 * 28 + 27}));
  // Characters outside the alphabet count as spaces; a trailing group of
  // spaces is not stored, a full one is.
  EXPECT_EQ(Pack("ANN!"), Pack("ANN"));
  EXPECT_EQ(Pack("ANN\xC4\xC4"), Pack("ANN"));
  // A group of spaces in front of other text has to be stored as 0, or the text behind it would
  // move forward.
  EXPECT_EQ(Pack("   A"), (std::vector<uint16_t>{0, 1600 * 2}));
  EXPECT_TRUE(Pack("").empty());
}

TEST_F(ParserTest, DataRecordHeaderAndTexts) {
  // The empty prefix matches the number and is replaced by 00, so 46-8-1 becomes 0046-8-1. The 7
  // and the 3 are the values expected at offsets 8 and 10 of the record.
  cfg.DialTable.Entries = {{tx::kDialDial | tx::kDialCost | tx::kDialFee | tx::kDialInternational, "", "00", 7, 3}};
  cfg.DialTable.Index.fill(0);
  Start(kTargetV7, kListNodelist, 2);
  // The Host and Hub lines set net 201 and hub 210, which the node's record has to repeat.
  Parse("Host,201,Net,Town,Op,1-2-3,9600");
  Parse("Hub,210,Hub,Town,Op,1-2-3,9600");
  ASSERT_TRUE(Parse(",330,ANNA,ANN,AN,46-8-1,2400"));
  auto r = DataRecord();
  EXPECT_EQ(Word(r, 0), 2);
  EXPECT_EQ(Word(r, 2), 201);
  EXPECT_EQ(Word(r, 4), 330);
  EXPECT_EQ(Word(r, 6), 210);
  EXPECT_EQ(Word(r, 8), 7);
  EXPECT_EQ(Word(r, 10), 3);
  EXPECT_EQ(Word(r, 12), 0);
  EXPECT_EQ(r[14], 0);
  EXPECT_EQ(r[15], 8);  // "0046-8-1"
  EXPECT_EQ(r[16], 0);
  // Bytes 17 to 19 are the lengths of system name, sysop and location before packing. A reader
  // needs them to cut the run of texts apart again.
  EXPECT_EQ(r[17], 4);
  EXPECT_EQ(r[18], 2);  // the sysop in its written form: "An"
  EXPECT_EQ(r[19], 3);
  // The speed is stored in units of 300 so that it fits one byte: 2400 gives 8.
  EXPECT_EQ(r[21], 2400 / 300);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data()) + 22, 8), "0046-8-1");
  // "ANNA" + "AN" + "ANN" = ANN AAN ANN
  EXPECT_EQ(PackedWords(r), (std::vector<uint16_t>{1600 * 2 + 40 * 3 + 3, 1600 * 2 + 40 * 2 + 3, 1600 * 2 + 40 * 3 + 3}));
  // The texts are packed as one run without gaps: 4 + 2 + 3 characters are 9, so three words or 6
  // bytes. Packed one by one they would take four words.
  EXPECT_EQ(r[20], 6);
  EXPECT_EQ(r.size(), 22u + 8 + 0 + 6);
}

TEST_F(ParserTest, TextsTheContextFillsArePackedAsFilled) {
  // The texts are packed when the line is lexed; a system name or location
  // that routing takes from the entry above is packed as it ends up.
  cfg.UseRouting = 1;
  Start(kTargetV7, kListNodelist, 2);
  ASSERT_TRUE(Parse("Host,201,NN,AA,Anna,1-2-3,9600"));
  // System name and location are empty here, so routing fills them with -r- and the text of the
  // Host line. A record using only what was packed at lexing would hold just Anna.
  ASSERT_TRUE(Parse(",1,,,Anna,1-2-3,9600"));
  auto r = DataRecord();
  EXPECT_EQ(r[17], 5);  // "-r-NN"
  EXPECT_EQ(r[18], 4);
  EXPECT_EQ(r[19], 5);  // "-r-AA"
  EXPECT_EQ(PackedWords(r), Pack("-r-NNAnna-r-AA"));
  // Unfilled, the texts packed ahead stand.
  ASSERT_TRUE(Parse(",2,NA,AN,Anna,1-2-3,9600"));
  EXPECT_EQ(PackedWords(DataRecord()), Pack("NAAnnaAN"));
}

TEST_F(ParserTest, KindBitsOfTheNodeFlags) {
  Start(kTargetV7, kListNodelist, 2);
  // Zone, Region, Host and Hub each have a bit of their own, and a point has 0x1000. Pvt and Hold
  // leave no trace in this word, so their records look like those of plain nodes here.
  struct {
    const char* Line;
    uint16_t Bits;
  } cases[] = {{"Zone,2,S,L,O,1,9600", 0x0008}, {"Region,20,S,L,O,1,9600", 0x0004}, {"Host,201,S,L,O,1,9600", 0x0002},
               {"Hub,210,S,L,O,1,9600", 0x0001}, {",1,S,L,O,1,9600", 0},           {"Pvt,2,S,L,O,1,9600", 0},
               {"Hold,3,S,L,O,1,9600", 0},       {"Point,1,S,L,O,1,9600", 0x1000}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Parse(c.Line)) << c.Line;
    EXPECT_EQ(Word(DataRecord(), 12), c.Bits) << c.Line;
  }
}

TEST_F(ParserTest, FlagsSetNodeFlagsModemTypeAndRaiseTheBaudRate) {
  // The highest cap, so that the 33600 from the flag table is not cut down.
  cfg.MaxBaud = 65535;
  // After the flag's code an entry holds its node flag bits, its modem type bits and the speed it
  // stands for, where 0 leaves the speed alone.
  cfg.ModemTable = {{tx::KeywordCode("CM"), 0x0010, 0, 0},
                    {tx::KeywordCode("V34"), 0, 0x04, 33600},
                    {tx::KeywordCode("XA"), 0x0100, 0, 0},
                    {tx::KeywordCode("HST"), 0, 0x01, 14400}};
  // The lookup stops at the first code above the one it wants, so an unsorted table would hide
  // some of its entries.
  std::sort(cfg.ModemTable.begin(), cfg.ModemTable.end(),
            [](const tx::ModemEntry& a, const tx::ModemEntry& b) { return a.FlagHash < b.FlagHash; });
  Start(kTargetV7, kListNodelist, 2);
  // Bits of all matching flags are combined: 0x0010 with 0x0100, and 0x01 with 0x04. The speed
  // becomes the highest one named, 33600, not the 9600 of the line. MO is not in the table and
  // adds nothing.
  ASSERT_TRUE(Parse(",1,S,L,O,1-2-3,9600,HST,CM,V34,XA,MO"));
  auto r = DataRecord();
  EXPECT_EQ(Word(r, 12), 0x0110);
  EXPECT_EQ(r[14], 0x05);
  EXPECT_EQ(Rec().Baud, 33600);
  EXPECT_EQ(r[21], 33600 / 300);
}

TEST(FlagCodeCacheTest, GivesTheKeywordCodeOfEveryFlag) {
  // Short flags come from the cache (also when two texts share a slot),
  // long ones are summed eight characters at a time; both in any case.
  tx::FlagCodeCache cache;
  const std::string letters = "CmXaV32tIna:host.example.org,ITN:60177-uvwxyz0123456789";
  // The first round fills the cache and the second meets slots already in use, so both ways
  // through it are compared with KeywordCode.
  for (int round = 0; round < 2; ++round) {
    for (size_t length = 1; length <= tx::kFlagTextLength; ++length) {
      for (size_t start = 0; start + length <= letters.size(); start += 7) {
        tx::FlagText flag;
        flag.Assign(std::string_view(letters).substr(start, length));
        ASSERT_EQ(cache.Code(flag), tx::KeywordCode(flag.View())) << flag.View();
      }
    }
  }
}

TEST(V7ModemIndexTest, FindsWhatTheSearchOfTheWholeTableFinds) {
  // The table's own search: in order, up to an end mark (code 0) or a code
  // above the one looked for. Tables out of order, with repeated codes and
  // with an end mark in the middle find no more than that search does.
  auto search = [](const std::vector<tx::ModemEntry>& table, uint16_t code) -> const tx::ModemEntry* {
    for (const tx::ModemEntry& entry : table) {
      if (entry.FlagHash == 0 || entry.FlagHash > code) break;
      if (entry.FlagHash == code) return &entry;
    }
    return nullptr;
  };
  // In the third table 10 is hidden behind 30, and 35 behind 40. With repeated codes the first
  // entry counts. An end mark hides the 20 after it, and 0xFFFF in front hides the 5 while being
  // found itself at the upper end of the range.
  const std::vector<std::vector<tx::ModemEntry>> tables = {
      {},
      {{10, 1, 0, 0}, {20, 2, 0, 0}, {30, 4, 0, 0}},
      {{30, 1, 0, 0}, {10, 2, 0, 0}, {40, 4, 0, 0}, {35, 8, 0, 0}},
      {{10, 1, 0, 0}, {10, 2, 0, 0}, {20, 4, 0, 0}},
      {{10, 1, 0, 0}, {0, 2, 0, 0}, {20, 4, 0, 0}},
      {{0xFFFF, 1, 0, 0}, {5, 2, 0, 0}},
  };
  for (size_t t = 0; t < tables.size(); ++t) {
    // Find is compared by pointer, so it has to return the entry inside the given table and not a
    // copy of it.
    const tx::V7ModemIndex index(tables[t]);
    // The counter is 32 bits wide because a 16-bit one would wrap after 0xFFFF and the loop would
    // not end.
    for (uint32_t code = 0; code <= 0xFFFF; ++code)
      ASSERT_EQ(index.Find(static_cast<uint16_t>(code)), search(tables[t], static_cast<uint16_t>(code)))
          << "table " << t << " code " << code;
  }
}

TEST_F(ParserTest, BaudRateIsCappedByMaxBaud) {
  cfg.MaxBaud = 9600;
  Start(kTargetV7, kListNodelist, 2);
  ASSERT_TRUE(Parse(",1,S,L,O,1-2-3,33600"));
  // 33600 is capped to 9600, and 9600 / 300 is 32. The 300 below stays under the cap and gives 1.
  EXPECT_EQ(DataRecord()[21], 32);
  ASSERT_TRUE(Parse(",1,S,L,O,1-2-3,300"));
  EXPECT_EQ(DataRecord()[21], 1);
  // There is no new Start here, so the parser has to read the cap from cfg for each line. Without
  // the change the next result would be 32 instead of 213.
  cfg.MaxBaud = 65535;
  ASSERT_TRUE(Parse(",1,S,L,O,1-2-3,64000"));
  EXPECT_EQ(DataRecord()[21], 64000 / 300);
}

TEST_F(ParserTest, StripDashLeavesTheDashesOutOfThePhone) {
  for (uint16_t strip : {0, 1}) {
    cfg.StripDash = strip;
    Start(kTargetV7, kListNodelist, 2);
    ASSERT_TRUE(Parse(",1,S,L,O,46-8-530-43088,9600"));
    auto r = DataRecord();
    // The length byte counts the phone as stored: 14 characters with the dashes and 11 without.
    std::string phone(reinterpret_cast<const char*>(r.data()) + 22, r[15]);
    EXPECT_EQ(phone, strip ? "46853043088" : "46-8-530-43088");
    EXPECT_EQ(r.size(), 22u + r[15] + r[20]);
  }
}

TEST_F(ParserTest, TranslationTableReplacesCharactersByOneOrTwo) {
  // The low byte of an entry is the first replacement character and the high byte the second, or 0
  // when there is just one.
  cfg.V7XlatTable[0xE4] = 'A' | 'E' << 8;  // a umlaut as AE
  cfg.V7XlatTable[0xE9] = 'E';             // e acute as E
  Start(kTargetV7, kListNodelist, 2);
  ASSERT_TRUE(Parse(",1,B\xE4R,Ren\xE9,O,1-2-3,9600"));
  auto r = DataRecord();
  // The lengths count characters after translation: three bytes in the line become four here.
  EXPECT_EQ(r[17], 4);  // BAER
  EXPECT_EQ(r[18], 1);
  EXPECT_EQ(r[19], 4);  // RENE
  // BAE ROR ENE
  EXPECT_EQ(PackedWords(r), (std::vector<uint16_t>{1600 * 12 + 40 * 2 + 1, 1600 * 4 + 40 * 5 + 4,
                                                   1600 * 1 + 40 * 3 + 1}));
}

TEST_F(ParserTest, PasswordFollowsThePhone) {
  // The key holds zone, net, node and point, each padded to five columns, so this entry applies to
  // 2:1/1.0.
  cfg.NodeTable = {{tx::kNodeOverride, "2    1    1    0    ", "", {}, "Secret"}};
  Start(kTargetV7, kListNodelist, 2);
  Parse("Host,1,S,L,O,1-2-3,9600");
  ASSERT_TRUE(Parse(",1,S,L,O,1-2,9600"));
  auto r = DataRecord();
  ASSERT_EQ(r[16], 6);
  // The password stands directly behind the phone, unpacked and with its case kept.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data()) + 22 + r[15], 6), "Secret");
}

TEST_F(ParserTest, DownEntriesGetNoRecordAndExcludedOnesAreNotIncluded) {
  Start(kTargetV7, kListNodelist, 2);
  EXPECT_FALSE(Parse("Down,1,S,L,O,1-2-3,9600"));
  EXPECT_TRUE(DataRecord().empty());
  // The last argument, 1, has the entries excluded. Such an entry still gets its record, unlike a
  // Down entry; only the result and the counters differ.
  Start(kTargetV7, kListNodelist, 2, ", ", 1);
  // Removes the Down line from the counts, so that the two checks below see a single line.
  counters.Clear();
  EXPECT_FALSE(Parse(",1,S,L,O,1-2-3,9600"));
  EXPECT_FALSE(DataRecord().empty());
  EXPECT_EQ(counters.Excluded, 1u);
  EXPECT_EQ(counters.Included, 0u);
}

TEST_F(ParserTest, LongestRecordFitsItsBuffer) {
  cfg.StripDash = 0;
  cfg.NodeTable = {{tx::kNodeOverride, "", "", {}, std::string(63, 'P')}};
  // Each high character becomes two, so a field of 63 grows to 126.
  for (int c = 0x80; c < 0x100; ++c) cfg.V7XlatTable[c] = 'A' | 'B' << 8;
  Start(kTargetV7, kListNodelist, 2);
  std::string wide(63, '\xC0');
  ASSERT_TRUE(Parse(",1," + wide + "," + wide + "," + wide + "," + std::string(63, '9') + ",9600"));
  auto r = DataRecord();
  EXPECT_EQ(r[15], 63);
  EXPECT_EQ(r[16], 63);
  EXPECT_EQ(r[17], 126);
  EXPECT_EQ(r[18], 126);
  EXPECT_EQ(r[19], 126);
  // Three texts of 126 characters are 378, or 126 words. Their 252 bytes still fit the single
  // length byte, and the whole record comes to 400.
  EXPECT_EQ(r[20], 252);
  EXPECT_EQ(r.size(), 22u + 63 + 63 + 252);
  EXPECT_LE(r.size(), tx::kV7RecordCapacity);
}

}  // namespace
}  // namespace txtest
