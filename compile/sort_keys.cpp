// The description of the records being sorted, and the work-file names.
#include <cstdio>

#include "common/fileops.h"
#include "compile/sort.h"

namespace tx {

SortSpec SortSpec::ByBytes(int32_t recordSize, SortKeyRange first, SortKeyRange second, RecordPrefer prefer) {
  SortSpec sortSpec;
  sortSpec.RecordSize = recordSize;
  sortSpec.Prefer = prefer;
  sortSpec.Ranges[0] = first;
  sortSpec.RangeCount = 1;
  // The default second range is empty (0 to 0), so RangeCount stays 1; a lone first range of 0 to
  // 8 then gets the single eight-byte comparison.
  if (second.End > second.Begin) {
    sortSpec.Ranges[1] = second;
    sortSpec.RangeCount = 2;
  }
  return sortSpec;
}

// RangeCount stays 0, which is what makes WithComparison call Compare, so compare must not be
// null.
SortSpec SortSpec::ByFunction(int32_t recordSize, RecordCompare compare, RecordPrefer prefer) {
  SortSpec sortSpec;
  sortSpec.RecordSize = recordSize;
  sortSpec.Compare = compare;
  sortSpec.Prefer = prefer;
  return sortSpec;
}

int SortSpec::CompareRecords(const uint8_t* a, const uint8_t* b) const {
  return sort_detail::WithComparison(*this, [&](auto compare) { return compare(a, b); });
}

std::string SortWork::PathOf(std::string_view name) const { return AddBackslash(Directory) + std::string(name); }

std::string SortWork::RunFileName(int run) const {
  char name[16];
  // The mask keeps the number to four digits, so the name is eight characters long: run 26 gives
  // "$ME$001A".
  std::snprintf(name, sizeof name, "$ME$%04X", static_cast<unsigned>(run) & 0xFFFFu);
  return PathOf(name);
}

}  // namespace tx
