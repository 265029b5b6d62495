// The description of the records being sorted, and the work-file names.
#include <cstdio>

#include "common/fileops.h"
#include "compile/sort.h"
#include "config/configuration.h"

namespace tx {
namespace {

// SetCurrentSortSpec overwrites this object in place, so a reference taken earlier from
// CurrentSortSpec shows the new values.
SortSpec current;

}  // namespace

SortSpec SortSpec::ByBytes(int32_t recordSize, SortKeyRange first, SortKeyRange second, RecordPrefer prefer) {
  SortSpec spec;
  spec.RecordSize = recordSize;
  spec.Prefer = prefer;
  spec.Ranges[0] = first;
  spec.RangeCount = 1;
  // An empty second range is left out and RangeCount stays 1; {16, 48} followed by {8, 16} gives
  // 2.
  if (second.End > second.Begin) {
    spec.Ranges[1] = second;
    spec.RangeCount = 2;
  }
  return spec;
}

SortSpec SortSpec::ByFunction(int32_t recordSize, RecordCompare compare, RecordPrefer prefer) {
  SortSpec spec;
  spec.RecordSize = recordSize;
  spec.Compare = compare;
  spec.Prefer = prefer;
  return spec;
}

int SortSpec::CompareRecords(const uint8_t* a, const uint8_t* b) const {
  return sort_detail::WithComparison(*this, [&](auto compare) { return compare(a, b); });
}

const SortSpec& CurrentSortSpec() { return current; }

void SetCurrentSortSpec(const SortSpec& spec) { current = spec; }

std::string SortWorkPath(std::string_view name) { return AddBackslash(Cfg.TmpPath) + std::string(name); }

std::string RunFileName(int run) {
  char name[16];
  // The mask holds the number to four hex digits and so the name to eight characters: run 26 gives
  // $ME$001A, and run 65536 gives $ME$0000 again.
  std::snprintf(name, sizeof name, "$ME$%04X", static_cast<unsigned>(run) & 0xFFFFu);
  return SortWorkPath(name);
}

}  // namespace tx
