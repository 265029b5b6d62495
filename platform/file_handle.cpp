// Open files and their sharing locks.
//
// A sharing mode is an flock(2) lock on the open file: deny-read-and-write
// exclusive, deny-write shared, deny-none no lock at all, but a shared probe at
// open so that a file someone holds exclusively cannot be opened, as under
// DOS. A lock conflict is error 32 at once; the callers do their own waiting.
//
// Read-only is the owner's write permission, and it is enforced here too, so
// that a process that the host would let write anyway (root) still sees the
// file as DOS shows it. Only regular files and character devices (a log sent
// to /dev/null) can be opened: a directory is "access denied", and a FIFO or
// socket could hang the reader.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "platform/files.h"
#include "platform/host_util.h"
#include "platform/system.h"

namespace plat {

namespace {

int TakeLock(int fd, Share share) {
  int op = share == Share::DenyReadWrite ? LOCK_EX : LOCK_SH;
  while (flock(fd, op | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? kErrSharing : FromErrno(errno, kErrAccessDenied);
  }
  if (share == Share::DenyNone) flock(fd, LOCK_UN);
  return kOk;
}

// Checks what was opened, takes its lock and makes the descriptor blocking
// again (it was opened without blocking so that a FIFO cannot stall the open
// itself). Devices are shared like DOS's NUL and take no lock.
int PrepareOpened(int fd, bool checkReadOnly, Share share) {
  struct stat st;
  if (fstat(fd, &st) != 0) return FromErrno(errno, kErrAccessDenied);
  if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) return kErrAccessDenied;
  if (checkReadOnly && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) return kErrAccessDenied;
  if (S_ISREG(st.st_mode)) {
    int rc = TakeLock(fd, share);
    if (rc != kOk) return rc;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return FromErrno(errno, kErrAccessDenied);
  return kOk;
}

int OpenDescriptor(const std::string& host, int flags) {
  int fd;
  do fd = open(host.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
}

int OpenHost(const std::string& host, int flags, bool writing, Share share, int& fd) {
  fd = OpenDescriptor(host, flags);
  if (fd < 0) return detail::PathError(errno, host, kErrAccessDenied);
  int rc = PrepareOpened(fd, writing, share);
  if (rc != kOk) {
    close(fd);
    fd = -1;
  }
  return rc;
}

// Opens an existing file for a create, or makes a new one: only an existing
// file can be read-only (a new one is not, whatever the umask says). A work
// file is made only where no link stands; an ordinary one may be created
// through a link the sysop set up.
int CreateHost(const std::string& host, bool workFile, Share share, int& fd) {
  int newFlags = O_RDWR | O_CREAT | (workFile ? O_EXCL | O_NOFOLLOW : 0);
  for (int attempt = 0; attempt < 3; ++attempt) {
    fd = OpenDescriptor(host, O_RDWR | (workFile ? O_NOFOLLOW : 0));
    bool existed = fd >= 0;
    if (fd < 0 && errno == ENOENT) fd = OpenDescriptor(host, newFlags);
    if (fd < 0 && errno == EEXIST) continue;  // made by someone else meanwhile
    if (fd < 0) return detail::PathError(errno, host, kErrAccessDenied);
    int rc = PrepareOpened(fd, existed, share);
    if (rc != kOk) {
      close(fd);
      fd = -1;
    }
    return rc;
  }
  return kErrAccessDenied;
}

int WrongAccess(int err, int fallback) { return err == EBADF || err == EINVAL ? kErrAccessDenied : FromErrno(err, fallback); }

}  // namespace

File::~File() { Close(*this); }

File::File(File&& other) noexcept : fd_(other.fd_), name_(std::move(other.name_)) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close(*this);
    fd_ = other.fd_;
    name_ = std::move(other.name_);
    other.fd_ = -1;
  }
  return *this;
}

int Open(File& f, std::string_view path, Access access, Share share) {
  Close(f);
  std::string host;
  int rc = detail::HostPathOf(path, host);
  if (rc != kOk) return rc;
  int flags = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
  int fd = -1;
  rc = OpenHost(host, flags, access != Access::Read, share, fd);
  if (rc != kOk) return rc;
  f.fd_ = fd;
  f.name_ = std::string(path);
  return kOk;
}

int Create(File& f, std::string_view path, Share share, bool workFile) {
  Close(f);
  std::string host;
  int rc = detail::HostPathOf(path, host);
  if (rc != kOk) return rc;
  // Truncated only once the lock is held: a file that another open holds
  // exclusively must not lose its contents to a failed create.
  int fd = -1;
  rc = CreateHost(host, workFile, share, fd);
  if (rc != kOk) return rc;
  if (ftruncate(fd, 0) != 0) {
    rc = FromErrno(errno, kErrAccessDenied);
    close(fd);
    return rc;
  }
  f.fd_ = fd;
  f.name_ = std::string(path);
  return kOk;
}

int CreateNew(File& f, std::string_view path, Share share) {
  Close(f);
  std::string host;
  int rc = detail::HostPathOf(path, host);
  if (rc != kOk) return rc;
  int fd = OpenDescriptor(host, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW);
  if (fd < 0) return errno == EEXIST ? kErrFileExists : detail::PathError(errno, host, kErrAccessDenied);
  rc = PrepareOpened(fd, false, share);
  if (rc != kOk) {
    close(fd);
    unlink(host.c_str());
    return rc;
  }
  f.fd_ = fd;
  f.name_ = std::string(path);
  return kOk;
}

int Close(File& f) {
  if (f.fd_ < 0) return kErrBadHandle;
  int rc = close(f.fd_) == 0 || errno == EINTR ? kOk : FromErrno(errno, kErrWrite);
  f.fd_ = -1;
  return rc;
}

int Read(File& f, void* buffer, size_t n, size_t& got) {
  got = 0;
  if (!f.IsOpen()) return kErrBadHandle;
  auto* bytes = static_cast<char*>(buffer);
  while (got < n) {
    ssize_t r = read(f.Descriptor(), bytes + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return WrongAccess(errno, kErrRead);
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return kOk;
}

int Write(File& f, const void* buffer, size_t n) {
  if (!f.IsOpen()) return kErrBadHandle;
  if (int injected = faults::Take(faults::Operation::Write)) return injected;
  const auto* bytes = static_cast<const char*>(buffer);
  size_t done = 0;
  while (done < n) {
    ssize_t w = write(f.Descriptor(), bytes + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return WrongAccess(errno, kErrWrite);
    if (w == 0) return kErrWrite;
    done += static_cast<size_t>(w);
  }
  return kOk;
}

int Sync(File& f) {
  if (!f.IsOpen()) return kErrBadHandle;
  if (int injected = faults::Take(faults::Operation::Sync)) return injected;
  return fsync(f.Descriptor()) == 0 ? kOk : FromErrno(errno, kErrWrite);
}

bool SameFile(File& f, std::string_view path) {
  if (!f.IsOpen()) return false;
  std::string host;
  if (detail::HostPathOf(path, host) != kOk) return false;
  struct stat open, named;
  if (fstat(f.Descriptor(), &open) != 0 || stat(host.c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

int Seek(File& f, int64_t offset) {
  if (!f.IsOpen()) return kErrBadHandle;
  if (offset < 0) return kErrAccessDenied;
  if (lseek(f.Descriptor(), static_cast<off_t>(offset), SEEK_SET) < 0) return FromErrno(errno, kErrAccessDenied);
  return kOk;
}

int Tell(File& f, int64_t& offset) {
  if (!f.IsOpen()) return kErrBadHandle;
  off_t at = lseek(f.Descriptor(), 0, SEEK_CUR);
  if (at < 0) return FromErrno(errno, kErrAccessDenied);
  offset = at;
  return kOk;
}

int Size(File& f, int64_t& size) {
  if (!f.IsOpen()) return kErrBadHandle;
  struct stat st;
  if (fstat(f.Descriptor(), &st) != 0) return FromErrno(errno, kErrAccessDenied);
  size = st.st_size;
  return kOk;
}

int Truncate(File& f) {
  int64_t at = 0;
  int rc = Tell(f, at);
  if (rc != kOk) return rc;
  if (ftruncate(f.Descriptor(), static_cast<off_t>(at)) != 0) return WrongAccess(errno, kErrWrite);
  return kOk;
}

int GetTime(File& f, uint32_t& packed) {
  if (!f.IsOpen()) return kErrBadHandle;
  struct stat st;
  if (fstat(f.Descriptor(), &st) != 0) return FromErrno(errno, kErrAccessDenied);
  packed = PackTimeT(st.st_mtime);
  return kOk;
}

int SetTime(File& f, uint32_t packed) {
  if (!f.IsOpen()) return kErrBadHandle;
  timespec times[2];
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(UnpackToTimeT(packed));
  times[0].tv_nsec = times[1].tv_nsec = 0;
  if (futimens(f.Descriptor(), times) != 0) return FromErrno(errno, kErrAccessDenied);
  return kOk;
}

}  // namespace plat
