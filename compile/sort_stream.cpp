// The sort stream: a buffer without a file whose block hook turns every full
// buffer into one sorted run file.
#include "common/errors.h"
#include "compile/sort.h"
#include "compile/sort_run_log.h"
#include "platform/files.h"

namespace tx {
namespace {

// The stream's HookState.
struct RunState {
  int32_t Runs;  // runs written so far
  int32_t Reserved;
  const ExternalSort* Sort;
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
  if (length <= 0) return 0;
  uint8_t* const block = stream.Data;
  RunState& state = stream.State<RunState>();

  if (stream.IsOpen()) {
    int rc = plat::Close(stream.PlatformFile());
    if (rc != 0) return rc;
  }
  const ExternalSort& sort = *state.Sort;
  int rc = BindWorkFile(stream, sort.Work().RunFileName(state.Runs));
  stream.Hook = WriteRun;
  // Reopen starts the object afresh; the block being moved is still the
  // buffer's content.
  stream.Data = block;
  stream.Length = length;
  if (rc != 0) return rc;

  const SortSpec& sortSpec = sort.Spec();
  if (sortSpec.RecordSize > 0) RunSort(block, length / sortSpec.RecordSize, sortSpec);
  rc = stream.WriteDirect(block, length);
  if (rc != 0) return rc;
  SortRunLog::Note(sort, state.Runs, length);
  ++state.Runs;
  return 0;
}

}  // namespace

int ExternalSort::OpenStream(BufferedFile& stream, int32_t bufferSize) const {
  const SortSpec& sortSpec = spec_;
  // A record the buffer cannot hold could never form a run.
  if (sortSpec.RecordSize <= 0 || sortSpec.RecordSize > bufferSize) return GetFileErrorHandler()(kErrBufferTooSmall, "");
  int rc = stream.Open("", kModeWrite | kModeDenyNone, bufferSize);
  if (rc != 0) return rc;
  stream.Hook = WriteRun;
  stream.State<RunState>() = RunState{0, 0, this};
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
