// Operations on files and directories by name.
//
// DOS semantics where the host differs: a read-only file cannot be deleted,
// a rename never replaces an existing file (the callers copy instead), a
// rename between drives is "not same device", and making a directory that
// exists is "access denied", which the callers take as success.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "platform/files.h"
#include "platform/host_util.h"
#include "platform/system.h"

namespace plat {

namespace {

// Expects no trailing slash: "/a/b" gives "/a", but "/a/b/" would give "/a/b". A name directly
// below the root, such as "/a", gives "/".
std::string ParentOf(const std::string& host) {
  size_t slash = host.find_last_of('/');
  return slash == std::string::npos || slash == 0 ? "/" : host.substr(0, slash);
}

std::string WithoutTrailingSlash(std::string host) {
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  return host;
}

// Host path of a name for the operations below, which act on the name itself
// (a trailing backslash names no different file).
int NameToHost(std::string_view path, std::string& host) {
  int rc = detail::HostPathOf(path, host);
  // With a slash left at the end, lstat would follow a symbolic link and a plain file would fail
  // with ENOTDIR.
  if (rc == kOk) host = WithoutTrailingSlash(host);
  return rc;
}

// Returns a raw errno value, not a system error number, so the caller has to map it. The two agree
// only on 0 for success.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return kOk;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the no-replace flag: test, then rename.
  struct stat st;
  // lstat also finds a link whose target is gone, so such a link counts as an existing name and is
  // not replaced.
  if (lstat(to.c_str(), &st) == 0) return EEXIST;
  return rename(from.c_str(), to.c_str()) == 0 ? kOk : errno;
}

int SyncHostDirectory(const std::string& host) {
  int fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return detail::PathError(errno, host, kErrAccessDenied);
  int rc = kOk;
  // Directory flushes draw on the same countdown as Sync on an open file, so a test that fails the
  // n-th sync has to count both kinds. A directory that cannot be opened uses up no count.
  if (int injected = faults::Take(faults::Operation::Sync))
    rc = injected;
  else if (fsync(fd) != 0 && errno != EINVAL)  // a file system that cannot sync directories
    rc = FromErrno(errno, kErrWrite);
  close(fd);
  return rc;
}

}  // namespace

int DeleteFile(std::string_view path) {
  std::string host;
  int rc = NameToHost(path, host);
  if (rc != kOk) return rc;
  struct stat st;
  // lstat looks at the name itself. A symbolic link is neither a directory nor a regular file, so
  // it passes both tests below and is itself removed, not what it points to.
  if (lstat(host.c_str(), &st) != 0) return detail::PathError(errno, host, kErrAccessDenied);
  if (S_ISDIR(st.st_mode)) return kErrAccessDenied;
  // unlink asks for write permission on the directory, not on the file, so the host alone would
  // delete a read-only file.
  if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) return kErrAccessDenied;
  if (unlink(host.c_str()) != 0) return detail::PathError(errno, host, kErrAccessDenied);
  return kOk;
}

namespace {

// The host paths of both names of a rename, on one drive.
int RenamePaths(std::string_view from, std::string_view to, detail::DosPath& target, std::string& fromHost,
                std::string& toHost) {
  detail::DosPath source;
  int rc = detail::ParseDosPath(from, source);
  if (rc == kOk) rc = detail::ParseDosPath(to, target);
  if (rc != kOk) return rc;
  // Compared by letter before anything is resolved: two drives may lie on one host file system,
  // where rename would succeed.
  if (source.drive != target.drive) return kErrNotSameDevice;
  rc = detail::ResolveHostPath(source, fromHost);
  if (rc == kOk) rc = detail::ResolveHostPath(target, toHost);
  if (rc != kOk) return rc;
  fromHost = WithoutTrailingSlash(fromHost);
  toHost = WithoutTrailingSlash(toHost);
  return kOk;
}

}  // namespace

