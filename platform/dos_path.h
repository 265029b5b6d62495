// The parsed form of a DOS path (internal to the platform layer).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat::detail {

struct DosPath {
  char drive = 0;                  // upper case
  std::vector<std::string> parts;  // below the root, "." and ".." resolved
  bool trailing = false;           // the path ended in a backslash
};

// A path of any form the system accepts (full, drive-relative, relative to
// the current directory, or a host absolute path) as a full path. The
// components keep the case given; only the current directory's components
// (kept in upper case) come in upper case. Returns 0, 15 or 3.
int ParseDosPath(std::string_view path, DosPath& out);

std::string FormatDosPath(const DosPath& path);

// The host path of a parsed path, each component matched against the
// directory entries without regard to case. Returns 0 or 15.
int ResolveHostPath(const DosPath& path, std::string& host);

// Parse and resolve in one step: any path the system accepts to its host path.
int HostPathOf(std::string_view path, std::string& host);

}  // namespace plat::detail
