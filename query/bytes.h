// Numbers read out of index files, field by field.
#pragma once

#include <cstdint>
#include <string>

namespace tx::query {

inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

inline const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// A zero-terminated text in a field of n bytes.
std::string FieldText(const uint8_t* p, size_t n);
// A length byte followed by up to n characters; the length is cut to n.
std::string LengthPrefixed(const uint8_t* p, size_t n);

// A hex number for messages ("0x1F").
std::string Hex(uint32_t value);

}  // namespace tx::query
