/*
 * Brings a nodelist up to date with a nodediff, or logs which weekly diffs stand in the way.
 * ApplyDiff has the new list built in the work directory, moves it to the list directory and only
 * then retires the list and diff it came from, so a failed build or move leaves their nodes in
 * place. The nodes in u.Lists and u.Diffs have to follow what happens to the files on disk.
 * ExplainNoUpdate changes no list; it compares date keys in steps of seven days.
 */
#include "update/apply_diff.h"

#include "common/errors.h"
#include "common/fileops.h"
#include "runner/execute.h"
#include "update/archive/archive_names.h"
#include "update/diff/build_updated_list.h"
#include "update/moves.h"

namespace tx {
namespace {

constexpr int kFailed = 1;
constexpr int kNotTried = 999;

bool HasDiffFor(const UpdateContext& u, int32_t key) { return u.Diffs.WithKey(key) || u.DiffArchives.WithKey(key); }

void ShowChecking(UpdateContext& u) { u.Run.Screen.ShowStep("Checking", u.Def.DefName, "files"); }

}  // namespace

int ApplyDiff(UpdateContext& u, FileNode* listNode, FileNode* diffNode) {
  if ((u.Def.UpdateFlags & kUpdateApplyDiffs) == 0) return kNotTried;
  // These are copies because the nodes may be deleted or retired below, while the names are still
  // needed for messages and for the stale file.
  const NodelistFile list = listNode->File;
  const NodelistFile diff = diffNode->File;
  u.Line("2Applying " + diff.FileName);
  const std::string listPath = u.PathOf(list);
  RunCommand(u.Run, u.Def.PreApplyCommand, listPath, u.Cfg.ExeSwap);

  const std::string& work = u.PrepareWorkDir();
  u.Run.Screen.ShowStep("Updating", list.FileName, "");
  DiffOutcome outcome = BuildUpdatedList(listPath, u.PathOf(diff), work, [&u](int32_t at, int32_t total) {
    u.Run.Screen.ShowProgress(at, total);
  });
  ShowChecking(u);
  const uint32_t r = outcome.Code;
  const std::string newName = FileNameOf(outcome.NewPath);

  // A zero code means the list was built. Other values are tested bit by bit below, and the first
  // match decides the message.
  if (r == 0) {
    NodelistFile made;
    made.FileName = newName;
    made.Slot = kSlotWork;
    made.DateKey = diff.DateKey;
    // Nothing has been retired yet, so returning here keeps both input nodes. On success, made is
    // relied on to name the file in its new place.
    if (MoveFile(u, false, kSlotLstPath, made) != 0) return kFailed;
    plat::SearchRec rec;
    if (FindFiles(u.PathOf(made), rec) != 0) return kFailed;
    made.FileName = rec.Name;
    made.FileTime = rec.Time;
    // A stated CRC of 0 counts as none given. The update still goes ahead; if both lists lack one,
    // the old list is named.
    if (outcome.Old.StatedCrc == 0 || outcome.New.StatedCrc == 0)
      u.Line("3The CRC of " + std::string(outcome.Old.StatedCrc == 0 ? list.FileName : newName) +
             " could not be checked: its header states none");
    // If the new list has the old one's path, retiring the old node would act on the file just put
    // there, so just the node goes.
    if (EqualNoCase(u.PathOf(made), listPath))
      u.Lists.Delete(listNode);
    else
      RetireFile(u, u.Lists, listNode, false);
    RetireFile(u, u.Diffs, diffNode, false);
    u.Insert(u.Lists, made);
    u.AddDescJob(u.PathOf(made), u.FileDescription(made));
    // For NODELIST.122 this is NODELIST.999 in the same directory.
    const std::string stale = DirectoryOf(listPath) + BaseName(list.FileName) + ".999";
    if (FileExists(stale)) {
      FileDelete(stale);
      u.Line("2Deleting " + stale);
      u.AddDescJob(stale, std::nullopt);
    }
    return 0;
  }
  if (r & kDiffHeaderMismatch) {
    u.CountError();
    u.Line("1Can't update because header lines are not equal");
    return kFailed;
  }
  if (r & kDiffOldCrcFails) {
    u.CountError();
    u.Line("1Crc value of original " + list.FileName + " is incorrect");
    // The damaged list leaves u.Lists only once its file has been moved, so the node never
    // outlives or loses its file.
    if (MoveFile(u, true, kSlotBadPath, listNode) == 0) u.Lists.Delete(listNode);
    return kFailed;
  }
  if (r & kDiffNewCrcFails) {
    u.CountError();
    u.Line("1Crc value of updated " + newName + " is incorrect");
    return kFailed;
  }
  if (r & kDiffRunsPast) {
    u.CountError();
    u.Line("1Can't update because " + diff.FileName + " runs past the end of " + list.FileName);
    return kFailed;
  }
  // A failure to read or write (a full disk, a line too long for the
  // buffer): the old list stays as it is.
  u.CountError();
  u.Line("1Can't update " + list.FileName + " with " + diff.FileName + ": " + ErrorText(static_cast<int>(r)));
  return kFailed;
}

void ExplainNoUpdate(UpdateContext& u, const FileNode* x) {
  // Says nothing when diffs aren't applied for this definition, when there is no list, or when the
  // diff name can't be used.
  if ((u.Def.UpdateFlags & kUpdateApplyDiffs) == 0 || x == nullptr || !u.DiffNameUsable()) return;
  const FileNode* d = u.Diffs.Newest() ? u.Diffs.Newest() : u.DiffArchives.Newest();
  if (d == nullptr || d->File.DateKey <= x->File.DateKey) return;
  u.CountWarning();
  int missing = 0;
  // The missing diffs are counted before any is logged, since the cut-off line needs the total.
  // With a list of day 122 and a newest diff of day 143, days 129, 136 and 143 are looked up.
  for (int32_t k = x->File.DateKey; k < d->File.DateKey; k += 7)
    if (!HasDiffFor(u, k + 7)) ++missing;
  u.Line("1Can't update " + x->File.FileName);
  const int number = u.Def.DiffArchiver;
  // Entry doesn't check its number, so the range is tested here. Without a packer MakeArchiveName
  // returns false and no names are listed.
  const ArchiverDef* packer = number >= 1 && number <= 9 ? &u.Archivers.Entry(kOpPack, number).Def : nullptr;
  int listed = 0;
  for (int32_t k = x->File.DateKey; k < d->File.DateKey; k += 7) {
    if (HasDiffFor(u, k + 7)) continue;
    NodelistFile expected;
    expected.FileName = u.DiffPattern;
    expected.DateKey = k + 7;
    std::string name;
    if (!MakeArchiveName(u.DiffArcPattern, expected, packer, name)) continue;
    u.Line("1- because " + name + " is missing");
    ++listed;
    // With 8 missing, the fifth name is followed by "5 from 8" and the loop ends; with exactly 5,
    // all are named and no such line appears.
    if (listed > 4 && missing > 4 && listed < missing) {
      u.Line("1- " + std::to_string(listed) + " from " + std::to_string(missing) + " diffs are displayed");
      break;
    }
  }
}

}  // namespace tx
