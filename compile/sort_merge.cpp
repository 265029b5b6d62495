// Merging the runs of the sort stream, at most ten at a time.
//
// A pass takes the oldest runs still waiting and writes either a new run,
// which waits behind all older ones, or, once it has taken the last run, the
// final output. Duplicates can only meet as neighbours of the merged order,
// so the last record written, which always lies in the output buffer, is all
// the state duplicate dropping needs.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fileops.h"
#include "compile/sort.h"
#include "compile/sort_run_log.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/system.h"

namespace tx {
namespace {

constexpr int64_t kOutputReserve = kMergeBuffer + 256;
constexpr int64_t kOpenReserve = 65536;

// The merge's share of the progress bar: the bytes all passes will move,
// estimated as if every pass merged the ten smallest runs left.
class MergeProgress {
 public:
  MergeProgress(const SortWork& work, bool show, int runCount) : work_(work), show_(show && work.Progress) {
    if (!show_) return;
    std::vector<int64_t> sizes;
    for (int run = 0; run < runCount; ++run) {
      int64_t size = 0;
      if (plat::GetFileSize(work.RunFileName(run), size) == 0) sizes.push_back(size);
    }
    std::sort(sizes.begin(), sizes.end());
    while (!sizes.empty()) {
      size_t take = std::min<size_t>(sizes.size(), kMergeWays);
      int64_t sum = 0;
      for (size_t i = 0; i < take; ++i) sum += sizes[i];
      sizes.erase(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(take));
      total_ += sum;
      if (!sizes.empty()) sizes.insert(std::upper_bound(sizes.begin(), sizes.end(), sum), sum);
    }
    step_ = std::clamp<int64_t>(total_ / 32, 8192, 65536);
    next_ = step_;
    Show(0);
  }

  void Count(int32_t bytes) {
    if (!show_) return;
    done_ += bytes;
    if (done_ >= next_) {
      Show(done_);
      next_ += step_;
    }
  }

  void End() {
    if (show_) work_.Progress(1, 1);
  }

 private:
  // The bar takes 32-bit figures; a merge beyond 2 GB is shown to scale.
  void Show(int64_t value) {
    int64_t total = total_;
    while (total > INT32_MAX) {
      total >>= 1;
      value >>= 1;
    }
    work_.Progress(static_cast<int32_t>(std::min(value, total)), static_cast<int32_t>(total));
  }

  const SortWork& work_;
  bool show_;
  int64_t total_ = 0;
  int64_t step_ = 0;
  int64_t next_ = 0;
  int64_t done_ = 0;
};

// The inputs of one pass. Slots are exchanged as runs run dry, so a slot
// remembers which run it reads.
struct PassInputs {
  explicit PassInputs(const SortWork& work) : Work(work) {}
  const SortWork& Work;
  std::array<BufferedFile, kMergeWays> Files;
  std::array<BufferedFile*, kMergeWays> Slot{};
  std::array<int, kMergeWays> RunOf{};
  int Open = 0;

  // Closes and deletes the run of slot i; the last occupied slot takes its place.
  void Retire(int i) {
    Slot[i]->Close(true);
    FileDelete(Work.RunFileName(RunOf[i]));
    --Open;
    std::swap(Slot[i], Slot[Open]);
    std::swap(RunOf[i], RunOf[Open]);
  }

