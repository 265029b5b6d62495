/*
 * Makes and removes a run's private work directory, and clears away those of ended runs. The open
 * lock file is the link between the two: Create holds it with all sharing denied, Remove releases
 * it, and RemoveEndedWorkDirectories tests it from another run by trying to open it. A non-empty
 * path_ means that the object owns a directory.
 */
#include "common/work_directory.h"

#include <cstdio>
#include <vector>

#include "common/dates.h"
#include "common/fileops.h"
#include "platform/errors.h"
#include "platform/system.h"

namespace tx {
namespace {

constexpr char kLockName[] = "RUN.LCK";
constexpr char kPattern[] = "TXW?????";
// A directory without its lock file may be one that a run has just made; it
// is left alone for this long.
constexpr int32_t kUnlockedGrace = 3600;

std::string DirectoryName(unsigned number) {
  char name[16];
  std::snprintf(name, sizeof name, "TXW%05X", number & 0xFFFFFu);
  return name;
}

void RemoveTree(std::string path) {
  if (!path.empty() && path.back() == '\\') path.pop_back();
  // A lone backslash has become empty here, and the removal must not go on with it.
  if (path.empty()) return;
  // A link planted under the name goes as a link; what it points to stays.
  if (plat::DeleteFile(path) == 0) return;
  // The contents go first, since a directory has to be empty before it can be removed.
  DeleteTreeContents(path);
  plat::RemoveDirectory(path);
}

}  // namespace

int WorkDirectory::Create(std::string_view parent) {
  Remove();
  const std::string base = AddBackslash(parent);
  unsigned number = static_cast<unsigned>(plat::ProcessId()) * 65599u;
  // Access denied is treated as a name already taken and moves on to the next number; any other
  // result ends the loop through its condition.
  int rc = plat::kErrAccessDenied;
  for (int attempt = 0; attempt < 64 && rc == plat::kErrAccessDenied; ++attempt) {
    const std::string candidate = base + DirectoryName(number++);
    rc = plat::MakePrivateDirectory(candidate);
    if (rc != 0) continue;
    rc = plat::CreateNew(lock_, candidate + "\\" + kLockName, plat::Share::DenyReadWrite);
    if (rc != 0) {
      // Without its lock the directory is of no use, and path_ is not set yet, so Remove would not
      // find it.
      RemoveTree(candidate);
      return rc;
    }
    path_ = candidate + "\\";
  }
  return rc;
}

void WorkDirectory::Remove() {
  if (path_.empty()) return;
  // The lock file lies inside the tree, so it is closed before the tree is deleted.
  plat::Close(lock_);
  RemoveTree(path_);
  path_.clear();
}

void RemoveEndedWorkDirectories(std::string_view parent) {
  const std::string base = AddBackslash(parent);
  std::vector<std::string> ended;
  plat::SearchRec rec;
  for (int rc = plat::FindFirst(base + kPattern, plat::kAttrDirectory, rec); rc == 0; rc = plat::FindNext(rec)) {
    if ((rec.Attr & plat::kAttrDirectory) == 0) continue;
    const std::string dir = base + rec.Name;
    plat::File lock;
    int open = plat::Open(lock, dir + "\\" + kLockName, plat::Access::Read, plat::Share::DenyReadWrite);
    // An open that succeeds shows that no run holds the lock. A missing lock file counts as ended
    // only past the grace period, and any other error leaves the directory alone.
    if (open == 0 || (open == plat::kErrFileNotFound && Age(rec.Time) > kUnlockedGrace)) ended.push_back(dir);
  }
  for (const std::string& dir : ended) RemoveTree(dir);
}

}  // namespace tx
