// Emptying a directory tree.
#include <string>

#include "common/fileops.h"
#include "common/textout.h"
#include "platform/errors.h"
#include "platform/paths.h"

namespace tx {
namespace {

constexpr uint16_t kTreeMask = 0x37;

int DeleteEntry(std::string& path, const plat::SearchRec& entry) {
  if (entry.Attr & plat::kAttrDirectory) {
    // A directory entry that deletes like a file is a link to a directory
    // elsewhere (an unpacked archive may hold one): the link goes, what it
    // points to stays.
    if (plat::DeleteFile(path) == 0) return 0;
    int rc = DeleteTreeContents(path);
    return rc != 0 ? rc : plat::RemoveDirectory(path);
  }
  if (entry.Attr & plat::kAttrReadOnly) plat::SetAttributes(path, 0);
  return plat::DeleteFile(path);
}

}  // namespace

int DeleteTreeContents(std::string& path) {
  const size_t entryLength = path.size();
  path += "\\*.*";
  plat::SearchRec entry;
  int rc = plat::FindFirst(path, kTreeMask, entry);
  while (rc == 0) {
    bool skip = entry.Size < 0 || (entry.Attr & plat::kAttrVolume) || entry.Name.empty() || entry.Name[0] == '.';
    if (!skip) {
      path.resize(entryLength + 1);  // keeps the backslash
      path += entry.Name;
      rc = DeleteEntry(path, entry);
      if (rc != 0) break;
    }
    rc = plat::FindNext(entry);
  }
  if (rc == plat::kErrNoMoreFiles)
    rc = 0;
  else
    SayLine("Error deldir:" + std::to_string(rc) + " " + path);
  path.resize(entryLength);
  return rc;
}

int ClearDirectory(std::string_view path) {
  // An empty path would expand to the current directory and empty it.
  if (path.empty()) return plat::kErrPathNotFound;
  std::string full;
  int rc = plat::ExpandPath(path, full);
  if (rc != 0) return rc;
  if (!full.empty() && full.back() == '\\') full.pop_back();
  return DeleteTreeContents(full);
}

}  // namespace tx
