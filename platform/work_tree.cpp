/*
 * Cleans out and measures directory trees through open directory descriptors instead of path
 * strings. A public function turns the DOS path into a host path, opens the directory without
 * following a link in its last component, and works on entries by name relative to that
 * descriptor. The recursive helpers open each subdirectory the same way, so a symbolic link is
 * removed or skipped as an entry and not entered. Deletion carries on after a failure and reports
 * the first error.
 */
#include "platform/work_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace plat {
namespace {

// A trailing slash would make lstat and open follow a link despite O_NOFOLLOW. The root "/" keeps
// its slash.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

int OpenDirectoryNoFollow(int parent, const char* name) {
  return openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The names are collected before the caller deletes anything, so removals cannot disturb the
// listing. A directory that cannot be listed looks empty.
std::vector<std::string> EntryNames(int dirFd) {
  std::vector<std::string> names;
  // closedir also closes the descriptor it was given, so it gets a duplicate and dirFd stays open
  // for the caller's *at calls.
  int copy = dup(dirFd);
  if (copy < 0) return names;
  DIR* dir = fdopendir(copy);
  if (dir == nullptr) {
    close(copy);
    return names;
  }
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

// Empties the directory open as dirFd, depth first.
int EmptyDirectory(int dirFd, int depth) {
  // Each level holds a descriptor open, so the depth is bounded; the directory at depth 65 is
  // refused.
  if (depth > 64) return kErrAccessDenied;
  int first = kOk;
  for (const std::string& name : EntryNames(dirFd)) {
    struct stat st;
    if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      int sub = OpenDirectoryNoFollow(dirFd, name.c_str());
      if (sub >= 0) {
        fchmod(sub, 0700);  // an archive may have made it unwritable
        int rc = EmptyDirectory(sub, depth + 1);
        close(sub);
        if (rc != kOk && first == kOk) first = rc;
      }
      // Tried even if the subdirectory could not be opened or emptied: an empty one can still go,
      // and an earlier error stays in first.
      if (unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0 && first == kOk) first = FromErrno(errno, kErrAccessDenied);
    } else if (unlinkat(dirFd, name.c_str(), 0) != 0 && first == kOk) {
      first = FromErrno(errno, kErrAccessDenied);
    }
  }
  return first;
}

uint64_t BytesBelow(int dirFd, int depth) {
  if (depth > 64) return 0;
  uint64_t total = 0;
  for (const std::string& name : EntryNames(dirFd)) {
    struct stat st;
    if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode)) {
      // Counts the larger of allocated space and length: 1 byte in 8 blocks counts 4096, while a
      // sparse file counts its full length.
      total += static_cast<uint64_t>(st.st_blocks) * 512 > static_cast<uint64_t>(st.st_size)
                   ? static_cast<uint64_t>(st.st_blocks) * 512
                   : static_cast<uint64_t>(st.st_size);
    } else if (S_ISDIR(st.st_mode)) {
      int sub = OpenDirectoryNoFollow(dirFd, name.c_str());
      if (sub >= 0) {
        total += BytesBelow(sub, depth + 1);
        close(sub);
      }
    }
  }
  return total;
}

int OpenHostDirectory(std::string_view directory, std::string& host, int& fd) {
  int rc = detail::HostPathOf(directory, host);
  if (rc != kOk) return rc;
  host = WithoutTrailingSlash(host);
  fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? kErrPathNotFound : FromErrno(errno, kErrAccessDenied);
  return kOk;
}

}  // namespace

int KeepOnlyPlainFiles(std::string_view directory, std::vector<std::string>& removed) {
  std::string host;
  int fd = -1;
  int rc = OpenHostDirectory(directory, host, fd);
  if (rc != kOk) return rc;
  for (const std::string& name : EntryNames(fd)) {
    struct stat st;
    if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // A link count above 1 means the same data has another name, possibly outside this directory.
    if (S_ISREG(st.st_mode) && st.st_nlink == 1 && IsShortName(name)) continue;
    if (S_ISDIR(st.st_mode)) {
      int sub = OpenDirectoryNoFollow(fd, name.c_str());
      if (sub >= 0) {
        fchmod(sub, 0700);
        // The result can be dropped: whatever is left inside makes the removal below fail, and
        // that error is returned.
        EmptyDirectory(sub, 1);
        close(sub);
      }
      if (unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0 && rc == kOk) rc = FromErrno(errno, kErrAccessDenied);
    } else if (unlinkat(fd, name.c_str(), 0) != 0 && rc == kOk) {
      rc = FromErrno(errno, kErrAccessDenied);
    }
    removed.push_back(name);
  }
  close(fd);
  return rc;
}

int RemoveTreeContents(std::string_view directory, bool self) {
  std::string host;
  int rc = detail::HostPathOf(directory, host);
  if (rc != kOk) return rc;
  host = WithoutTrailingSlash(host);
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return errno == ENOENT ? kErrPathNotFound : FromErrno(errno, kErrAccessDenied);
  // lstat describes a link itself, so a link or plain file is unlinked here, and only when self is
  // set.
  if (!S_ISDIR(st.st_mode)) {
    if (!self) return kErrPathNotFound;
    return unlink(host.c_str()) == 0 ? kOk : FromErrno(errno, kErrAccessDenied);
  }
  int fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return FromErrno(errno, kErrAccessDenied);
  rc = EmptyDirectory(fd, 0);
  close(fd);
  if (rc == kOk && self && rmdir(host.c_str()) != 0) rc = FromErrno(errno, kErrAccessDenied);
  return rc;
}

uint64_t TreeBytes(std::string_view directory) {
  std::string host;
  int fd = -1;
  // A failure gives 0, the same as an empty directory.
  if (OpenHostDirectory(directory, host, fd) != kOk) return 0;
  uint64_t total = BytesBelow(fd, 0);
  close(fd);
  return total;
}

bool IsRealDirectory(std::string_view path) {
  std::string host;
  if (detail::HostPathOf(path, host) != kOk) return false;
  host = WithoutTrailingSlash(host);
  struct stat st;
  return lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace plat
