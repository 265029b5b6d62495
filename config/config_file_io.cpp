/*
 * Reads a file into memory in chunks up to a size limit, and supplies the replaceable pause and
 * the error test for retrying a locked file.
 */
#include "config/config_file_io.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/system.h"

namespace tx {
namespace {

constexpr int kErrGeneralFailure = 31;

void SleepPause(unsigned milliseconds) { plat::SleepMs(milliseconds); }

// Never null: SetRetryPause puts SleepPause in place of a null pointer, so PauseBeforeRetry can
// call it unchecked.
RetryPause currentPause = SleepPause;

}  // namespace

RetryPause SetRetryPause(RetryPause pause) {
  RetryPause old = currentPause;
  currentPause = pause ? pause : SleepPause;
  return old;
}

void PauseBeforeRetry(unsigned milliseconds) { currentPause(milliseconds); }

bool IsLockedError(int code) {
  return code == plat::kErrAccessDenied || code == kErrGeneralFailure || code == plat::kErrSharing;
}

int ReadFileImage(plat::File& file, size_t limit, std::vector<uint8_t>& image, bool& cut) {
  image.clear();
  cut = false;
  int rc = plat::Seek(file, 0);
  if (rc != plat::kOk) return rc;
  constexpr size_t kChunk = 64 * 1024;
  for (;;) {
    // The extra byte reveals a longer file. With a limit of 100000 the requests are 65536 and
    // 34465; getting all 100001 bytes sets cut.
    const size_t want = std::min(kChunk, limit + 1 - image.size());
    const size_t before = image.size();
    image.resize(before + want);
    size_t got = 0;
    rc = plat::Read(file, image.data() + before, want, got);
    image.resize(before + got);
    if (rc != plat::kOk) return rc;
    if (image.size() > limit) {
      image.resize(limit);
      cut = true;
      return plat::kOk;
    }
    // A short read is taken as the end of the file.
    if (got < want) return plat::kOk;
  }
}

}  // namespace tx
