/*
 * Puts a record into a list sorted newest first, in one pass that also looks for equal records and
 * duplicates. Duplicates are only reported and returned; both stay in the list.
 */
#include "update/files/insert_file.h"

#include <vector>

#include "common/fileops.h"

namespace tx {
namespace {

bool IsDuplicate(const NodelistFile& a, const NodelistFile& b, const ArchiverNames& names) {
  const std::string extA = Extension(a.FileName), extB = Extension(b.FileName);
  const FileKind kind = FoundKind(extA, names);
  if (kind != FoundKind(extB, names) || !EqualNoCase(BaseName(a.FileName), BaseName(b.FileName))) return false;
  switch (kind) {
    // The date does not count here: NODELIST.ZIP and NODELIST.RAR are a pair even with different
    // keys.
    case kKindFullArchive:
      return true;
    case kKindDayArchive:
      return a.DateKey == b.DateKey;
    default:
      return extA == extB && a.DateKey == b.DateKey;
  }
}

}  // namespace

InsertOutcome InsertFile(FileList& list, const NodelistFile& record, const ArchiverNames& names,
                         const SlotTable& slots, RunReport& report) {
  // The nodes are noted beforehand, or the pass would meet the fresh node and take it for an equal
  // record.
  std::vector<FileNode*> existing;
  for (FileNode* node = list.Newest(); node; node = node->NextFile()) existing.push_back(node);

  auto* fresh = new FileNode(record);
  bool placed = false;
  InsertOutcome outcome;
  for (FileNode* node : existing) {
    if (node->File == record) {
      // An equal record can follow after the fresh node was placed, which must then be unlinked
      // before it is deleted.
      if (placed) list.Remove(fresh);
      delete fresh;
      return InsertOutcome{};
    }
    if (IsDuplicate(record, node->File, names)) {
      outcome.Duplicate = node;
      report.Line("3Dupe " + slots.PathOf(record) + " & " + slots.PathOf(node->File));
    }
    if (!placed) {
      if (node->File.DateKey == record.DateKey) {
        list.InsertAfter(fresh, node);
        placed = true;
      } else if (node->File.DateKey < record.DateKey) {
        list.InsertBefore(fresh, node);
        placed = true;
      }
    }
  }
  if (!placed) list.Append(fresh);
  outcome.Node = fresh;
  return outcome;
}

}  // namespace tx
