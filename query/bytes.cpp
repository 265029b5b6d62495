/*
 * Turns fixed-width text fields of index records into strings, ending at a zero byte or at a
 * stored length.
 */
#include "query/bytes.h"

#include <cstdio>

namespace tx::query {

std::string FieldText(const uint8_t* p, size_t n) {
  size_t len = 0;
  while (len < n && p[len] != 0) ++len;
  return std::string(reinterpret_cast<const char*>(p), len);
}

std::string LengthPrefixed(const uint8_t* p, size_t n) {
  // The field must hold n + 1 bytes, the length byte included.
  size_t len = p[0] < n ? p[0] : n;
  return std::string(reinterpret_cast<const char*>(p + 1), len);
}

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

}  // namespace tx::query
