// Directory searches.
//
// The names are read and matched at FindFirst and sorted by their DOS name,
// since the order of a host directory is arbitrary and runs should repeat.
// Each entry is looked at only when it is reported, so that entries deleted
// meanwhile (a tree being emptied) are skipped. Two host names that differ
// only in case are one DOS name; the one reported is the one that a path of
// that name opens (the upper-case spelling, else the smallest).
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/host_attributes.h"
#include "platform/host_util.h"
#include "platform/system.h"

namespace plat {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// "C:\NL\NODELIST.???" into "C:\NL\" and "NODELIST.???"; "C:*.*" into "C:"
// and "*.*".
void SplitPattern(std::string_view pattern, std::string_view& directory, std::string_view& name) {
  size_t cut = 0;
  if (pattern.size() >= 2 && pattern[1] == ':') cut = 2;
  for (size_t i = 0; i < pattern.size(); ++i)
    if (IsSeparator(pattern[i])) cut = i + 1;
  directory = pattern.substr(0, cut);
  name = pattern.substr(cut);
}

// Sorted by DOS name; of names equal without regard to case, the spelling
// that path resolution picks comes first.
bool Before(const std::pair<std::string, std::string>& a, const std::pair<std::string, std::string>& b) {
  if (a.first != b.first) return a.first < b.first;
  bool aExact = a.second == a.first, bExact = b.second == b.first;
  if (aExact != bExact) return aExact;
  return a.second < b.second;
}

// Hidden, system and directory entries only when the mask asks for them.
bool MaskAllows(uint16_t attributes, uint16_t mask) {
  uint16_t special = attributes & (kAttrHidden | kAttrSystem | kAttrDirectory);
  return (special & ~mask) == 0;
}

}  // namespace

int FindFirst(std::string_view pattern, uint16_t attributeMask, SearchRec& rec) {
  rec = SearchRec{};
  // A search for the volume label alone: there are none.
  if (attributeMask == kAttrVolume) return kErrNoMoreFiles;
  std::string_view directory, name;
  SplitPattern(pattern, directory, name);
  std::string host;
  int rc = detail::HostPathOf(directory, host);
  if (rc != kOk) return rc;
  struct stat st;
  if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kErrPathNotFound;
  DIR* dir = opendir(host.c_str());
  if (dir == nullptr) return errno == ENOENT || errno == ENOTDIR ? kErrPathNotFound : FromErrno(errno, kErrPathNotFound);
  std::vector<std::pair<std::string, std::string>> found;  // DOS name, host name
  while (const dirent* entry = readdir(dir)) {
    std::string_view hostName = entry->d_name;
    if (!IsShortName(hostName) || !WildcardMatch(hostName, name)) continue;
    found.emplace_back(detail::UpperAscii(hostName), std::string(hostName));
  }
  closedir(dir);
  std::sort(found.begin(), found.end(), Before);
  found.erase(std::unique(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              found.end());
  // Reported from the back, so the list is kept in reverse.
  for (auto it = found.rbegin(); it != found.rend(); ++it) rec.pending_.push_back(std::move(it->second));
  rec.hostDir_ = host;
  rec.pattern_ = std::string(name);
  rec.mask_ = attributeMask;
  return FindNext(rec);
}

int FindNext(SearchRec& rec) {
  while (!rec.pending_.empty()) {
    std::string hostName = std::move(rec.pending_.back());
    rec.pending_.pop_back();
    std::string host = detail::JoinHostPath(rec.hostDir_, {hostName}, 1);
    struct stat st;
    if (stat(host.c_str(), &st) != 0) continue;
    uint16_t attributes = detail::HostAttributes(host, st);
    if (!MaskAllows(attributes, rec.mask_)) continue;
    rec.Attr = attributes;
    rec.Time = PackTimeT(st.st_mtime);
    rec.Size = S_ISDIR(st.st_mode) ? 0 : st.st_size;
    rec.Name = detail::UpperAscii(hostName);
    return kOk;
  }
  return kErrNoMoreFiles;
}

}  // namespace plat
