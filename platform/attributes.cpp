// File attributes.
//
// Read-only is the owner's write permission (setting it takes the write
// permission from everyone, clearing it gives it back to the owner); the
// directory bit is the host's. Hidden, system and archive live in the
// extended attribute "user.DOSATTRIB" as the text "0x<hex>", the form file
// servers for DOS clients use; on a file system without extended attributes
// they read as clear and setting them is not an error. Volume labels do not
// exist.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/host_attributes.h"
#include "platform/host_util.h"

namespace plat {

namespace {

constexpr const char* kXattrName = "user.DOSATTRIB";
constexpr uint16_t kKeptBits = kAttrHidden | kAttrSystem | kAttrArchive;

bool Unsupported(int err) { return err == ENOTSUP || err == ENODATA || err == EOPNOTSUPP; }

uint16_t ReadKeptBits(const std::string& host) {
  char text[32];
  ssize_t n = getxattr(host.c_str(), kXattrName, text, sizeof text - 1);
  if (n < 3) return 0;
  text[n] = '\0';
  if (text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return 0;
  char* end = nullptr;
  unsigned long value = strtoul(text + 2, &end, 16);
  if (end == text + 2) return 0;
  return static_cast<uint16_t>(value & kKeptBits);
}

int WriteKeptBits(const std::string& host, uint16_t bits) {
  int rc;
  if (bits == 0) {
    rc = removexattr(host.c_str(), kXattrName);
  } else {
    char text[16];
    int n = std::snprintf(text, sizeof text, "0x%x", bits);
    rc = setxattr(host.c_str(), kXattrName, text, static_cast<size_t>(n), 0);
  }
  if (rc == 0 || Unsupported(errno)) return kOk;
  return FromErrno(errno, kErrAccessDenied);
}

int StatPath(std::string_view path, std::string& host, struct stat& st) {
  int rc = detail::HostPathOf(path, host);
  if (rc != kOk) return rc;
  if (stat(host.c_str(), &st) != 0) return detail::PathError(errno, host, kErrAccessDenied);
  return kOk;
}

}  // namespace

namespace detail {

uint16_t HostAttributes(const std::string& host, const struct stat& st) {
  uint16_t attributes = ReadKeptBits(host);
  if ((st.st_mode & S_IWUSR) == 0) attributes |= kAttrReadOnly;
  if (S_ISDIR(st.st_mode)) attributes |= kAttrDirectory;
  return attributes;
}

}  // namespace detail

int GetAttributes(std::string_view path, uint16_t& attributes) {
  std::string host;
  struct stat st;
  int rc = StatPath(path, host, st);
  if (rc != kOk) return rc;
  attributes = detail::HostAttributes(host, st);
  return kOk;
}

int SetAttributes(std::string_view path, uint16_t attributes) {
  std::string host;
  struct stat st;
  int rc = StatPath(path, host, st);
  if (rc != kOk) return rc;
  mode_t mode = st.st_mode & 07777;
  mode_t wanted = (attributes & kAttrReadOnly) ? mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)
                                               : mode | S_IWUSR;
  // The extended attribute can only be written while the file is writable.
  bool writableFirst = (wanted & S_IWUSR) != 0;
  if (!writableFirst) {
    rc = WriteKeptBits(host, attributes & kKeptBits);
    if (rc != kOk) return rc;
  }
  if (wanted != mode && chmod(host.c_str(), wanted) != 0) return FromErrno(errno, kErrAccessDenied);
  return writableFirst ? WriteKeptBits(host, attributes & kKeptBits) : kOk;
}

}  // namespace plat
