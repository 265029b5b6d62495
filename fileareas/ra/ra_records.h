// The fixed records of the Remote Access files this updater reads and
// writes, field by field in little-endian form. Only the fields the updater
// uses are named; every other byte of a kept record is carried over as it is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tx::ra {

// CONFIG.RA.
inline constexpr int64_t kConfigSize = 6331;
inline constexpr size_t kConfigVersion = 0;
inline constexpr size_t kConfigSystemPath = 1056;
inline constexpr size_t kConfigFdbPath = 3089;
inline constexpr size_t kConfigPathMax = 80;
inline constexpr uint16_t kVersion250 = 0x0250;

// An area record of FILES.RA.
inline constexpr size_t kAreaSize = 168;
inline constexpr size_t kAreaNumber = 0;
inline constexpr size_t kAreaName = 4;
inline constexpr size_t kAreaNameMax = 40;
inline constexpr size_t kAreaPath = 46;
inline constexpr size_t kAreaPathMax = 80;

// A header record: one file of the area.
inline constexpr size_t kHeaderSize = 194;
inline constexpr size_t kHdrName = 0;
inline constexpr size_t kHdrNameMax = 12;
inline constexpr size_t kHdrNameField = 13;
inline constexpr size_t kHdrSize = 13;
inline constexpr size_t kHdrUploader = 21;
inline constexpr size_t kHdrUploaderMax = 35;
inline constexpr size_t kHdrUploadDate = 57;
inline constexpr size_t kHdrFileDate = 61;
inline constexpr size_t kHdrDownloadDate = 65;
inline constexpr size_t kHdrAttributes = 71;
inline constexpr size_t kHdrKeywords = 88;
inline constexpr size_t kKeywordCount = 5;
inline constexpr size_t kKeywordField = 16;
inline constexpr size_t kKeywordMax = 15;
inline constexpr size_t kHdrTextOffset = 170;

// An index record.
inline constexpr size_t kIndexSize = 41;
inline constexpr size_t kIdxName = 0;
inline constexpr size_t kIdxUploadDate = 13;
inline constexpr size_t kIdxKeywordCrcs = 17;
inline constexpr size_t kIdxTextOffset = 37;

inline constexpr int32_t kNoText = -1;

using HeaderRecord = std::array<uint8_t, kHeaderSize>;
using IndexRecord = std::array<uint8_t, kIndexSize>;

inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline int32_t GetI32(const uint8_t* p) { return static_cast<int32_t>(GetU32(p)); }
inline void PutU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// A length-prefixed text; a length byte beyond the field's room is cut to it.
inline std::string_view GetString(const uint8_t* field, size_t maxLength) {
  size_t n = field[0] < maxLength ? field[0] : maxLength;
  return {reinterpret_cast<const char*>(field + 1), n};
}
// Writes a length-prefixed text cut to maxLength; the rest of the field is
// left as it is (zero in a new record).
void PutString(uint8_t* field, size_t maxLength, std::string_view text);

// The index record of a header record whose text offset is already final:
// the name as the header stores it, the upload date, the keyword codes.
IndexRecord IndexFor(const HeaderRecord& header);

}  // namespace tx::ra