  void CloseAll() {
    for (int i = 0; i < Open; ++i) Slot[i]->Close(true);
    Open = 0;
  }
};

bool Exhausted(const BufferedFile& file, int32_t size) { return file.AtEnd || file.Length < size; }

// The size of one input buffer for k inputs: a share of the free memory
// beyond the output buffer, at most 65,280 bytes, in whole records.
int64_t InputBufferSize(int k, int32_t size) {
  int64_t free = static_cast<int64_t>(std::min<uint64_t>(plat::FreeMemory(), INT64_MAX));
  int64_t share = std::max<int64_t>(free - kOutputReserve, 0) / k;
  share = std::min<int64_t>(share, kMergeBuffer);
  return share - share % size;
}

int64_t FreeForInputs() {
  return static_cast<int64_t>(std::min<uint64_t>(plat::FreeMemory(), INT64_MAX)) - kOpenReserve;
}

// Picks the slot with the smallest current record, of equal records the one
// in the lower slot: a tournament over the slots, so that taking a record
// costs one comparison per level instead of one per input.
// The first eight bytes of a record's key, in the order of the comparison,
// when the comparison has them: records whose prefixes differ are ordered
// by the prefixes alone.
template <class Compare>
struct KeyPrefix {
  static constexpr bool kHas = false;
  static uint64_t Of(const Compare&, const uint8_t*) { return 0; }
  static bool Decides(const Compare&) { return false; }
};
template <>
struct KeyPrefix<sort_detail::Key64Compare> {
  static constexpr bool kHas = true;
  static uint64_t Of(const sort_detail::Key64Compare& c, const uint8_t* r) {
    return sort_detail::LoadBigEndian64(r + c.Begin);
  }
  static bool Decides(const sort_detail::Key64Compare&) { return true; }
};
template <>
struct KeyPrefix<sort_detail::RangeCompare> {
  static constexpr bool kHas = true;
  static uint64_t Of(const sort_detail::RangeCompare& c, const uint8_t* r) {
    return sort_detail::LoadBigEndian64(r + c.Ranges[0].Begin);
  }
  // Only a first range of at least eight bytes makes the prefix its start.
  static bool Decides(const sort_detail::RangeCompare& c) {
    return c.Count > 0 && c.Ranges[0].End - c.Ranges[0].Begin >= 8;
  }
};

template <class Compare>
class Tournament {
 public:
  Tournament(PassInputs& in, const Compare& compare)
      : in_(in), compare_(compare), prefixed_(KeyPrefix<Compare>::kHas && KeyPrefix<Compare>::Decides(compare)) {
    while (leaves_ < in.Open) leaves_ *= 2;
    for (int i = 0; i < in.Open; ++i) TakePrefix(i);
    for (int i = 0; i < leaves_; ++i) node_[static_cast<size_t>(leaves_ + i)] = static_cast<int8_t>(i);
    for (int n = leaves_ - 1; n >= 1; --n) Decide(n);
  }

  int Winner() const { return node_[1]; }

  // The slot's record changed, or the slot was given another run or none.
  void Replay(int slot) {
    if (slot < in_.Open) TakePrefix(slot);
    for (int n = (leaves_ + slot) / 2; n >= 1; n /= 2) Decide(n);
  }

 private:
  void TakePrefix(int slot) {
    if (prefixed_) prefix_[static_cast<size_t>(slot)] = KeyPrefix<Compare>::Of(compare_, in_.Slot[static_cast<size_t>(slot)]->Data);
  }
  void Decide(int n) {
    const int a = node_[static_cast<size_t>(2 * n)], b = node_[static_cast<size_t>(2 * n + 1)];
    node_[static_cast<size_t>(n)] = static_cast<int8_t>(Better(a, b));
  }
  // Slots from Open on are empty.
  int Better(int a, int b) const {
    if (b >= in_.Open) return a;
    if (a >= in_.Open) return b;
    if (prefixed_) {
      const uint64_t x = prefix_[static_cast<size_t>(a)], y = prefix_[static_cast<size_t>(b)];
      if (x != y) return x < y ? a : b;
    }
    const int c = compare_(in_.Slot[static_cast<size_t>(a)]->Data, in_.Slot[static_cast<size_t>(b)]->Data);
    return c < 0 ? a : c > 0 ? b : std::min(a, b);
  }

