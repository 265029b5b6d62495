// Finding a program along a directory list and PATH.
#include <string>
#include <vector>

#include "common/fileops.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace tx {
namespace {

// The extensions a name without one may have, in order of preference; the
// last entry is this host's own form, a program file without extension.
// The platform layer has no test of the execute permission, so any file
// without extension is taken in that last place; a directory never is.
enum Candidate { kCom, kExe, kBat, kBare, kCandidates };
constexpr const char* kExtensions[kCandidates] = {".COM", ".EXE", ".BAT", ""};

std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string_view::npos) end = list.size();
    if (end > start) parts.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string ExtensionOf(std::string_view fileName) {
  size_t dot = fileName.rfind('.');
  return dot == std::string_view::npos ? std::string() : UpperCase(fileName.substr(dot));
}

std::string FullPath(const std::string& path) {
  std::string full;
  return plat::ExpandPath(path, full) == 0 ? full : path;
}

// The name found in one directory, or empty: with an extension the name
// itself, else the most preferred of the candidates present.
std::string FindInDirectory(const std::string& dir, const std::string& name, bool hasExtension) {
  plat::SearchRec rec;
  if (hasExtension) return FindFiles(dir + name, rec) == 0 ? rec.Name : std::string();
  std::string present[kCandidates];
  int seen = 0;
  for (int rc = FindFiles(dir + name + ".*", rec); rc == 0 && seen < 3; rc = FindNextFile(rec)) {
    std::string ext = ExtensionOf(rec.Name);
    for (int c = 0; c < kCandidates; ++c) {
      if (present[c].empty() && ext == kExtensions[c]) {
        present[c] = rec.Name;
        if (c != kBare) ++seen;
      }
    }
  }
  for (const auto& found : present)
    if (!found.empty()) return found;
  return {};
}

}  // namespace

std::string FindProgram(std::string_view name, std::string_view directoryList) {
  if (name.empty()) return {};
  std::vector<std::string> dirs;
  std::string fileName = FileNameOf(name);
  std::string directory = DirectoryOf(name);
  if (!directory.empty()) {
    dirs.push_back(directory);
  } else {
    // The current directory is searched only when the list names it.
    std::string list(directoryList);
    if (!list.empty()) list += ';';
    list += plat::GetEnvPathList();
    dirs = SplitList(list);
  }
  if (fileName.empty()) return {};
  const bool hasExtension = fileName.find('.') != std::string::npos;
  for (const auto& entry : dirs) {
    std::string dir = AddBackslash(entry);
    std::string found = FindInDirectory(dir, fileName, hasExtension);
    if (!found.empty()) return FullPath(dir + found);
  }
  return {};
}

}  // namespace tx
