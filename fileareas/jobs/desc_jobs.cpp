/*
 * Keeps the jobs in a two-level table sorted at both levels, so that one binary search finds
 * either the existing element or the place to insert a new one. Add splits the path, looks up its
 * directory and then its entry, while Find walks the directories one by one. The searches rely on
 * callers that change the table through Dirs() leaving paths and names in sorted order.
 */
#include "fileareas/jobs/desc_jobs.h"

#include <algorithm>

#include "common/fileops.h"

namespace tx {
namespace {

// Orders texts the way the jobs are kept: ASCII letters folded.
bool LessNoCase(std::string_view a, std::string_view b) {
  return UpperCase(a) < UpperCase(b);
}

}  // namespace

DescEntry* DescJobs::Add(std::string_view path, std::optional<std::string> text, uint16_t targets, uint16_t raAttr) {
  if (targets == 0 || path.empty()) return nullptr;
  std::string dir, name;
  if (path[0] == '+' || path[0] == '=') {
    if (path.size() < 3 || path[1] != '\\') return nullptr;
    dir = std::string(path.substr(0, 2));
    name = std::string(path.substr(2));
  } else {
    dir = DirectoryOf(path);
    name = FileNameOf(path);
  }
  if (dir.empty() || name.empty()) return nullptr;
  dir = UpperCase(dir);
  name = UpperCase(name);

  auto at = std::lower_bound(dirs_.begin(), dirs_.end(), dir,
                             [](const DescDir& d, const std::string& p) { return LessNoCase(d.Path, p); });
  // Inserting invalidates iterators, so at takes the returned one, which points to the new
  // directory.
  if (at == dirs_.end() || !EqualNoCase(at->Path, dir)) at = dirs_.insert(at, DescDir{dir, {}});
  std::vector<DescEntry>& entries = at->Entries;
  auto entry = std::lower_bound(entries.begin(), entries.end(), name,
                                [](const DescEntry& e, const std::string& n) { return LessNoCase(e.Name, n); });
  DescEntry job{name, std::move(text), targets, 0, raAttr};
  if (entry != entries.end() && EqualNoCase(entry->Name, name)) {
    *entry = std::move(job);
    return &*entry;
  }
  // The pointer leads into a vector: a later Add that inserts an entry or a directory may leave it
  // dangling.
  return &*entries.insert(entry, std::move(job));
}

const DescDir* DescJobs::Find(std::string_view path) const {
  for (const DescDir& dir : dirs_)
    if (EqualNoCase(dir.Path, path)) return &dir;
  return nullptr;
}

bool MatchesRemovalPattern(std::string_view name, std::string_view pattern) {
  if (name.size() != pattern.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (pattern[i] == '?') continue;
    if (!EqualNoCase(name.substr(i, 1), pattern.substr(i, 1))) return false;
  }
  return true;
}

}  // namespace tx
