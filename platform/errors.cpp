#include "platform/errors.h"

#include <cerrno>

namespace plat {

namespace {

struct ErrnoMapping {
  int err;
  int number;
};

// Disk full is a failed write whatever call met it; a lock conflict is the
// sharing violation the callers wait on.
constexpr ErrnoMapping kErrnoTable[] = {
    {ENOENT, kErrFileNotFound},   {ENOTDIR, kErrPathNotFound},  {ENAMETOOLONG, kErrPathNotFound},
    {ELOOP, kErrAccessDenied},    {EMFILE, kErrTooManyOpen},    {ENFILE, kErrTooManyOpen},
    {EACCES, kErrAccessDenied},   {EPERM, kErrAccessDenied},    {EISDIR, kErrAccessDenied},
    {ENOTEMPTY, kErrAccessDenied}, {EBUSY, kErrAccessDenied},   {ETXTBSY, kErrAccessDenied},
    {EBADF, kErrBadHandle},       {ENOMEM, kErrNoMemory},       {EXDEV, kErrNotSameDevice},
    {EROFS, kErrWriteProtected},  {EWOULDBLOCK, kErrSharing},   {EEXIST, kErrFileExists},
    {ENOSPC, kErrWrite},          {EDQUOT, kErrWrite},          {EFBIG, kErrWrite},
};

}  // namespace

int FromErrno(int err, int fallback) {
  if (err == 0) return fallback;
  for (const ErrnoMapping& m : kErrnoTable)
    if (m.err == err) return m.number;
  return fallback;
}

}  // namespace plat
