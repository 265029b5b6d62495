// DOS attributes of a host file (internal to the platform layer).
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace plat::detail {

// The attributes of a file already stat()ed: read-only from the owner's write
// permission, directory from its type, hidden, system and archive from the
// extended attribute where the file system keeps one.
uint16_t HostAttributes(const std::string& host, const struct stat& st);

}  // namespace plat::detail
