/*
 * Searches the two inbound directories, the list directory and the board directory, and enters
 * what belongs to the definition into its four lists. ScanKind chooses candidates by base name and
 * kind of extension; ConsiderFile finds their week, inserts them and settles duplicates. A record
 * from KnownFiles saves opening or unpacking a file and is used up by the match, so KnownFiles
 * shrinks as the scan goes on.
 */
#include "update/scan.h"

#include <vector>

#include "common/fileops.h"
#include "update/moves.h"
#include "update/recognition.h"

namespace tx {
namespace {

// True for "367", false for "366" and for an extension that is not all digits.
bool AboveLastDay(std::string_view ext) {
  if (ext.empty() || !IsDigits(ext, ext.size())) return false;
  int value = 0;
  for (char c : ext) value = value * 10 + (c - '0');
  return value > 366;
}

// The search is completed before any result is handled, because ConsiderFile may delete files in
// the directory being searched.
std::vector<plat::SearchRec> Search(const std::string& pattern) {
  std::vector<plat::SearchRec> found;
  plat::SearchRec rec;
  for (int rc = FindFiles(pattern, rec); rc == 0; rc = FindNextFile(rec)) found.push_back(rec);
  return found;
}

void ScanKind(UpdateContext& u, const std::string& plainPattern, const std::string& archivePattern, FileList& plain,
              FileList& archives, int kind) {
  const std::string plainBase = BaseName(plainPattern), archiveBase = BaseName(archivePattern);
  const FileKind kindL = PatternKind(Extension(plainPattern));
  const FileKind kindA = PatternKind(Extension(archivePattern));
  // With equal base names one search finds plain files and archives alike, and the second loop is
  // left out so that no archive is considered twice. With different ones the first loop takes
  // plain files only.
  const bool same = plainBase == archiveBase;
  for (int slot = kSlotInbound; slot <= kSlotInbound2; ++slot) {
    const std::string& dir = u.Slots.Path[static_cast<size_t>(slot)];
    // An empty path would turn the search to the current directory.
    if (dir.empty()) continue;
    for (const plat::SearchRec& found : Search(dir + plainBase + ".*")) {
      switch (FoundKind(Extension(found.Name), u.Names)) {
        case kKindFullArchive:
          if (same && kindA == kKindFullArchive) ConsiderFile(u, plainPattern, archives, found, kind, slot);
          break;
        case kKindDayArchive:
          if (same && kindA == kKindDayArchive) ConsiderFile(u, plainPattern, archives, found, kind, slot);
          break;
        case kKindDayNumber:
          // The empty pattern marks the file as plain.
          if (kindL == kKindDayNumber) ConsiderFile(u, "", plain, found, kind, slot);
          break;
        case kKindFixed:
          // The search went by base name alone, so a fixed name must still match in full.
          if (kindL == kKindFixed && found.Name == plainPattern) ConsiderFile(u, "", plain, found, kind, slot);
          break;
      }
    }
  }
  if (same) return;
  for (int slot = kSlotInbound; slot <= kSlotInbound2; ++slot) {
    const std::string& dir = u.Slots.Path[static_cast<size_t>(slot)];
    if (dir.empty()) continue;
    for (const plat::SearchRec& found : Search(dir + archiveBase + ".*")) {
      const FileKind kind0 = FoundKind(Extension(found.Name), u.Names);
      if ((kind0 == kKindFullArchive && kindA == kKindFullArchive) ||
          (kind0 == kKindDayArchive && kindA == kKindDayArchive))
        ConsiderFile(u, plainPattern, archives, found, kind, slot);
    }
  }
}

}  // namespace

void ConsiderFile(UpdateContext& u, std::string_view unpackedPattern, FileList& target,
                  const plat::SearchRec& found, int kind, int slot) {
  const bool archive = !unpackedPattern.empty();
  // Archives lying in the list directory are not collected.
  if (archive && slot == kSlotLstPath) return;
  if (AboveLastDay(Extension(found.Name))) return;

  NodelistFile record;
  bool known = false;
  for (FileNode* node = u.KnownFiles.Newest(); node; node = node->NextFile()) {
    if (node->File.FileTime == found.Time && EqualNoCase(node->File.FileName, found.Name)) {
      record = node->File;
      // The name is taken as spelled on disk and the slot from where the file was found, as state
      // lines hold no slot.
      record.FileName = found.Name;
      record.Slot = static_cast<uint8_t>(slot);
      // One record serves one file: a second copy with the same name and time is recognised
      // afresh. The loop must end here, since the node is gone.
      u.KnownFiles.Delete(node);
      known = true;
      break;
    }
  }
  if (!known) {
    record.FileName = found.Name;
    record.FileTime = found.Time;
    record.Slot = static_cast<uint8_t>(slot);
    if (archive) {
      // An archive that is not recognised stays on disk but enters no list.
      if (!RecogniseArchive(u, record, unpackedPattern, kind)) return;
    } else {
      RecognisePlainFile(u, record, kind, u.Slots.Path[static_cast<size_t>(slot)]);
    }
  }
  InsertOutcome outcome = u.Insert(target, record);
  if (outcome.Node == nullptr || outcome.Duplicate == nullptr) return;
  // Only the first inbound slot lets the new file win; in any other slot, the second inbound
  // included, the file already listed stays. `force` has the loser deleted, not moved to OldPath.
  if (slot == kSlotInbound)
    RetireFile(u, target, outcome.Duplicate, true);
  else
    RetireFile(u, target, outcome.Node, true);
}

void ScanForFiles(UpdateContext& u) {
  if (u.ListNameUsable()) ScanKind(u, u.ListPattern, u.ListArcPattern, u.Lists, u.ListArchives, kNodelistKind);
  if (u.DiffNameUsable()) ScanKind(u, u.DiffPattern, u.DiffArcPattern, u.Diffs, u.DiffArchives, kNodediffKind);
}

}  // namespace tx
