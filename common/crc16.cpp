// CRC-16, polynomial 0x1021, most significant bit first, from one table.
#include "common/crc16.h"

#include <array>

namespace tx {
namespace {

constexpr std::array<uint16_t, 256> MakeTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned crc = i << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
    table[i] = static_cast<uint16_t>(crc);
  }
  return table;
}

constexpr std::array<uint16_t, 256> kTable = MakeTable();
static_assert(kTable[1] == 0x1021 && kTable[255] == 0x1EF0, "the standard table of 0x1021");

// Nodelists are summed in full while they are read, so the CRC works on eight
// bytes at a time: kSlices[k][x] is the CRC of the byte x followed by k zero
// bytes. The CRC is linear, so the register folds into the first two bytes of
// a group and the group's CRC is the XOR of its bytes' entries.
constexpr int kSliceBytes = 8;
constexpr std::array<std::array<uint16_t, 256>, kSliceBytes> MakeSlices() {
  std::array<std::array<uint16_t, 256>, kSliceBytes> slices{};
  slices[0] = MakeTable();
  for (int k = 1; k < kSliceBytes; ++k)
    for (unsigned x = 0; x < 256; ++x) {
      uint16_t prev = slices[k - 1][x];
      slices[k][x] = static_cast<uint16_t>((prev << 8) ^ slices[0][prev >> 8]);
    }
  return slices;
}
constexpr auto kSlices = MakeSlices();

inline uint16_t Step(uint16_t crc, uint8_t byte) {
  return static_cast<uint16_t>((crc << 8) ^ kTable[((crc >> 8) ^ byte) & 0xFF]);
}

}  // namespace

uint16_t Crc16Update(uint16_t crc, const void* data, size_t length) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (; length >= kSliceBytes; length -= kSliceBytes, p += kSliceBytes) {
    crc = static_cast<uint16_t>(kSlices[7][p[0] ^ (crc >> 8)] ^ kSlices[6][p[1] ^ (crc & 0xFF)] ^
                                kSlices[5][p[2]] ^ kSlices[4][p[3]] ^ kSlices[3][p[4]] ^ kSlices[2][p[5]] ^
                                kSlices[1][p[6]] ^ kSlices[0][p[7]]);
  }
  for (size_t i = 0; i < length; ++i) crc = Step(crc, p[i]);
  return crc;
}

uint16_t KeywordCode(std::string_view text) {
  uint16_t crc = 0xFFFF;
  for (char c : text) {
    auto byte = static_cast<uint8_t>(c);
    if (byte >= 'a' && byte <= 'z') byte = static_cast<uint8_t>(byte - 'a' + 'A');
    crc = Step(crc, byte);
  }
  return crc;
}

}  // namespace tx
