// The field writer and reader under the records, and the translation table.
#include <gtest/gtest.h>

#include "config/byte_io.h"
#include "config/v7_translations.h"

namespace {

// Takes ints so that characters and hex values can share one list; the cast does the narrowing
// that braces would refuse for a uint8_t.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

TEST(FieldWriter, NumbersAreLittleEndian) {
  std::vector<uint8_t> out;
  tx::ByteWriter w(out);
  w.U16(0x1234);
  // In two's complement -2 is 0xFFFFFFFE, hence FE first and then three FF.
  w.I32(-2);
  w.U32(0xA1B2C3D4);
  EXPECT_EQ(out, Bytes({0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xD4, 0xC3, 0xB2, 0xA1}));
}

TEST(FieldWriter, CharFieldsHoldWidthMinusOneAndZeroTheRest) {
  std::vector<uint8_t> out;
  tx::ByteWriter w(out);
  w.Chars("AB", 4);
  // The last byte of the field is kept for the zero, so a width of 4 takes three characters.
  w.Chars("ABCDEF", 4);
  w.Chars("", 2);
  EXPECT_EQ(out, Bytes({'A', 'B', 0, 0, 'A', 'B', 'C', 0, 0, 0}));
}

TEST(FieldWriter, LengthPrefixedFieldsAreCutAtTheirLength) {
  std::vector<uint8_t> out;
  tx::ByteWriter w(out);
  // The width counts the text only; with the length byte the field takes four bytes.
  w.LengthPrefixed("ABCDE", 3);
  w.LengthPrefixed("X", 3);
  EXPECT_EQ(out, Bytes({3, 'A', 'B', 'C', 1, 'X', 0, 0}));
}

TEST(FieldReader, CharFieldsStopAtTheFirstZero) {
  const auto data = Bytes({'A', 0, 'B', 0, 'W', 'X', 'Y', 'Z'});
  tx::ByteReader r(data);
  EXPECT_EQ(r.Chars(4), "A");
  // The first read must skip its whole field, not stop behind the zero. The 'Z' in the last byte
  // is ignored.
  EXPECT_EQ(r.Chars(4), "WXY");
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(FieldReader, LengthAboveTheFieldIsClamped) {
  const auto data = Bytes({9, 'A', 'B', 'C'});
  tx::ByteReader r(data);
  EXPECT_EQ(r.LengthPrefixed(3), "ABC");
}

TEST(FieldReader, ShortDataReadsAsZeroAndIsReported) {
  const auto data = Bytes({0x01, 0x02, 0x03});
  tx::ByteReader r(data);
  EXPECT_EQ(r.U16(), 0x0201);
  // One byte is left, and it must not be returned as a partial number.
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.Chars(8), "");
  // After the failure the third byte, 3, is not handed out either.
  EXPECT_EQ(r.U8(), 0);
}

TEST(XlatTable, TranslationsOfAlphabetCharactersAreNotTaken) {
  tx::XlatTable table{};
  // A filler that no rule produces, so entries the rebuild fails to reset stand out.
  table.fill(0x7777);
  tx::RebuildXlatTable({{"a", "B"}, {"-", "X"}, {"\x84", "AE"}, {"!", ""}}, table);
  EXPECT_EQ(table['a'], 'A');
  EXPECT_EQ(table['A'], 'A');
  EXPECT_EQ(table['-'], '-');
  // The first replacement character sits in the low byte.
  EXPECT_EQ(table[0x84], 'A' | ('E' << 8));
  EXPECT_EQ(table['!'], 0);
  EXPECT_EQ(table[0xFF], 0);
  EXPECT_TRUE(tx::IsAlphabetCharacter('z'));
  EXPECT_TRUE(tx::IsAlphabetCharacter('0'));
  EXPECT_FALSE(tx::IsAlphabetCharacter('!'));
  EXPECT_FALSE(tx::IsAlphabetCharacter(0));
}

}  // namespace
