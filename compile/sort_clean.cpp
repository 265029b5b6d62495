// Removing the sort's work files, and the in-use check of an index's files.
#include "common/fileops.h"
#include "compile/sort.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace tx {
namespace {

void DeleteSortWorkFiles(const SortWork& work) {
  // The names are gathered first: the search must not watch its own deletions.
  std::vector<std::string> names;
  plat::SearchRec rec;
  for (int rc = FindFiles(work.PathOf("$ME$*.*"), rec); rc == 0; rc = FindNextFile(rec))
    names.push_back(work.PathOf(rec.Name));
  for (const std::string& name : names) FileDelete(name);
}

// A file is free when it can be had with all sharing denied, or does not
// exist (errors 1 to 3). The probe reports nothing: the caller words the
// in-use message.
int InUseError(const std::string& name) {
  plat::File file;
  int rc = plat::Open(file, name, plat::Access::Read, plat::Share::DenyReadWrite);
  if (rc == 0) {
    plat::Close(file);
    return 0;
  }
  return rc >= 1 && rc <= 3 ? 0 : rc;
}

}  // namespace

int FilesInUse(const std::vector<std::string>& targets) {
  for (const std::string& name : targets) {
    if (name.empty()) continue;
    int rc = InUseError(name);
    if (rc != 0) return rc;
  }
  return 0;
}

int CleanWorkFiles(const SortWork& work, const std::vector<std::string>& checkTargets) {
  DeleteSortWorkFiles(work);
  if (int rc = FilesInUse(checkTargets)) return rc;
  for (const std::string& name : checkTargets)
    if (!name.empty()) FileDelete(name);
  return 0;
}

}  // namespace tx
