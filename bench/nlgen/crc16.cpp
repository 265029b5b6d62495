// The nodelist CRC, eight bytes a step: a generated list of millions of entries
// is summed while it is written, so the CRC must keep pace with the writer.
#include <array>
#include <cstring>

#include "bench/nlgen/nlgen.h"

namespace nlgen {
namespace {

// kTables[k][x]: the CRC register after byte x followed by k zero bytes.
struct Tables {
  std::array<std::array<uint16_t, 256>, 8> T{};
  Tables() {
    for (unsigned x = 0; x < 256; ++x) {
      uint16_t crc = static_cast<uint16_t>(x << 8);
      for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint16_t>(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
      T[0][x] = crc;
    }
    for (int k = 1; k < 8; ++k)
      for (unsigned x = 0; x < 256; ++x) {
        uint16_t prev = T[k - 1][x];
        T[k][x] = static_cast<uint16_t>(prev << 8 ^ T[0][prev >> 8]);
      }
  }
};
const Tables kTables;

}  // namespace

uint16_t Crc16(uint16_t crc, const void* data, size_t length) {
  const auto* p = static_cast<const uint8_t*>(data);
  const auto& t = kTables.T;
  // The register is the same as the first two message bytes XORed with it.
  while (length >= 8) {
    unsigned x0 = p[0] ^ (crc >> 8), x1 = p[1] ^ (crc & 0xFF);
    crc = static_cast<uint16_t>(t[7][x0] ^ t[6][x1] ^ t[5][p[2]] ^ t[4][p[3]] ^ t[3][p[4]] ^ t[2][p[5]] ^
                                t[1][p[6]] ^ t[0][p[7]]);
    p += 8;
    length -= 8;
  }
  while (length-- > 0) crc = static_cast<uint16_t>(crc << 8 ^ t[0][(crc >> 8) ^ *p++]);
  return crc;
}

}  // namespace nlgen
