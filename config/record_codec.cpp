/*
 * Makes and recognises the all-asterisk record that closes a list.
 */
#include "config/record_codec.h"

#include <algorithm>

namespace tx {

std::vector<uint8_t> EndRecordBytes(size_t size) { return std::vector<uint8_t>(size, '*'); }

bool IsEndRecord(std::span<const uint8_t> record) {
  const size_t examined = std::min<size_t>(record.size(), 101);
  // Without this check an empty record would pass, since all_of is true for an empty range.
  if (examined == 0) return false;
  return std::all_of(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(examined),
                     [](uint8_t b) { return b == '*'; });
}

}  // namespace tx
