// The in-place quicksort of one run.
//
// Median of three picks the pivot; records equal to it gather right behind it
// while the partition runs and are then moved between the smaller and the
// larger part, so that lists with many equal keys (one sysop, many nodes) cost
// no extra passes. The smaller part is sorted by recursion and the larger one
// by the loop, which keeps the depth logarithmic.
#include <cstring>

#include "compile/sort.h"

namespace tx {
namespace {

// Exchanges two records. The record size is a template argument for the sizes
// the compilers use, so that the copies are a few moves instead of calls.
template <size_t Size>
struct FixedSwap {
  size_t Bytes() const { return Size; }
  void operator()(uint8_t* a, uint8_t* b) const {
    uint8_t t[Size];
    std::memcpy(t, a, Size);
    std::memcpy(a, b, Size);
    std::memcpy(b, t, Size);
  }
};

struct AnySwap {
  size_t Size;
  size_t Bytes() const { return Size; }
  void operator()(uint8_t* a, uint8_t* b) const {
    uint8_t t[64];
    for (size_t done = 0; done < Size; done += sizeof t) {
      size_t n = Size - done < sizeof t ? Size - done : sizeof t;
      std::memcpy(t, a + done, n);
      std::memcpy(a + done, b + done, n);
      std::memcpy(b + done, t, n);
    }
  }
};

// The pivot of a partition, which every record of the partition is compared
// with: its key (or the key's first eight bytes) is loaded once instead of
// once per comparison. Comparisons are antisymmetric, so "pivot before
// record" is asked as "record after pivot".
template <class Compare>
struct PivotOf {
  PivotOf(const Compare& c, const uint8_t* p) : compare(c), pivot(p) {}
  int RecordVsPivot(const uint8_t* x) const { return compare(x, pivot); }
  const Compare& compare;
  const uint8_t* pivot;
};
template <>
struct PivotOf<sort_detail::Key64Compare> {
  PivotOf(const sort_detail::Key64Compare& c, const uint8_t* p)
      : begin(c.Begin), key(sort_detail::LoadBigEndian64(p + c.Begin)) {}
  int RecordVsPivot(const uint8_t* x) const {
    uint64_t k = sort_detail::LoadBigEndian64(x + begin);
    return (k > key) - (k < key);
  }
  uint16_t begin;
  uint64_t key;
};

// Most names differ within their first eight bytes.
template <>
struct PivotOf<sort_detail::RangeCompare> {
  PivotOf(const sort_detail::RangeCompare& c, const uint8_t* p)
      : compare(c),
        pivot(p),
        begin(c.Ranges[0].Begin),
        prefixed(c.Ranges[0].End - c.Ranges[0].Begin >= 8),
        prefix(prefixed ? sort_detail::LoadBigEndian64(p + begin) : 0) {}
  int RecordVsPivot(const uint8_t* x) const {
    if (prefixed) {
      uint64_t k = sort_detail::LoadBigEndian64(x + begin);
      if (k != prefix) return k < prefix ? -1 : 1;
    }
    return compare(x, pivot);
  }
  const sort_detail::RangeCompare& compare;
  const uint8_t* pivot;
  uint16_t begin;
  bool prefixed;
  uint64_t prefix;
};

template <class Compare, class Swap>
void QuickSort(uint8_t* base, size_t n, const Compare& compare, const Swap& swap) {
  const size_t size = swap.Bytes();
  for (;;) {
    if (n <= 2) {
      if (n == 2 && compare(base, base + size) > 0) swap(base, base + size);
      return;
    }
    uint8_t* first = base;
    uint8_t* middle = base + (n / 2) * size;
    uint8_t* last = base + (n - 1) * size;
    if (compare(middle, last) > 0) swap(middle, last);
    if (compare(middle, first) > 0)
      swap(middle, first);
    else if (compare(first, last) > 0)
      swap(first, last);
    if (n == 3) {
      swap(first, middle);
      return;
    }

    const uint8_t* pivot = first;
    const PivotOf<Compare> bound(compare, pivot);
    uint8_t* lo = first + size;
    uint8_t* eq = lo;
    uint8_t* hi = last;
    for (;;) {
      int c;
      while ((c = bound.RecordVsPivot(lo)) <= 0) {
        if (c == 0) {
          if (lo != eq) swap(lo, eq);
          eq += size;
        }
        if (lo == hi) break;
        lo += size;
      }
      while (lo < hi && bound.RecordVsPivot(hi) > 0) hi -= size;
      if (lo >= hi) break;
      swap(lo, hi);
      if (bound.RecordVsPivot(lo) != 0) {
        lo += size;
        hi -= size;
      }
    }
    if (bound.RecordVsPivot(lo) <= 0) lo += size;

    // The equal block [first, eq) moves to just below lo.
    uint8_t* from = first;
    uint8_t* to = lo - size;
    while (from < eq && to >= eq) {
      swap(from, to);
      from += size;
      to -= size;
    }

    size_t equal = static_cast<size_t>(eq - first) / size;
    size_t below = static_cast<size_t>(lo - first) / size - equal;
    size_t above = n - static_cast<size_t>(lo - first) / size;
    if (below < above) {
      QuickSort(base, below, compare, swap);
      base = lo;
      n = above;
    } else {
      QuickSort(lo, above, compare, swap);
      n = below;
    }
  }
}

template <class Compare>
void SortWithSwap(uint8_t* base, size_t n, size_t size, const Compare& compare) {
  switch (size) {
    case 16:
      return QuickSort(base, n, compare, FixedSwap<16>{});
    case 32:
      return QuickSort(base, n, compare, FixedSwap<32>{});
    case 48:
      return QuickSort(base, n, compare, FixedSwap<48>{});
    case 64:
      return QuickSort(base, n, compare, FixedSwap<64>{});
    default:
      return QuickSort(base, n, compare, AnySwap{size});
  }
}

}  // namespace

void RunSort(uint8_t* base, int32_t count, const SortSpec& sortSpec) {
  if (count < 2 || sortSpec.RecordSize <= 0) return;
  sort_detail::WithComparison(sortSpec, [&](auto compare) {
    SortWithSwap(base, static_cast<size_t>(count), static_cast<size_t>(sortSpec.RecordSize), compare);
  });
}

}  // namespace tx
