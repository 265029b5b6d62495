// 32-bit offsets that wrap instead of overflowing: the file fields are 32
// bits wide, and a file beyond 2 GB must not make the arithmetic undefined.
#pragma once

#include <cstdint>

namespace tx {

inline void Advance32(int32_t& field, int64_t by) {
  field = static_cast<int32_t>(static_cast<uint32_t>(field) + static_cast<uint32_t>(by));
}

}  // namespace tx
