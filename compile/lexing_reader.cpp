#include "compile/lexing_reader.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <string>

#include "common/errors.h"
#include "common/wrap32.h"

namespace tx {
namespace {

// A batch is small enough to stay in the cache of the thread that lexes it
// and large enough that handing it over costs nothing worth counting.
constexpr size_t kBatchLines = 256;
constexpr size_t kBatchBytes = 64 * 1024;
// Batches in flight: enough to keep every worker busy while the caller
// resolves one.
constexpr size_t kBatchesPerWorker = 3;
constexpr int kMaxWorkers = 3;
constexpr int32_t kSmallList = 2 * 1024 * 1024;
// What resolving a lexed line reads first: its fields, its codes and the
// packed texts of a usual line.
constexpr size_t kPrefetchAhead = 3;
constexpr size_t kPrefetchBytes = offsetof(LexedLine, Texts) + offsetof(LexedTexts, Bytes) + 128;

// A read error met while reading ahead waits here until the lines before it
// are done; then it goes to the handler that was in force.
struct DeferredError {
  int Code = 0;
  std::string Name;
};
thread_local DeferredError* deferred = nullptr;

int DeferError(int code, std::string_view name) {
  if (deferred != nullptr && deferred->Code == 0) {
    deferred->Code = code;
    deferred->Name = name;
  }
  return code;
}

}  // namespace

struct LexingReader::Batch {
  std::vector<char> Text;  // the lines as read, each zero-terminated
  size_t Used = 0;
  std::vector<uint32_t> Offset;
  std::vector<int32_t> LineNumber;
  std::vector<int32_t> Position;  // the file's Position after the line
  std::vector<LexedLine> Lexed;
  size_t Count = 0;
  std::atomic<bool> Done{false};  // set by whoever lexed the batch

  Batch() : Lexed(kBatchLines) {
    Text.resize(2 * kBatchBytes);
    Offset.resize(kBatchLines);
    LineNumber.resize(kBatchLines);
    Position.resize(kBatchLines);
  }
};

int LexingReader::DefaultWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  if (cores <= 1) return 0;
  return std::min<int>(kMaxWorkers, static_cast<int>(cores) - 1);
}

LexingReader::LexingReader(const NodelistParser& parser, int workers)
    : parser_(parser), workspace_(std::make_unique<LexWorkspace>()) {
  workers = std::clamp(workers, 0, kMaxWorkers);
  const size_t batches = workers == 0 ? 1 : kBatchesPerWorker * static_cast<size_t>(workers) + 1;
  for (size_t i = 0; i < batches; ++i) batches_.push_back(std::make_unique<Batch>());
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

LexingReader::~LexingReader() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void LexingReader::Work() {
  auto workspace = std::make_unique<LexWorkspace>();
  for (;;) {
    Batch* batch = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      batch = queue_.front();
      queue_.pop_front();
    }
    for (size_t i = 0; i < batch->Count; ++i)
      parser_.LexLine(batch->Text.data() + batch->Offset[i], batch->Lexed[i], *workspace);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      batch->Done.store(true, std::memory_order_release);
    }
    done_.notify_all();
  }
}

bool LexingReader::Fill(BufferedFile& list, Batch& batch) {
  batch.Count = 0;
  batch.Done = false;
  batch.Used = 0;
  bool more = true;
  while (batch.Count < kBatchLines && batch.Used < kBatchBytes) {
    list.Read(0);
    if (list.AtEnd) {
      more = false;
      break;
    }
    const size_t at = batch.Used;
    const auto length = static_cast<size_t>(list.Length);
    // A line can be as long as the file's buffer.
    if (at + length + 1 > batch.Text.size()) batch.Text.resize(at + length + 1 + kBatchBytes);
    std::memcpy(batch.Text.data() + at, list.Data, length);
    batch.Text[at + length] = 0;
    batch.Used = at + length + 1;
    batch.Offset[batch.Count] = static_cast<uint32_t>(at);
    batch.LineNumber[batch.Count] = list.LineCount;
    batch.Position[batch.Count] = list.Position;
    ++batch.Count;
  }
  return more;
}

void LexingReader::Submit(Batch& batch) {
  if (workers_.empty() || inline_) {
    for (size_t i = 0; i < batch.Count; ++i) parser_.LexLine(batch.Text.data() + batch.Offset[i], batch.Lexed[i], *workspace_);
    batch.Done = true;
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(&batch);
  }
  work_.notify_one();
}

void LexingReader::WaitLexed(Batch& batch) {
  if (batch.Done.load(std::memory_order_acquire)) return;
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&batch] { return batch.Done.load(std::memory_order_acquire); });
}

void LexingReader::ReadList(BufferedFile& list, const LineHandler& onLine) {
  // The file's progress rule, kept here so that it runs as each line comes up.
  ProgressHook progress = std::move(list.Progress);
  list.Progress = nullptr;
  int32_t nextProgress = list.NextProgress;

  // Handing a small list to the workers costs more than it saves.
  inline_ = list.FileSize < kSmallList;
  DeferredError error;
  std::deque<Batch*> inFlight;
  std::vector<Batch*> spare;
  for (auto& b : batches_) spare.push_back(b.get());
  bool more = true;
  // Whatever way this is left, no worker still reads a batch.
  struct Drain {
    LexingReader& self;
    std::deque<Batch*>& inFlight;
    ~Drain() {
      for (Batch* b : inFlight) self.WaitLexed(*b);
    }
  } drain{*this, inFlight};

  for (;;) {
    while (more && !spare.empty()) {
      Batch* batch = spare.back();
      spare.pop_back();
      {
        DeferredError* outer = deferred;
        deferred = &error;
        ScopedErrorHandler defer(DeferError);
        more = Fill(list, *batch);
        deferred = outer;
      }
      if (error.Code != 0) more = false;
      inFlight.push_back(batch);
      Submit(*batch);
    }
    if (inFlight.empty()) break;
    Batch* batch = inFlight.front();
    WaitLexed(*batch);
    inFlight.pop_front();
    spare.push_back(batch);
    for (size_t i = 0; i < batch->Count; ++i) {
      // The lines were lexed on another core: their first bytes are fetched
      // a few lines ahead, so that resolving does not wait for each.
      if (i + kPrefetchAhead < batch->Count) {
        const auto* next = reinterpret_cast<const char*>(&batch->Lexed[i + kPrefetchAhead]);
        for (size_t at = 0; at < kPrefetchBytes; at += 64) __builtin_prefetch(next + at);
      }
      const int32_t position = batch->Position[i];
      if (progress && position > nextProgress) {
        progress(position, list.FileSize);
        Advance32(nextProgress, list.ProgressStep);
      }
      onLine(batch->Lexed[i], batch->Text.data() + batch->Offset[i], batch->LineNumber[i]);
    }
  }
  list.NextProgress = nextProgress;
  list.Progress = std::move(progress);
  if (error.Code != 0) GetFileErrorHandler()(error.Code, error.Name);
}

}  // namespace tx
