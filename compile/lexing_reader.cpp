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
// and large enough that handing it over costs nothing worth counting: 256
// lines or 64 KB of text.
constexpr size_t kBatchBytesPerLine = 256;
// Batches in flight: enough to keep every worker busy while the caller
// resolves one.
constexpr size_t kBatchesPerWorker = 3;
constexpr int kMaxWorkers = 3;
// What resolving a lexed line reads first: its fields, its codes and the
// packed texts of a usual line.
constexpr size_t kPrefetchAhead = 3;
constexpr size_t kPrefetchBytes = offsetof(LexedLine, Texts) + offsetof(LexedTexts, Bytes) + 128;

// A read error met while reading ahead waits here until the lines before it
// are done; then it goes to the handler that was in force.
}  // namespace

struct LexingReader::DeferredError {
  int Code = 0;
  std::string Name;
};

namespace {
thread_local LexingReader::DeferredError* deferred = nullptr;

int DeferError(int code, std::string_view name) {
  if (deferred != nullptr && deferred->Code == 0) {
    deferred->Code = code;
    deferred->Name = name;
  }
  return code;
}

// While a list is read ahead on another thread: that thread's errors wait,
// everybody else's go where they went before.
std::atomic<ErrorReporter> forward_{nullptr};
int DeferOrForward(int code, std::string_view name) {
  if (deferred != nullptr) return DeferError(code, name);
  ErrorReporter to = forward_.load();
  return to != nullptr ? to(code, name) : code;
}

}  // namespace

struct LexingReader::Batch {
  std::vector<char> Text;  // the lines as read, each zero-terminated
  size_t Used = 0;
  std::vector<uint32_t> Offset;  // of the line in Text
  std::vector<int32_t> RecordStart;  // of the line in the file
  std::vector<int32_t> LineNumber;
  std::vector<uint8_t> Cut;
  std::vector<int32_t> Position;  // the file's Position after the line
  std::vector<LexedLine> Lexed;
  size_t Count = 0;
  std::atomic<bool> Done{false};  // set by whoever lexed the batch

  Batch(size_t lines, size_t bytes) : Lexed(lines) {
    Text.resize(2 * bytes);
    Offset.resize(lines);
    RecordStart.resize(lines);
    LineNumber.resize(lines);
    Cut.resize(lines);
    Position.resize(lines);
  }
};

int LexingReader::DefaultWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  if (cores <= 1) return 0;
  return std::min<int>(kMaxWorkers, static_cast<int>(cores) - 1);
}

