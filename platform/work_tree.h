// A directory that receives what outside programs unpack.
//
// Nothing in it is trusted: its entries are looked at without following
// links, so that neither a link nor a device nor a directory planted by an
// archive is ever read or written through.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Removes every entry of the directory that is not a regular file with a
// name that fits 8.3 and only one link (so links, devices, FIFOs, sockets,
// directories with all they hold, long names, hard links). The names of what
// was removed are handed back. Returns 0 or the error.
int KeepOnlyPlainFiles(std::string_view directory, std::vector<std::string>& removed);

// Removes everything below the directory, never through a link; with
// `self` the directory too. A link standing where the directory should be
// is removed as a link. Returns 0 or the first error.
int RemoveTreeContents(std::string_view directory, bool self);

// The bytes of the regular files below the directory (links not followed).
uint64_t TreeBytes(std::string_view directory);

// Whether a path names a directory itself and not a link to one.
bool IsRealDirectory(std::string_view path);

}  // namespace plat
