// What the sort remembers of the runs it wrote, so that the merge can tell a
// run that went missing or was cut short from one that is whole.
#pragma once

#include <cstdint>

#include "compile/sort.h"

namespace tx {

struct SortRunLog {
  static void Note(const ExternalSort& sort, int run, int64_t bytes) {
    auto& sizes = sort.runBytes_;
    if (run < 0) return;
    if (sizes.size() <= static_cast<size_t>(run)) sizes.resize(static_cast<size_t>(run) + 1, -1);
    sizes[static_cast<size_t>(run)] = bytes;
  }
  // The size run `run` was written with; -1 when this sort did not write it.
  static int64_t Written(const ExternalSort& sort, int run) {
    const auto& sizes = sort.runBytes_;
    return run >= 0 && static_cast<size_t>(run) < sizes.size() ? sizes[static_cast<size_t>(run)] : -1;
  }
};

}  // namespace tx
