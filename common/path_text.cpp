// Text helpers for DOS paths.
#include <string>

#include "common/fileops.h"

namespace tx {
namespace {

// Only a to z change, whatever the locale; bytes above 127 pass through as they are.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Index just past the directory part ("C:\X\" of "C:\X\NAME", "C:" of "C:NAME").
size_t DirectoryEnd(std::string_view path) {
  size_t at = path.find_last_of("\\:");
  return at == std::string_view::npos ? 0 : at + 1;
}

}  // namespace

std::string AddBackslash(std::string_view directory) {
  std::string result(directory);
  // An empty directory stays empty, so that a name joined to it stays relative instead of landing
  // in the root.
  if (!result.empty() && result.back() != '\\') result += '\\';
  return result;
}

// DirectoryOf and FileNameOf cut at the same index, so joining their results gives the path back
// unchanged.
std::string DirectoryOf(std::string_view path) { return std::string(path.substr(0, DirectoryEnd(path))); }

std::string FileNameOf(std::string_view path) { return std::string(path.substr(DirectoryEnd(path))); }

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperAscii(c);
  return result;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

}  // namespace tx
