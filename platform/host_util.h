// Small helpers shared by the platform layer's own files (not a public
// interface: the rest of the system goes through the headers beside it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat::detail {

std::string UpperAscii(std::string_view text);
bool EqualNoCaseAscii(std::string_view a, std::string_view b);

// The components of a host absolute path, "." and ".." resolved by text
// (a ".." at the root stays at the root).
std::vector<std::string> SplitHostPath(std::string_view absolute);

// root + "/" + the first `count` parts, without doubling the slash of "/".
std::string JoinHostPath(const std::string& root, const std::vector<std::string>& parts, size_t count);

// The system's number for a failed operation on a host path: a missing file
// is 2, but 3 when the directory it should be in is missing.
int PathError(int err, const std::string& hostPath, int fallback);

}  // namespace plat::detail