int RenameFile(std::string_view from, std::string_view to) {
  detail::DosPath target;
  std::string fromHost, toHost;
  if (int rc = RenamePaths(from, to, target, fromHost, toHost); rc != kOk) return rc;
  struct stat st;
  if (lstat(fromHost.c_str(), &st) != 0) return detail::PathError(errno, fromHost, kErrAccessDenied);
  // Both names lead to one host path when they differ only in case. With readme.txt on the disk,
  // renaming README.TXT to ReadMe.txt resolves both to readme.txt, and the no-replace rename below
  // would refuse that as an existing target.
  if (fromHost == toHost && !target.parts.empty()) {
    // The same file under another case of its name: give it the new spelling.
    toHost = ParentOf(toHost) + "/" + target.parts.back();
    // The file already has the requested spelling, so there is nothing to do.
    if (fromHost == toHost) return kOk;
    return rename(fromHost.c_str(), toHost.c_str()) == 0 ? kOk : FromErrno(errno, kErrAccessDenied);
  }
  if (int injected = faults::Take(faults::Operation::Rename)) return injected;
  int err = RenameNoReplace(fromHost, toHost);
  if (err == kOk) return kOk;
  // EEXIST would otherwise come out of the errno table as error 80, but callers are promised error
  // 5 for an existing target.
  if (err == EEXIST || err == ENOTEMPTY) return kErrAccessDenied;
  return detail::PathError(err, toHost, kErrAccessDenied);
}

