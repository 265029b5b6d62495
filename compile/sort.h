// The external sort of the index compilers.
//
// A compiler describes its records once (SortSpec), writes them in list order
// into the sort stream of an ExternalSort, and ends with Flush and Close. The
// stream cuts them into runs of one buffer each, sorts every run in place and
// writes it to a work file "$ME$" + four hexadecimal digits in the run's work
// directory. Merge then merges the runs, at most ten at a time, into one
// sorted work file, dropping duplicates on request; the index writers read
// that file in order.
//
// Every work file of the sort ("$ME$*") is created without following a
// symbolic link: TmpPath may be a directory that other users can write to.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/buffered_file.h"

namespace tx {

// Compare(a, b): negative, 0 or positive as a sorts before, equal to or after b.
using RecordCompare = int (*)(const uint8_t* a, const uint8_t* b);
// Prefer(fresh, kept) for two records Compare finds equal: negative when the
// fresh one is to replace the one already kept.
using RecordPrefer = int (*)(const uint8_t* fresh, const uint8_t* kept);

// Bytes [Begin, End) of a record, compared as unsigned bytes.
struct SortKeyRange {
  uint16_t Begin = 0;
  uint16_t End = 0;
};

// What is being sorted. A SortSpec compares either through Compare or, when
// RangeCount is above 0, by its byte ranges in order: the form every
// compiler's key takes, which the sort and the merge run without a call per
// comparison.
struct SortSpec {
  int32_t RecordSize = 0;
  RecordCompare Compare = nullptr;
  RecordPrefer Prefer = nullptr;
  std::array<SortKeyRange, 2> Ranges{};
  uint8_t RangeCount = 0;

  // Records compared over [first) and then, when given, over [second).
  static SortSpec ByBytes(int32_t recordSize, SortKeyRange first, SortKeyRange second = {},
                          RecordPrefer prefer = nullptr);
  static SortSpec ByFunction(int32_t recordSize, RecordCompare compare, RecordPrefer prefer = nullptr);

  // The comparison this SortSpec describes, in whichever form it has.
  int CompareRecords(const uint8_t* a, const uint8_t* b) const;
};

// Where sorts keep their work files, and where a merge shows its progress.
struct SortWork {
  std::string Directory;  // with its backslash
  // The merge's share of the progress bar (value, total); empty: not shown.
  std::function<void(int32_t value, int32_t total)> Progress;

  // The path of a work file ("$ME$.$1" -> "C:\TMP\$ME$.$1").
  std::string PathOf(std::string_view name) const;
  // The path of run number `run`: "$ME$" + four upper-case hexadecimal digits.
  std::string RunFileName(int run) const;
};

// The size of the sort stream's buffer: every full buffer becomes one run.
inline constexpr int32_t kSortStreamBuffer = 4 * 1024 * 1024;
// The largest buffer of one merge input and of the merge output.
inline constexpr int32_t kMergeBuffer = 65280;
// At most this many runs are merged in one pass.
inline constexpr int kMergeWays = 10;

// Sorts `count` records of sortSpec.RecordSize bytes at `base` in place: a
// quicksort with a median of three, which gathers the records equal to the
// pivot beside it and never visits them again, and heap sorts a part that
// lies deeper than RunSortDepthLimit. Not stable.
void RunSort(uint8_t* base, int32_t count, const SortSpec& sortSpec);
// The bound RunSort puts on its partitions: 2 log2(count), past which a part
// is heap sorted, so that no input costs more than n log n comparisons.
int RunSortDepthLimit(int32_t count);
// RunSort with another bound (a negative one: none), to compare with.
void RunSortWithDepthLimit(uint8_t* base, int32_t count, const SortSpec& sortSpec, int depthLimit);

// One sort: what is sorted, and where its runs go. It must outlive the
// stream it opens and the merge of that stream's runs.
class ExternalSort {
 public:
  ExternalSort(const SortSpec& sortSpec, const SortWork& work);
  ~ExternalSort();
  ExternalSort(const ExternalSort&) = delete;
  ExternalSort& operator=(const ExternalSort&) = delete;

  const SortSpec& Spec() const { return spec_; }
  const SortWork& Work() const { return *work_; }

  // Prepares `stream` as the sort stream: a buffer without a file, whose
  // block hook writes each full buffer as one sorted run. The buffer size is
  // for tests; the compilers use the default.
  //
  // A full buffer is sorted and written on the stream's writer thread (one
  // for all its runs) while the stream fills again; each run is done before
  // the next one starts, and the last before Flush returns. The run file is created when its buffer is
  // full, as without the thread; an error in sorting and writing it shows at
  // the next full buffer or at Flush, through the stream (and its file name)
  // as before.
  int OpenStream(BufferedFile& stream, int32_t bufferSize = kSortStreamBuffer) const;
  // The number of runs the stream has written; after the final Flush, the
  // number of runs to merge.
  static int RunCount(BufferedFile& stream);

