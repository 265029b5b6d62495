#include "platform/writeback.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/errors.h"

namespace plat {

int StartWriteback(File& file, int64_t offset, int64_t length) {
  if (!file.IsOpen()) return kErrBadHandle;
  if (sync_file_range(file.Descriptor(), offset, length, SYNC_FILE_RANGE_WRITE) == 0) return kOk;
  // A file system or a descriptor that does not take it writes at Sync.
  return errno == ESPIPE || errno == EINVAL || errno == ENOSYS ? kOk : FromErrno(errno, kErrWrite);
}

}  // namespace plat