  PassInputs& in_;
  const Compare& compare_;
  const bool prefixed_;
  int leaves_ = 2;
  std::array<int8_t, 4 * kMergeWays> node_{};
  std::array<uint64_t, kMergeWays> prefix_{};
};

// out.Write for a record that fits the output buffer, done here: the merges
// write millions of records. The output has no progress hook (the merge
// shows its own progress).
int AppendRecord(BufferedFile& out, const uint8_t* record, int32_t size) {
  if (out.Progress || out.Pending + size > out.BufferSize || (out.Options & kOptWriting) == 0 || !out.Buffer)
    return out.Write(record, size);
  out.RecordStart = out.Position;
  std::memcpy(out.Cursor, record, static_cast<size_t>(size));
  out.Cursor += size;
  out.Position = static_cast<int32_t>(static_cast<uint32_t>(out.Position) + static_cast<uint32_t>(size));
  out.Pending += size;
  return 0;
}

template <class Compare>
int MergeInputs(PassInputs& in, BufferedFile& out, const Compare& compare, const SortSpec& sortSpec,
                bool dropDuplicates, MergeProgress& progress, int32_t& written) {
  const int32_t size = sortSpec.RecordSize;
  // No record is written yet: a flag rather than a record of 0xFF bytes, which
  // a real record could equal.
  uint8_t* last = nullptr;
  Tournament<Compare> tournament(in, compare);
  while (in.Open > 0) {
    const int best = tournament.Winner();
    BufferedFile& source = *in.Slot[static_cast<size_t>(best)];
    const uint8_t* record = source.Data;
    if (dropDuplicates && last && compare(last, record) == 0) {
      if (sortSpec.Prefer && sortSpec.Prefer(record, last) < 0) std::memcpy(last, record, static_cast<size_t>(size));
    } else {
      int rc = AppendRecord(out, record, size);
      if (rc != 0) return rc;
      last = out.Cursor - size;
      ++written;
    }
    progress.Count(size);
    int rc = source.Read(size);
    if (rc != 0) return rc;
    if (Exhausted(source, size)) {
      in.Retire(best);
      tournament.Replay(in.Open);
    }
    tournament.Replay(best);
  }
  return 0;
}

// A run that this sort wrote must be there, whole: another program or a
// crash that removed or cut it would otherwise cost records without a word.
int CheckRunSize(const ExternalSort& sort, int run) {
  const int64_t expected = SortRunLog::Written(sort, run);
  if (expected < 0) return 0;
  const std::string name = sort.Work().RunFileName(run);
  int64_t size = 0;
  int rc = plat::GetFileSize(name, size);
  if (rc == 0 && size != expected) rc = plat::kErrRead;
  return rc == 0 ? 0 : GetFileErrorHandler()(rc, name);
}

}  // namespace

int ExternalSort::Merge(bool showProgress, bool dropDuplicates, int32_t& count, std::string_view outputName,
                        int runCount) const {
  count = 0;
  const SortSpec& sortSpec = spec_;
  const SortWork& work = *work_;
  const int32_t size = sortSpec.RecordSize;
  ScopedErrorHandler reporter(UnexpectedWithCauseReporter);
  MergeProgress progress(work, showProgress, runCount);

  // The merge's own record of an error: FirstErrorCode may hold one from
  // earlier in the run that has nothing to do with this sort.
  int error = 0;
  // Runs of records without a size cannot have come from a sort stream.
  if (runCount > 0 && size <= 0) error = GetFileErrorHandler()(kErrBufferTooSmall, work.RunFileName(0));
  int next = 0;
  while (error == 0 && next < runCount) {
    PassInputs in(work);
    const int first = next;
    int64_t passBytes = 0;
    const int64_t buffer = InputBufferSize(std::min(runCount - next, kMergeWays), size);
    while (in.Open < kMergeWays && next < runCount && buffer >= size && buffer <= FreeForInputs()) {
      BufferedFile& file = in.Files[static_cast<size_t>(in.Open)];
      const int run = next++;
      error = CheckRunSize(*this, run);
      if (error != 0) break;
      // A run smaller than the buffer needs no more than itself (small lists
      // make many small runs).
      const int64_t written = SortRunLog::Written(*this, run);
      const int64_t fits = written > 0 ? std::min(buffer, (written + size - 1) / size * size) : buffer;
      passBytes += written > 0 ? written : buffer;
      error = file.Open(work.RunFileName(run), kModeReadRecords, static_cast<int32_t>(fits));
      if (error == 0) error = file.Read(size);
      if (error != 0) {
        file.Close(true);
        break;
      }
      in.Slot[in.Open] = &file;
      in.RunOf[in.Open] = run;
      ++in.Open;
      if (Exhausted(file, size)) in.Retire(in.Open - 1);
    }
    const bool final = next == runCount;
    // A pass that cannot take two runs (or the last one) would only copy runs
    // around for ever.
    if (error == 0 && (next == first || (!final && next - first < 2)))
      error = GetFileErrorHandler()(plat::kErrNoMemory, work.RunFileName(next));
    if (error != 0) {
      in.CloseAll();
      break;
    }

    const std::string outName = final ? std::string(outputName) : work.RunFileName(runCount++);
    BufferedFile out;
    error = CreateWorkFile(out, outName,
                           static_cast<int32_t>(std::clamp<int64_t>((passBytes + size - 1) / size * size, size, kMergeBuffer)));
    int32_t written = 0;
    if (error == 0) {
      error = sort_detail::WithComparison(sortSpec, [&](auto compare) {
        return MergeInputs(in, out, compare, sortSpec, dropDuplicates, progress, written);
      });
    }
    in.CloseAll();
    int closed = out.Close(true);
    if (error == 0) error = closed;
    if (!final) SortRunLog::Note(*this, runCount - 1, static_cast<int64_t>(written) * size);
    if (final) count = written;
  }

  progress.End();
  return error;
}

}  // namespace tx
