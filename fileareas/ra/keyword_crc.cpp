/*
 * Computes the keyword code byte by byte from a table built at compile time.
 */
#include <array>
#include <cstdint>
#include <string_view>

#include "fileareas/ra/ra_file_base.h"

namespace tx {
namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // 128 shifts down to 1 in seven steps; the eighth gives 0xEDB88320.
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t KeywordCrc(std::string_view keyword) {
  // An empty keyword returns this value.
  uint32_t crc = 0xFFFFFFFFu;
  for (char ch : keyword) crc = kTable[(crc ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace tx
