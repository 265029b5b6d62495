/*
 * Decides which lists, nodediffs and archives of a definition stay, makes or remakes archives, and
 * moves what is left to its directory. DateKey ties a plain file and its archive into one
 * generation. The list half runs before the nodediff half, which measures its files against the
 * newest list that remains. In each half old generations go first, so that no archive is made of a
 * file about to be retired for its age. RetireFile takes nodes out of their lists, so the loops
 * fetch the next node beforehand, start again or work from a separate vector.
 */
#include "update/filing.h"

#include <vector>

#include "common/fileops.h"
#include "update/archive_ops.h"
#include "update/moves.h"

namespace tx {
namespace {

// Both lists are merged into one vector, so each entry remembers the list its node must be retired
// from.
struct Generation {
  int32_t Key;
  FileNode* Node;
  FileList* Owner;
};

// The packing entry that made an archive, found by its signature when it is
// not known yet.
int ArchiveArchiver(UpdateContext& u, FileNode* archive) {
  // The number found is kept in the record, so the archive is examined once; while it stays 0,
  // each call tries again.
  if (archive->File.Archiver == 0) {
    int number = 0;
    std::string reason;
    DetectArchiver(u.Archivers, u.PathOf(archive->File), kOpPack, number, reason);
    archive->File.Archiver = static_cast<uint8_t>(number);
  }
  return archive->File.Archiver;
}

int Wanted(const UpdateContext& u, int kind) { return kind == kNodelistKind ? u.Def.ListArchiver : u.Def.DiffArchiver; }

// An archive whose maker is unknown never counts as different and is left alone. Entries are
// compared by address, so two numbers that lead to the same entry count as the same archiver.
bool DiffersFromWanted(UpdateContext& u, FileNode* archive, int kind) {
  const int have = ArchiveArchiver(u, archive);
  const int want = Wanted(u, kind);
  if (have < 1 || have > 9) return false;
  if (want < 1 || want > 9) return true;
  return &u.Archivers.Entry(kOpPack, have) != &u.Archivers.Entry(kOpPack, want);
}

// Every file of two lists by key, newest first; files of one key are one
// generation. Files older than the first `keep` generations are retired
// (unless `spare` says otherwise).
template <class Spare>
void Keep(UpdateContext& u, FileList& archives, FileList& plain, int keep, Spare spare) {
  std::vector<Generation> entries;
  auto add = [&entries](FileList& list) {
    for (FileNode* node = list.Newest(); node; node = node->NextFile()) {
      // The first loop passes the newer keys, the second the equal ones, so files of one key stay
      // together in the order they were added, archives before plain files.
      auto at = entries.begin();
      while (at != entries.end() && at->Key > node->File.DateKey) ++at;
      while (at != entries.end() && at->Key == node->File.DateKey) ++at;
      entries.insert(at, Generation{node->File.DateKey, node, &list});
    }
  };
  add(archives);
  add(plain);
  int generations = 0;
  int32_t lastKey = 0;
  for (const Generation& g : entries) {
    // With keep = 2 and the keys 730, 723, 723, 716 the count runs 1, 2, 2, 3, and only 716 is up
    // for retiring.
    if (generations == 0 || g.Key != lastKey) {
      ++generations;
      lastKey = g.Key;
    }
    // A spared file still counts as a generation.
    if (generations <= keep || spare(g)) continue;
    RetireFile(u, *g.Owner, g.Node, false);
  }
}

// Archives the files of a list that need one; an archive replaced by a new
// one is retired and the walk starts again.
void ArchiveAll(UpdateContext& u, FileList& plain, FileList& archives, std::string_view archivePattern,
                std::string_view plainPattern, int kind, int keep) {
  bool again = true;
  while (again) {
    again = false;
    for (FileNode* node = plain.Newest(); node; node = node->NextFile()) {
      FileNode* existing = nullptr;
      if (!NeedsArchive(u, archivePattern, existing, node, archives, kind, keep)) continue;
      // The path is noted before archiving, to be compared afterwards with the paths of the
      // archives then listed.
      const std::string existingPath = existing ? u.PathOf(existing->File) : std::string();
      // A failure ends the walk; the remaining files of the list get no archive in this call.
      if (ArchiveFile(u, kind, kSlotBbsPath, archivePattern, plainPattern, node, archives) != 0) return;
      if (existing) {
        // A new archive of the same name has already replaced the old file:
        // retiring the old one by its name would take the new one.
        bool replaced = false;
        for (FileNode* other = archives.Newest(); other; other = other->NextFile())
          if (other != existing && EqualNoCase(u.PathOf(other->File), existingPath)) replaced = true;
        if (replaced)
          archives.Delete(existing);
        else
          RetireFile(u, archives, existing, false);
        // The walk ends once NeedsArchive finds no further archive to replace.
        again = true;
        break;
      }
    }
  }
}

void RepackAll(UpdateContext& u, FileList& archives, std::string_view archivePattern, int kind, int keep) {
  // The candidates are collected first, because RepackFile is handed the same list and may change
  // it.
  std::vector<FileNode*> candidates;
  for (FileNode* node = archives.Newest(); node; node = node->NextFile())
    if (NeedsRepack(u, node, kind, keep)) candidates.push_back(node);
  for (FileNode* node : candidates) RepackFile(u, kind, archivePattern, kSlotBbsPath, node, archives);
}

// A file that cannot be moved keeps its old slot in the record, and the others are still tried.
void MoveInPlace(UpdateContext& u, FileList& plain, FileList& archives) {
  for (FileNode* node = plain.Newest(); node; node = node->NextFile())
    if (node->File.Slot != kSlotLstPath) MoveFile(u, true, kSlotLstPath, node);
  for (FileNode* node = archives.Newest(); node; node = node->NextFile())
    if (node->File.Slot != kSlotBbsPath) MoveFile(u, true, kSlotBbsPath, node);
}

}  // namespace

bool NeedsArchive(UpdateContext& u, std::string_view, FileNode*& existing, FileNode* file, FileList& archives,
                  int kind, int keep) {
  // `existing` is set as soon as an archive of the key is found, even if the answer is then false;
  // the caller may use it only after true.
  existing = nullptr;
  if (keep == 0) return false;
  if (kind == kNodelistKind && (u.Def.ArchiveFlags & kArchiveNode) == 0) return false;
  if (kind == kNodediffKind && (u.Def.ArchiveFlags & kArchiveDiff) == 0) return false;
  FileNode* found = archives.WithKey(file->File.DateKey);
  if (found == nullptr) return true;
  existing = found;
  const uint16_t force = kind == kNodelistKind ? kArchiveForceNode : kArchiveForceDiff;
  if ((u.Def.ArchiveFlags & force) == 0) return false;
  return DiffersFromWanted(u, found, kind);
}

bool NeedsRepack(UpdateContext& u, FileNode* archive, int kind, int keep) {
  if (keep == 0) return false;
  // Both bits must be set: for lists that is 0x01 | 0x02 = 0x03, so the force bit alone does not
  // cause a repack.
  const uint16_t bits = kind == kNodelistKind ? kArchiveNode | kArchiveForceNode : kArchiveDiff | kArchiveForceDiff;
  if ((u.Def.ArchiveFlags & bits) != bits) return false;
  return DiffersFromWanted(u, archive, kind);
}

// The newest list is spared even when KeepNode is 0.
void KeepGenerations(UpdateContext& u, FileNode* newest) {
  Keep(u, u.ListArchives, u.Lists, u.Def.KeepNode, [newest](const Generation& g) { return g.Node == newest; });
}

// Nodediffs with a key above the reference are spared, since they lead to a later week than the
// list at hand. Without a reference nothing can be judged, and nothing is retired.
void KeepDiffGenerations(UpdateContext& u, FileNode* reference) {
  if (reference == nullptr) return;
  const int32_t key = reference->File.DateKey;
  Keep(u, u.DiffArchives, u.Diffs, u.Def.KeepDiff, [key](const Generation& g) { return g.Key > key; });
}

void FileLists(UpdateContext& u) {
  if ((u.Def.UpdateFlags & kUpdateFileLists) == 0) return;
  if (u.ListNameUsable()) {
    FileNode* newest = u.Lists.Newest();
    KeepGenerations(u, newest);
    ArchiveAll(u, u.Lists, u.ListArchives, u.ListArcPattern, u.ListPattern, kNodelistKind, u.Def.KeepNode);
    // Only the newest plain list stays. This must follow ArchiveAll, which needs the older plain
    // files to make their archives.
    newest = u.Lists.Newest();
    for (FileNode* node = u.Lists.Newest(); node;) {
      FileNode* next = node->NextFile();
      if (node != newest) RetireFile(u, u.Lists, node, false);
      node = next;
    }
    if (u.Def.ArchiveFlags & kArchiveForceNode) RepackAll(u, u.ListArchives, u.ListArcPattern, kNodelistKind, u.Def.KeepNode);
    MoveInPlace(u, u.Lists, u.ListArchives);
  }
  if (u.DiffNameUsable()) {
    FileNode* newest = u.Lists.Newest();
    // With no plain list left, the newest list archive serves as the reference.
    KeepDiffGenerations(u, newest ? newest : u.ListArchives.Newest());
    ArchiveAll(u, u.Diffs, u.DiffArchives, u.DiffArcPattern, u.DiffPattern, kNodediffKind, u.Def.KeepDiff);
    if (newest) {
      const int32_t key = newest->File.DateKey;
      for (FileNode* node = u.Diffs.Newest(); node;) {
        FileNode* next = node->NextFile();
        // Nodediffs up to the week of the newest plain list go: with a list of key 730, those of
        // 723 and 730 are retired and 737 stays. Without a plain list this step is skipped.
        if (node->File.DateKey <= key) RetireFile(u, u.Diffs, node, false);
        node = next;
      }
    }
    if (u.Def.ArchiveFlags & kArchiveForceDiff) RepackAll(u, u.DiffArchives, u.DiffArcPattern, kNodediffKind, u.Def.KeepDiff);
    MoveInPlace(u, u.Diffs, u.DiffArchives);
  }
}

}  // namespace tx
