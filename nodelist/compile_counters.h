// The counters of one compilation, by entry kind, that the parser keeps and
// the status panel shows.
#pragma once

#include <array>
#include <cstdint>

namespace tx {

struct CompileCounters {
  std::array<uint32_t, 14> Kind{};  // index = entry kind 0..13
  uint32_t Included = 0;
  uint32_t Excluded = 0;
  uint32_t Names = 0;  // names figure of the index being built
  uint32_t Nodes = 0;  // nodes figure
  void Clear() { *this = CompileCounters{}; }
};

}  // namespace tx