LexingReader::LexingReader(const NodelistParser& parser, int workers, int32_t smallList, size_t batchLines)
    : parser_(parser),
      batchLines_(std::max<size_t>(batchLines, 1)),
      batchBytes_(batchLines_ * kBatchBytesPerLine),
      workspace_(std::make_unique<LexWorkspace>()),
      smallList_(smallList) {
  workers = std::clamp(workers, 0, kMaxWorkers);
  const size_t batches = workers == 0 ? 1 : kBatchesPerWorker * static_cast<size_t>(workers) + 1;
  for (size_t i = 0; i < batches; ++i) batches_.push_back(std::make_unique<Batch>(batchLines_, batchBytes_));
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
  while (batch.Count < batchLines_ && batch.Used < batchBytes_) {
    list.Read(0);
    if (list.AtEnd) {
      more = false;
      break;
    }
    const size_t at = batch.Used;
    const auto length = static_cast<size_t>(list.Length);
    // A line can be as long as the file's buffer.
    if (at + length + 1 > batch.Text.size()) batch.Text.resize(at + length + 1 + batchBytes_);
    std::memcpy(batch.Text.data() + at, list.Data, length);
    batch.Text[at + length] = 0;
    batch.Used = at + length + 1;
    batch.Offset[batch.Count] = static_cast<uint32_t>(at);
    batch.RecordStart[batch.Count] = list.RecordStart;
    batch.LineNumber[batch.Count] = list.LineCount;
    batch.Cut[batch.Count] = list.LineCut;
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

bool LexingReader::ReadList(BufferedFile& list, const LineHandler& onLine) {
  // The file's progress rule, kept here so that it runs as each line comes up.
  ProgressHook progress = std::move(list.Progress);
  list.Progress = nullptr;
  int32_t nextProgress = list.NextProgress;
  const int32_t fileSize = list.FileSize;
  const int32_t progressStep = list.ProgressStep;
  auto resolve = [&](Batch& batch) {
    for (size_t i = 0; i < batch.Count; ++i) {
      const size_t next = i + 1;
      const size_t length =
          (next < batch.Count ? batch.Offset[next] : batch.Used) - batch.Offset[i] - 1;
      // The lines were lexed on another core: their first bytes are fetched
      // a few lines ahead, so that resolving does not wait for each.
      if (i + kPrefetchAhead < batch.Count) {
        const auto* next = reinterpret_cast<const char*>(&batch.Lexed[i + kPrefetchAhead]);
        for (size_t at = 0; at < kPrefetchBytes; at += 64) __builtin_prefetch(next + at);
      }
      const int32_t position = batch.Position[i];
      if (progress && position > nextProgress) {
        progress(position, fileSize);
        Advance32(nextProgress, progressStep);
      }
      const ReadLine line{batch.Text.data() + batch.Offset[i], length, batch.RecordStart[i], batch.LineNumber[i],
                          batch.Cut[i] != 0};
      if (!onLine(batch.Lexed[i], line)) return false;
    }
    return true;
  };

  LexingReader::DeferredError error;
  // Handing a small list to the workers costs more than it saves.
  inline_ = workers_.empty() || fileSize < smallList_;
  bool whole = true;
  if (inline_) {
    Batch& batch = *batches_.front();
    for (bool more = true; more && whole;) {
      {
        LexingReader::DeferredError* outer = deferred;
        deferred = &error;
        ScopedErrorHandler defer(DeferError);
        more = Fill(list, batch) && error.Code == 0;
        deferred = outer;
      }
      Submit(batch);
      whole = resolve(batch);
    }
  } else {
    whole = ReadAhead(list, error, resolve);
  }
  list.NextProgress = nextProgress;
  list.Progress = std::move(progress);
  // A read error after the line that stopped the reading was never met.
  if (whole && error.Code != 0) GetFileErrorHandler()(error.Code, error.Name);
  return whole;
}

bool LexingReader::ReadAhead(BufferedFile& list, DeferredError& error, const std::function<bool(Batch&)>& resolve) {
  // The file is read on a thread of its own while this one resolves. Its
  // errors wait in `error`; errors of this thread go to the handler in force
  // as before.
  forward_ = GetFileErrorHandler();
  ScopedErrorHandler defer(DeferOrForward);
  std::deque<Batch*> inFlight;  // in list order
  std::vector<Batch*> spare;
  for (auto& b : batches_) spare.push_back(b.get());
  bool readingDone = false;
  bool abandon = false;

  std::thread reader([&] {
    deferred = &error;
    for (bool more = true; more;) {
      Batch* batch = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        spare_.wait(lock, [&] { return abandon || !spare.empty(); });
        if (abandon) break;
        batch = spare.back();
        spare.pop_back();
      }
      more = Fill(list, *batch) && error.Code == 0;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        inFlight.push_back(batch);
        queue_.push_back(batch);
      }
      work_.notify_one();
    }
    deferred = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      readingDone = true;
    }
    done_.notify_all();
  });
  // Whatever way this is left, the reader is stopped and no worker still
  // holds a batch.
  struct Stop {
    LexingReader& self;
    std::thread& reader;
    bool& abandon;
    std::deque<Batch*>& inFlight;
    ~Stop() {
      {
        std::lock_guard<std::mutex> lock(self.mutex_);
        abandon = true;
      }
      self.spare_.notify_all();
      reader.join();
      for (Batch* b : inFlight) self.WaitLexed(*b);
    }
  } stop{*this, reader, abandon, inFlight};

  for (;;) {
    Batch* batch = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      bool steal = false;
      done_.wait(lock, [&] {
        if (!inFlight.empty() && inFlight.front()->Done.load(std::memory_order_acquire)) return true;
        if (readingDone && inFlight.empty()) return true;
        // The next batch is not taken yet (on a busy machine the workers
        // may not be running): it is lexed here rather than waited for.
        if (!inFlight.empty()) {
          auto waiting = std::find(queue_.begin(), queue_.end(), inFlight.front());
          if (waiting != queue_.end()) {
            queue_.erase(waiting);
            steal = true;
            return true;
          }
        }
        return false;
      });
      if (inFlight.empty()) break;
      batch = inFlight.front();
      inFlight.pop_front();
      if (steal) {
        lock.unlock();
        for (size_t i = 0; i < batch->Count; ++i)
          parser_.LexLine(batch->Text.data() + batch->Offset[i], batch->Lexed[i], *workspace_);
        batch->Done.store(true, std::memory_order_release);
      }
    }
    if (!resolve(*batch)) return false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      spare.push_back(batch);
    }
    spare_.notify_one();
  }
  return true;
}

}  // namespace tx
