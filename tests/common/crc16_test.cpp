/*
 * Checks the CRC with polynomial 0x1021 in its two uses: a running checksum started at 0, and
 * keyword codes started at 0xFFFF over upper-cased text. The running form takes the previous
 * result as its first argument, so data may arrive in pieces.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/crc16.h"

namespace {

TEST(Crc16, NodelistFormCheckValue) {
  const std::string digits = "123456789";
  EXPECT_EQ(tx::Crc16Update(0, digits.data(), digits.size()), 0x31C3);
}

TEST(Crc16, EmptyInputKeepsTheCrc) {
  EXPECT_EQ(tx::Crc16Update(0, "", 0), 0);
  EXPECT_EQ(tx::Crc16Update(0x1234, nullptr, 0), 0x1234);
}

TEST(Crc16, PiecesGiveTheSameAsTheWhole) {
  const std::string text = "The FidoNet NodeList, a listing of the members";
  uint16_t whole = tx::Crc16Update(0, text.data(), text.size());
  // Both ends are included, so an empty first and an empty last piece are covered.
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    uint16_t crc = tx::Crc16Update(0, text.data(), cut);
    crc = tx::Crc16Update(crc, text.data() + cut, text.size() - cut);
    EXPECT_EQ(crc, whole) << cut;
  }
}

// If bytes were taken as signed char, 0xFF would become -1 and disturb the high half of the CRC.
TEST(Crc16, HighBytesAreNotSignExtended) {
  const unsigned char bytes[] = {0xFF, 0x80, 0xB1};
  // Bitwise reference of the same polynomial, most significant bit first.
  uint16_t ref = 0;
  for (unsigned char b : bytes) {
    ref ^= static_cast<uint16_t>(b << 8);
    for (int i = 0; i < 8; ++i) ref = (ref & 0x8000) ? static_cast<uint16_t>((ref << 1) ^ 0x1021) : static_cast<uint16_t>(ref << 1);
  }
  EXPECT_EQ(tx::Crc16Update(0, bytes, sizeof bytes), ref);
}

struct CodeCase {
  const char* text;
  uint16_t code;
};

class KeywordCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(KeywordCodes, FromFFFFOverUpperCase) { EXPECT_EQ(tx::KeywordCode(GetParam().text), GetParam().code); }

INSTANTIATE_TEST_SUITE_P(Values, KeywordCodes,
                         ::testing::Values(CodeCase{"123456789", 0x29B1}, CodeCase{"BOSS", 0x07D2},
                                           CodeCase{"boss", 0x07D2}, CodeCase{"BoSs", 0x07D2},
                                           CodeCase{"", 0xFFFF}));

// Each pair differs by 0x20, just like "a" and "A", so clearing that bit without a range check
// would merge them.
TEST(KeywordCode, OnlyAsciiLettersAreUpperCased) {
  EXPECT_NE(tx::KeywordCode("\xE4"), tx::KeywordCode("\xC4"));
  EXPECT_NE(tx::KeywordCode("{"), tx::KeywordCode("["));
  EXPECT_EQ(tx::FlagHash("cm"), tx::KeywordCode("CM"));
}

}  // namespace
