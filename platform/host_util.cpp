/*
 * Text work on host paths and ASCII names, and the choice of an error number when an operation on
 * a path fails. Only PathError asks the file system anything; the rest depend on their arguments
 * alone. Splitting "/a//b/../c" gives "a" and "c", and joining both to "/" gives "/a/c".
 */
#include "platform/host_util.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/errors.h"

namespace plat::detail {

// Only a to z change, whatever the locale, so the bytes of a UTF-8 name outside ASCII stay as they
// are.
std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool EqualNoCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

std::vector<std::string> SplitHostPath(std::string_view absolute) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < absolute.size()) {
    size_t end = absolute.find('/', i);
    if (end == std::string_view::npos) end = absolute.size();
    std::string_view part = absolute.substr(i, end - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    i = end + 1;
  }
  return parts;
}

std::string JoinHostPath(const std::string& root, const std::vector<std::string>& parts, size_t count) {
  std::string out = root;
  // A count larger than the list is harmless: joining stops at the last part.
  for (size_t i = 0; i < count && i < parts.size(); ++i) {
    if (out.empty() || out.back() != '/') out += '/';
    out += parts[i];
  }
  return out.empty() ? "/" : out;
}

int PathError(int err, const std::string& hostPath, int fallback) {
  if (err == ENOENT) {
    size_t slash = hostPath.find_last_of('/');
    // The parent of "/a/b" is "/a"; "/b" and a name without a slash both get "/".
    std::string parent = slash == std::string::npos || slash == 0 ? "/" : hostPath.substr(0, slash);
    struct stat st;
    if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kErrPathNotFound;
    return kErrFileNotFound;
  }
  return FromErrno(err, fallback);
}

}  // namespace plat::detail
