// The sort stream: a buffer without a file whose block hook turns every full
// buffer into one sorted run file.
//
// Sorting a run and writing it take as long as filling a good part of the
// next one, so a full buffer is copied aside and sorted and written on the
// stream's writer thread while the compiler goes on writing records. The
// run's file is created before the copy is handed over, in the order and
// under the name the stream has without the thread.
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "common/errors.h"
#include "compile/sort.h"
#include "compile/sort_run_log.h"
#include "platform/files.h"

namespace tx {

struct ExternalSort::RunJob {
  explicit RunJob(const ExternalSort& sort) : Sort(sort) {}
  ~RunJob() {
    Finish();
    if (!Thread.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(Mutex);
      Stopping = true;
    }
    Wake.notify_one();
    Thread.join();
  }

  // Sorts `block` into the copy and writes it to `file` on the stream's
  // writer thread, which is started with the first run and serves every run
  // of the stream: a list of many runs starts one thread, not one a run.
  void Start(const uint8_t* block, int32_t length, plat::File&& file) {
    Block.assign(block, block + length);
    File = std::move(file);
    if (!Thread.joinable()) Thread = std::thread([this] { Serve(); });
    {
      std::lock_guard<std::mutex> lock(Mutex);
      Pending = true;
    }
    Wake.notify_one();
  }
  // Waits for the run in hand, if any; its error or 0.
  int Finish() {
    std::unique_lock<std::mutex> lock(Mutex);
    Idle.wait(lock, [this] { return !Pending; });
    const int error = Error;
    Error = 0;
    return error;
  }

  void Serve() {
    std::unique_lock<std::mutex> lock(Mutex);
    for (;;) {
      Wake.wait(lock, [this] { return Pending || Stopping; });
      if (!Pending) return;
      lock.unlock();
      const int error = SortAndWrite();
      lock.lock();
      Error = error;
      Pending = false;
      Idle.notify_all();
    }
  }

  int SortAndWrite() {
    const SortSpec& order = Sort.spec_;
    const auto length = static_cast<int32_t>(Block.size());
    if (order.RecordSize > 0) RunSort(Block.data(), length / order.RecordSize, order);
    const int written = plat::Write(File, Block.data(), Block.size());
    const int closed = plat::Close(File);
    return written != 0 ? written : closed;
  }

  const ExternalSort& Sort;
  std::vector<uint8_t> Block;
  plat::File File;
  std::thread Thread;
  std::mutex Mutex;
  std::condition_variable Wake;  // a run to do, or the end
  std::condition_variable Idle;  // the run is done
  bool Pending = false;
  bool Stopping = false;
  int Error = 0;
};

namespace {

// The stream's HookState.
struct RunState {
  int32_t Runs;  // runs written so far
  int32_t Reserved;
  ExternalSort::RunJob* Job;
};
static_assert(sizeof(RunState) <= 16);

// Binds `file` to `path` without opening anything, then creates the file as a
// work file straight into the object's own handle. Reopen with a mode that
// neither reads nor writes only sets the name (used in messages); creating
// through BufferedFile itself would follow a link planted under that name.
int BindWorkFile(BufferedFile& file, std::string_view path) {
  const uint32_t mode = file.Mode;
  file.Mode = mode & kModeShareMask;
  file.Reopen(path);
  file.Mode = mode;
  file.Options |= kOptWriting;
  file.Hook = BufferedFile::PlainBlockWrite;
  return plat::Create(file.PlatformFile(), path, plat::Share::DenyNone, true);
}

int WriteRun(BufferedFile& stream) {
  const int32_t length = stream.Length;
  uint8_t* const block = stream.Data;
  RunState& state = stream.State<RunState>();
  ExternalSort::RunJob& job = *state.Job;

  // The run before this one must be on disk first; its error is reported
  // while the stream still bears its name.
  int rc = job.Finish();
  if (rc != 0) {
    --state.Runs;
    return rc;
  }
  if (length <= 0) return 0;

  if (stream.IsOpen()) {
    rc = plat::Close(stream.PlatformFile());
    if (rc != 0) return rc;
  }
  const ExternalSort& sort = job.Sort;
  rc = BindWorkFile(stream, sort.Work().RunFileName(state.Runs));
  stream.Hook = WriteRun;
  // Reopen starts the object afresh; the block being moved is still the
  // buffer's content.
  stream.Data = block;
  stream.Length = length;
  if (rc != 0) return rc;

  SortRunLog::Note(sort, state.Runs, length);
  job.Start(block, length, std::move(stream.PlatformFile()));
  ++state.Runs;
  // A flush ends with everything on disk: the last run is waited for.
  if ((stream.Options & kOptFlushing) != 0) {
    rc = job.Finish();
    if (rc != 0) {
      --state.Runs;
      return rc;
    }
  }
  return 0;
}

}  // namespace

ExternalSort::ExternalSort(const SortSpec& sortSpec, const SortWork& work) : spec_(sortSpec), work_(&work) {}

ExternalSort::~ExternalSort() = default;

int ExternalSort::OpenStream(BufferedFile& stream, int32_t bufferSize) const {
  const SortSpec& sortSpec = spec_;
  // A record the buffer cannot hold could never form a run.
  if (sortSpec.RecordSize <= 0 || sortSpec.RecordSize > bufferSize) return GetFileErrorHandler()(kErrBufferTooSmall, "");
  int rc = stream.Open("", kModeWrite | kModeDenyNone, bufferSize);
  if (rc != 0) return rc;
  jobs_.push_back(std::make_unique<RunJob>(*this));
  stream.Hook = WriteRun;
  stream.State<RunState>() = RunState{0, 0, jobs_.back().get()};
  runBytes_.clear();
  return 0;
}

int ExternalSort::RunCount(BufferedFile& stream) { return stream.State<RunState>().Runs; }

int CreateWorkFile(BufferedFile& file, std::string_view path, int32_t bufferSize) {
  int rc = file.Open("", kModeWrite | kModeDenyNone, bufferSize);
  if (rc != 0) return rc;
  rc = BindWorkFile(file, path);
  if (rc != 0) return GetFileErrorHandler()(rc, path);
  return 0;
}

}  // namespace tx