int ReplaceFile(std::string_view from, std::string_view to) {
  detail::DosPath target;
  std::string fromHost, toHost;
  if (int rc = RenamePaths(from, to, target, fromHost, toHost); rc != kOk) return rc;
  // Taken before either name is touched, so an injected failure leaves both files as they were.
  if (int injected = faults::Take(faults::Operation::Rename)) return injected;
  struct stat st;
  if (lstat(fromHost.c_str(), &st) != 0) return detail::PathError(errno, fromHost, kErrAccessDenied);
  if (lstat(toHost.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kErrAccessDenied;
  if (rename(fromHost.c_str(), toHost.c_str()) != 0) return detail::PathError(errno, toHost, kErrAccessDenied);
  // An error from here comes after the rename: the new file is already in place and the source
  // name is gone, only the flush failed.
  return SyncHostDirectory(ParentOf(toHost));
}

namespace {

// The host directory of a path's parent and the last component as given.
int SplitLastComponent(std::string_view path, char& drive, std::string& hostDirectory, std::string& name) {
  detail::DosPath parsed;
  int rc = detail::ParseDosPath(path, parsed);
  if (rc != kOk) return rc;
  // A path that names just the root has no last component to split off.
  if (parsed.parts.empty()) return kErrAccessDenied;
  drive = parsed.drive;
  name = parsed.parts.back();
  parsed.parts.pop_back();
  parsed.trailing = false;
  // Only the parent is resolved against the host; the last component stays in `name` exactly as
  // the caller spelt it.
  rc = detail::ResolveHostPath(parsed, hostDirectory);
  if (rc == kOk) hostDirectory = WithoutTrailingSlash(hostDirectory);
  return rc;
}

// Every entry of a host directory equal to `name` without regard to case.
int HostSpellings(const std::string& hostDirectory, const std::string& name, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = opendir(hostDirectory.c_str());
  if (dir == nullptr) return errno == ENOENT || errno == ENOTDIR ? kErrPathNotFound : FromErrno(errno, kErrPathNotFound);
  // The names are collected in full before the caller acts on them, so removing files cannot
  // disturb the directory scan.
  while (const dirent* entry = readdir(dir))
    if (detail::EqualNoCaseAscii(entry->d_name, name)) names.emplace_back(entry->d_name);
  closedir(dir);
  // readdir gives no particular order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return kOk;
}

}  // namespace

int ReplaceFileKeepingCase(std::string_view from, std::string_view to) {
  detail::DosPath source;
  int rc = detail::ParseDosPath(from, source);
  char drive = 0;
  std::string directory, name;
  if (rc == kOk) rc = SplitLastComponent(to, drive, directory, name);
  if (rc != kOk) return rc;
  if (source.drive != drive) return kErrNotSameDevice;
  std::string fromHost;
  rc = detail::ResolveHostPath(source, fromHost);
  if (rc != kOk) return rc;
  fromHost = WithoutTrailingSlash(fromHost);
  // Joined, not resolved, so an existing twin does not capture the name. With GOLDNODE.GXN on the
  // disk and goldnode.gxn asked for, the rename puts goldnode.gxn beside it and the loop below
  // removes GOLDNODE.GXN.
  const std::string toHost = detail::JoinHostPath(directory, {name}, 1);
  if (int injected = faults::Take(faults::Operation::Rename)) return injected;
  struct stat st;
  if (lstat(fromHost.c_str(), &st) != 0) return detail::PathError(errno, fromHost, kErrAccessDenied);
  if (lstat(toHost.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kErrAccessDenied;
  if (rename(fromHost.c_str(), toHost.c_str()) != 0) return detail::PathError(errno, toHost, kErrAccessDenied);
  // The twins are old copies under names the reader never opens; like the
  // file replaced, they go whatever their read-only bit says.
  std::vector<std::string> twins;
  // Listed only after the rename has succeeded, so a failure up to that point leaves the old
  // copies in place.
  rc = HostSpellings(directory, name, twins);
  for (const std::string& twin : twins) {
    if (rc != kOk) break;
    if (twin == name) continue;
    std::string host = detail::JoinHostPath(directory, {twin}, 1);
    if (lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    // ENOENT means the twin has gone since the listing, which is the result wanted. Any other
    // failure ends the loop at its next turn.
    if (unlink(host.c_str()) != 0 && errno != ENOENT) rc = FromErrno(errno, kErrAccessDenied);
  }
  // Flushed even when a twin could not be removed, because the rename has already happened. The
  // earlier error is the one reported.
  int synced = SyncHostDirectory(directory);
  return rc != kOk ? rc : synced;
}

int FindSpellings(std::string_view path, std::vector<std::string>& names) {
  names.clear();
  char drive = 0;
  std::string directory, name;
  int rc = SplitLastComponent(path, drive, directory, name);
  if (rc != kOk) return rc;
  return HostSpellings(directory, name, names);
}

int SyncDirectory(std::string_view directory) {
  std::string host;
  int rc = NameToHost(directory, host);
  if (rc != kOk) return rc;
  return SyncHostDirectory(host);
}

int MakePrivateDirectory(std::string_view path) {
  std::string host;
  int rc = NameToHost(path, host);
  if (rc != kOk) return rc;
  // The umask can only take bits away from 0700, so group and others get no access whatever its
  // value. mkdir does not follow a link at the last name but fails with EEXIST.
  if (mkdir(host.c_str(), 0700) == 0) return kOk;
  if (errno == EEXIST) return kErrAccessDenied;
  return errno == ENOENT ? kErrPathNotFound : FromErrno(errno, kErrAccessDenied);
}

int MakeDirectory(std::string_view path) {
  std::string host;
  int rc = NameToHost(path, host);
  if (rc != kOk) return rc;
  if (mkdir(host.c_str(), 0777) == 0) return kOk;
  if (errno == EEXIST) return kErrAccessDenied;
  // ENOENT from mkdir means that a parent is missing, hence error 3, where the errno table would
  // give 2.
  return errno == ENOENT ? kErrPathNotFound : FromErrno(errno, kErrAccessDenied);
}

int RemoveDirectory(std::string_view path) {
  std::string host;
  int rc = NameToHost(path, host);
  if (rc != kOk) return rc;
  if (rmdir(host.c_str()) == 0) return kOk;
  // A missing directory is error 3 here, not the table's 2. One that still has entries gets error
  // 5 through the table.
  if (errno == ENOENT || errno == ENOTDIR) return kErrPathNotFound;
  return FromErrno(errno, kErrAccessDenied);
}

int GetFileTime(std::string_view path, uint32_t& packed) {
  std::string host;
  int rc = NameToHost(path, host);
  if (rc != kOk) return rc;
  struct stat st;
  // stat follows a symbolic link, so the time is that of the file it points to.
  if (stat(host.c_str(), &st) != 0) return detail::PathError(errno, host, kErrAccessDenied);
  packed = PackTimeT(st.st_mtime);
  return kOk;
}

int SetFileTime(std::string_view path, uint32_t packed) {
  std::string host;
  int rc = NameToHost(path, host);
  if (rc != kOk) return rc;
  timespec times[2];
  // Sets the access time along with the modification time, both to a whole second.
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(UnpackToTimeT(packed));
  times[0].tv_nsec = times[1].tv_nsec = 0;
  if (utimensat(AT_FDCWD, host.c_str(), times, 0) != 0) return detail::PathError(errno, host, kErrAccessDenied);
  return kOk;
}

int GetFileSize(std::string_view path, int64_t& size) {
  std::string host;
  int rc = NameToHost(path, host);
  if (rc != kOk) return rc;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return detail::PathError(errno, host, kErrAccessDenied);
  // The host reports a size for directories too, so they are refused explicitly. `size` is left
  // unchanged on every error.
  if (S_ISDIR(st.st_mode)) return kErrAccessDenied;
  size = st.st_size;
  return kOk;
}

}  // namespace plat
