/*
 * Deletes a file or moves it, and keeps the disk, the file record and the description jobs in
 * step. The old path is worked out first, because it depends on the slot in the record. Both
 * operations count an error and return it, but a failed move leaves the record as it was, while
 * retiring drops the node regardless.
 */
#include "update/moves.h"

#include "common/errors.h"
#include "common/fileops.h"
#include "common/safe_move.h"

namespace tx {

int RetireFile(UpdateContext& u, FileList& owner, FileNode* node, bool force) {
  NodelistFile& file = node->File;
  const std::string path = u.PathOf(file);
  const std::string oldTarget = u.Cfg.OldPath + file.FileName;
  const std::string ext = Extension(file.FileName);
  // "123" is plain; "Z23" and "ZIP" are not.
  const bool plain = !ext.empty() && ext[0] >= '0' && ext[0] <= '9';
  int rc = 0;
  if ((u.Def.ArchiveFlags & kArchiveEraseOld) || force || plain) {
    if (file.Slot < kSlotWork) u.Line("3Deleting " + file.FileName);
    rc = FileDelete(path);
    if (rc != 0) {
      u.CountError();
      u.Line("1Error deleting file " + ErrorText(rc));
      u.Line("1Delete(" + path + ")");
    } else {
      u.AddDescJob(path, std::nullopt);
    }
  } else {
    // Fetched while the file is still in its old place, since finding the archiver may need its
    // path.
    std::string text = u.FileDescription(file);
    u.Line("3Moving " + file.FileName + " to oldpath");
    rc = SafeMove(path, oldTarget);
    if (rc == 0) {
      u.AddDescJob(path, std::nullopt);
      u.AddDescJob(oldTarget, text);
    } else {
      u.CountError();
    }
  }
  // The node goes even after an error, so neither it nor `file` may be used from here on.
  owner.Delete(node);
  return rc;
}

int MoveFile(UpdateContext& u, bool log, int targetSlot, NodelistFile& file) {
  const std::string source = u.PathOf(file);
  const std::string target = u.Slots.Path[static_cast<size_t>(targetSlot)] + file.FileName;
  if (EqualNoCase(source, target)) return 0;
  std::string text = u.FileDescription(file);
  if (log && targetSlot >= 0 && targetSlot <= kSlotOldPath) u.Line("3Moving " + source + " to " + SlotWord(targetSlot));
  int rc = SafeMove(source, target);
  if (rc != 0) {
    u.CountError();
    return rc;
  }
  const int sourceSlot = file.Slot;
  // Changed only after the move succeeded, as PathOf follows the slot. The old slot is saved
  // first, because files in the work directory get no jobs.
  file.Slot = static_cast<uint8_t>(targetSlot);
  if (sourceSlot != kSlotWork) u.AddDescJob(source, std::nullopt);
  if (targetSlot != kSlotWork) u.AddDescJob(target, text);
  return 0;
}

int MoveFile(UpdateContext& u, bool log, int targetSlot, FileNode* node) {
  return MoveFile(u, log, targetSlot, node->File);
}

}  // namespace tx