  // Merges runs 0 .. runCount-1 into `outputName`; `count` receives the
  // number of records written there. Passes of at most ten inputs; every
  // exhausted run is deleted. A run this sort wrote that is missing or not
  // of the size it was written with is an error (2, or 100 for a short one),
  // never a merge that quietly drops records. File errors are written as "1Unexpected error "
  // and "1Caused by " lines and stop the merge; the first one is returned
  // (0 = success). No runs: nothing is created and count is 0.
  int Merge(bool showProgress, bool dropDuplicates, int32_t& count, std::string_view outputName, int runCount) const;

  // A stream's run being sorted and written.
  struct RunJob;

 private:
  friend struct SortRunLog;
  SortSpec spec_;
  const SortWork* work_;
  // The size of each run as it was written (those of this sort's stream and
  // of its merge passes).
  mutable std::vector<int64_t> runBytes_;
  // The run writers of the streams opened; each joins its thread when the
  // sort goes away, on every way out.
  mutable std::vector<std::unique_ptr<RunJob>> jobs_;
};

// Deletes every "$ME$*.*" of the work directory. Then, with checkTargets,
// makes sure no one holds the named files (each is opened for reading with
// all sharing denied; "not found" and the like count as free): when all are
// free they are deleted, otherwise nothing of them is deleted and the first
// error is returned. Every file the sort opens closes itself when its object
// goes away (on every way out, Halt included), so nothing else is left to
// close.
int CleanWorkFiles(const SortWork& work, const std::vector<std::string>& checkTargets);

// The in-use check alone: 0 when no one holds any of the files (or they do
// not exist), else the first error. Nothing is deleted.
int FilesInUse(const std::vector<std::string>& targets);

// Opens `file` for writing a new work file `path` with a buffer of
// `bufferSize` bytes: created, or truncated when it exists, but never through
// a symbolic link. Errors go to the file error handler, whose result is
// returned.
int CreateWorkFile(BufferedFile& file, std::string_view path, int32_t bufferSize);

// The comparisons the sort and the merge are instantiated with, so that the
// usual byte-range keys cost no indirect call per comparison.
namespace sort_detail {

inline uint64_t LoadBigEndian64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

// Unsigned byte-wise order of n bytes, eight at a time.
inline int CompareBytes(const uint8_t* a, const uint8_t* b, size_t n) {
  for (; n >= 8; n -= 8, a += 8, b += 8) {
    uint64_t x = LoadBigEndian64(a), y = LoadBigEndian64(b);
    if (x != y) return x < y ? -1 : 1;
  }
  for (; n > 0; --n, ++a, ++b)
    if (*a != *b) return *a < *b ? -1 : 1;
  return 0;
}

struct RangeCompare {
  std::array<SortKeyRange, 2> Ranges;
  int Count;
  int operator()(const uint8_t* a, const uint8_t* b) const {
    for (int i = 0; i < Count; ++i) {
      const SortKeyRange& r = Ranges[static_cast<size_t>(i)];
      int c = CompareBytes(a + r.Begin, b + r.Begin, static_cast<size_t>(r.End - r.Begin));
      if (c != 0) return c;
    }
    return 0;
  }
};

// One key of exactly eight bytes (an address of four big-endian words).
struct Key64Compare {
  uint16_t Begin;
  int operator()(const uint8_t* a, const uint8_t* b) const {
    uint64_t x = LoadBigEndian64(a + Begin), y = LoadBigEndian64(b + Begin);
    return (x > y) - (x < y);
  }
};

struct FunctionCompare {
  RecordCompare Function;
  int operator()(const uint8_t* a, const uint8_t* b) const { return Function(a, b); }
};

// Calls body(comparison) with the fastest comparison object for the sortSpec.
template <class Body>
decltype(auto) WithComparison(const SortSpec& sortSpec, Body&& body) {
  if (sortSpec.RangeCount == 0) return body(FunctionCompare{sortSpec.Compare});
  if (sortSpec.RangeCount == 1 && sortSpec.Ranges[0].End - sortSpec.Ranges[0].Begin == 8)
    return body(Key64Compare{sortSpec.Ranges[0].Begin});
  return body(RangeCompare{sortSpec.Ranges, sortSpec.RangeCount});
}

}  // namespace sort_detail

}  // namespace tx
