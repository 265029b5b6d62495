/*
 * Fills length-prefixed fields and derives a file's index record from its header record.
 */
#include "fileareas/ra/ra_records.h"

#include <algorithm>
#include <cstring>

#include "fileareas/ra/ra_file_base.h"

namespace tx::ra {

void PutString(uint8_t* field, size_t maxLength, std::string_view text) {
  // The length is stored in one byte, so maxLength must not exceed 255.
  const size_t n = std::min(text.size(), maxLength);
  field[0] = static_cast<uint8_t>(n);
  std::memcpy(field + 1, text.data(), n);
}

IndexRecord IndexFor(const HeaderRecord& header) {
  IndexRecord index{};
  // The length byte and 12 characters, 13 bytes in all.
  std::memcpy(&index[kIdxName], &header[kHdrName], kHdrNameField);
  std::memcpy(&index[kIdxUploadDate], &header[kHdrUploadDate], 4);
  for (size_t k = 0; k < kKeywordCount; ++k) {
    std::string_view keyword = GetString(&header[kHdrKeywords + k * kKeywordField], kKeywordMax);
    // An empty keyword gets 0, where KeywordCrc would return 0xFFFFFFFF.
    PutU32(&index[kIdxKeywordCrcs + k * 4], keyword.empty() ? 0 : KeywordCrc(keyword));
  }
  std::memcpy(&index[kIdxTextOffset], &header[kHdrTextOffset], 4);
  return index;
}

}  // namespace tx::ra
