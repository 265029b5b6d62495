// The in-place quicksort of one run.
//
// Median of three picks the pivot; records equal to it gather right behind it
// while the partition runs and are then moved between the smaller and the
// larger part, so that lists with many equal keys (one sysop, many nodes) cost
// no extra passes. The smaller part is sorted by recursion and the larger one
// by the loop, which keeps the stack logarithmic.
//
// Median of three can still be led into splitting off one or two records at a
// time, which a list made for it would use to stall the compile with n * n
// comparisons. A part reached after more than 2 log2(n) partitions is heap
// sorted instead; no ordinary input comes near that depth, and any input that
// stays above it is sorted exactly as before.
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

// The fallback of a partition that went too deep: in place, n log n
// comparisons whatever the input.
template <class Compare, class Swap>
void HeapSort(uint8_t* base, size_t n, const Compare& compare, const Swap& swap) {
  const size_t size = swap.Bytes();
  auto at = [&](size_t i) { return base + i * size; };
  auto siftDown = [&](size_t root, size_t end) {
    for (;;) {
      size_t child = 2 * root + 1;
      if (child >= end) return;
      if (child + 1 < end && compare(at(child), at(child + 1)) < 0) ++child;
      if (compare(at(root), at(child)) >= 0) return;
      swap(at(root), at(child));
      root = child;
    }
  };
  for (size_t i = n / 2; i-- > 0;) siftDown(i, n);
  for (size_t end = n - 1; end > 0; --end) {
    swap(at(0), at(end));
    siftDown(0, end);
  }
}

// depth: the partitions still allowed on the way down to this part; none
// left, the part is heap sorted. A negative depth has no limit.
template <class Compare, class Swap>
void QuickSort(uint8_t* base, size_t n, const Compare& compare, const Swap& swap, int depth) {
  const size_t size = swap.Bytes();
  for (;;) {
    if (n <= 2) {
      if (n == 2 && compare(base, base + size) > 0) swap(base, base + size);
      return;
    }
    if (n > 3 && depth == 0) {
      HeapSort(base, n, compare, swap);
      return;
    }
    if (depth > 0) --depth;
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
      QuickSort(base, below, compare, swap, depth);
      base = lo;
      n = above;
    } else {
      QuickSort(lo, above, compare, swap, depth);
      n = below;
    }
  }
}

template <class Compare>
void SortWithSwap(uint8_t* base, size_t n, size_t size, const Compare& compare, int depth) {
  switch (size) {
    case 16:
      return QuickSort(base, n, compare, FixedSwap<16>{}, depth);
    case 32:
      return QuickSort(base, n, compare, FixedSwap<32>{}, depth);
    case 48:
      return QuickSort(base, n, compare, FixedSwap<48>{}, depth);
    case 64:
      return QuickSort(base, n, compare, FixedSwap<64>{}, depth);
    default:
      return QuickSort(base, n, compare, AnySwap{size}, depth);
  }
}

}  // namespace

int RunSortDepthLimit(int32_t count) {
  int log2 = 0;
  while (count > 1) {
    count /= 2;
    ++log2;
  }
  return 2 * log2;
}

void RunSortWithDepthLimit(uint8_t* base, int32_t count, const SortSpec& sortSpec, int depthLimit) {
  if (count < 2 || sortSpec.RecordSize <= 0) return;
  sort_detail::WithComparison(sortSpec, [&](auto compare) {
    SortWithSwap(base, static_cast<size_t>(count), static_cast<size_t>(sortSpec.RecordSize), compare, depthLimit);
  });
}

void RunSort(uint8_t* base, int32_t count, const SortSpec& sortSpec) {
  RunSortWithDepthLimit(base, count, sortSpec, RunSortDepthLimit(count));
}

}  // namespace tx
