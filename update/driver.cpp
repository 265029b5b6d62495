/*
 * Brings each definition's nodelist up to date from the archives and nodediffs at hand.
 * ScanAndUpdate selects one definition at a time, lets UpdateDefinition work on it and then moves
 * its files to the new state. UpdateDefinition scans, then unpacks and applies in rounds for as
 * long as NeedsWork finds something, and files, describes and reports afterwards. All steps share
 * the context's four file lists, whose heads are the newest files, so the order of the calls
 * decides what the later ones see.
 */
#include "update/driver.h"

#include "common/fileops.h"
#include "runner/execute.h"
#include "update/apply_diff.h"
#include "update/archive_ops.h"
#include "update/files/state_file.h"
#include "update/filing.h"
#include "update/moves.h"
#include "update/scan.h"

namespace tx {
namespace {

// Ends the rounds in UpdateDefinition when nothing is left to do; it differs from the 0, 1 and 5
// that UnpackFile returns.
constexpr int kDone = 999;

bool HasDiffFor(const UpdateContext& u, int32_t key) { return u.Diffs.WithKey(key) || u.DiffArchives.WithKey(key); }

// "nodelist  " with ".###" gives "NODELIST.###"; a name with its own extension, such as
// "nodelist.txt", only becomes "NODELIST.TXT".
std::string PatternOf(const std::string& name, const char* defaultExtension) {
  const std::string trimmed = UpperCase(WithoutTrailingSpaces(name));
  return HasExtension(trimmed) ? trimmed : trimmed + defaultExtension;
}

std::string NewestPath(const UpdateContext& u, const FileList& list) {
  return list.Newest() ? u.PathOf(list.Newest()->File) : std::string();
}

// Every nodelist file that the state file is to hold, and the descriptions
// of magic names, follow the archives.
void MagicJobs(UpdateContext& u, const std::string& listBefore, const std::string& diffBefore) {
  const bool refresh = u.Run.Run.RefreshDescriptions != 0;
  auto job = [&u, refresh](const std::string& name, const std::string& before, const std::string& now) {
    // An empty path means no archive. A path that is new or changed gets a job; one that has gone
    // gets a job without a path. A refresh queues a job in either case.
    if (!now.empty()) {
      if (now != before || refresh) u.AddMagicJob(name, now);
    } else if (!before.empty() || refresh) {
      u.AddMagicJob(name, std::nullopt);
    }
  };
  job(u.Def.ListName, listBefore, NewestPath(u, u.ListArchives));
  if (u.DiffNameUsable()) job(u.Def.DiffName, diffBefore, NewestPath(u, u.DiffArchives));
}

// A definition without an index compiler keeps its list as an archive only.
void KeepOnlyArchive(UpdateContext& u) {
  if ((u.Def.UpdateFlags & kUpdateFileLists) == 0) {
    FileNode* newest = u.Lists.Newest();
    FileNode* existing = nullptr;
    // The older archive found here is retired only after the new one was packed, so a failed
    // packing leaves it in place.
    if (newest && NeedsArchive(u, u.ListArcPattern, existing, newest, u.ListArchives, kNodelistKind, u.Def.KeepNode))
      if (ArchiveFile(u, kNodelistKind, kSlotBbsPath, u.ListArcPattern, u.ListPattern, newest, u.ListArchives) == 0 &&
          existing)
        RetireFile(u, u.ListArchives, existing, false);
  }
  FileNode* newest = u.Lists.Newest();
  // The plain list goes only when an archive with its date key is in the list; after a failed
  // packing it stays.
  if (newest && u.ListArchives.WithKey(newest->File.DateKey)) RetireFile(u, u.Lists, newest, false);
}

}  // namespace

bool NeedsWork(const UpdateContext& u) {
  if ((u.Def.UpdateFlags & kUpdateApplyDiffs) == 0) return false;
  if ((u.Def.Options & kOptionsIndexMask) == kOptionsFromText) return true;
  const FileNode* list = u.Lists.Newest();
  const FileNode* archive = u.ListArchives.Newest();
  // A nodediff carries the key of the list it makes, one week on: a list with key 100 needs a
  // nodediff with key 107.
  if (list && HasDiffFor(u, list->File.DateKey + 7)) return true;
  if (archive && HasDiffFor(u, archive->File.DateKey + 7)) return true;
  if (!list && archive) return true;
  return list && archive && archive->File.DateKey > list->File.DateKey;
}

int UpdateDefinition(UpdateContext& u) {
  ++u.Run.Run.ListCount;
  u.Run.Screen.ShowStep("Checking", u.Def.DefName, "files");
  u.Refresh();
  ScanForFiles(u);
  const bool magic = (u.Def.DescFlags & kDescMagic) != 0;
  // Taken after the scan and before any work, so that MagicJobs can tell whether the newest
  // archive has changed.
  const std::string listArchiveBefore = magic ? NewestPath(u, u.ListArchives) : std::string();
  const std::string diffArchiveBefore = magic ? NewestPath(u, u.DiffArchives) : std::string();

  int r = 0, updated = 0;
  // One round unpacks at most one list and applies at most one nodediff. Several weeks are caught
  // up by repeated rounds, for example 100 to 107 and then 107 to 114. Any result other than 0
  // ends them.
  while (r == 0) {
    if (!NeedsWork(u)) break;
    if (!u.Lists.Newest()) {
      if (FileNode* archive = u.ListArchives.Newest()) {
        r = UnpackFile(u, u.ListPattern, kSlotLstPath, u.Lists, archive);
        if (r == 0) ++updated;
      }
    } else if (u.ListArchives.Newest() && u.ListArchives.Newest()->File.DateKey > u.Lists.Newest()->File.DateKey) {
      RetireFile(u, u.Lists, u.Lists.Newest(), false);
      r = UnpackFile(u, u.ListPattern, kSlotLstPath, u.Lists, u.ListArchives.Newest());
      if (r == 0) ++updated;
    }
    if (FileNode* list = u.Lists.Newest()) {
      if ((u.Def.UpdateFlags & kUpdateApplyDiffs) && u.DiffNameUsable()) {
        const int32_t key = list->File.DateKey + 7;
        // The archive is opened only when no plain nodediff has the key. The result of the
        // unpacking is not looked at: if it fails, the search below finds nothing and the rounds
        // end.
        if (!u.Diffs.WithKey(key))
          if (FileNode* archive = u.DiffArchives.WithKey(key))
            UnpackFile(u, u.DiffPattern, kSlotLstPath, u.Diffs, archive);
        if (FileNode* diff = u.Diffs.WithKey(key)) {
          r = ApplyDiff(u, list, diff);
          if (r == 0) ++updated;
        } else {
          r = kDone;
        }
      } else {
        r = kDone;
      }
    }
    if (!u.Lists.Newest()) {
      // No warning for a definition without an index compiler, which keeps its list as an archive
      // only.
      if (u.ListNameUsable() && (u.Def.Options & kOptionsIndexMask) != 0) {
        u.Line("1Missing " + u.Def.ListName);
        u.CountWarning();
      }
      r = kDone;
    }
  }
  if (u.DiffNameUsable()) ExplainNoUpdate(u, u.Lists.Newest() ? u.Lists.Newest() : u.ListArchives.Newest());
  // Filing comes first, then the plain list may go, and the magic names are compared last, when
  // the archives are settled.
  FileLists(u);
  if ((u.Def.Options & kOptionsIndexMask) == 0) KeepOnlyArchive(u);
  if (magic) MagicJobs(u, listArchiveBefore, diffArchiveBefore);
  if (u.Lists.Newest() && updated > 0)
    RunCommand(u.Run, u.Def.PostUpdateCommand, u.PathOf(u.Lists.Newest()->File), u.Cfg.ExeSwap);
  if (u.Run.Run.RefreshDescriptions) RedescribeAll(u);
  u.Refresh();
  // However many weeks were caught up, the definition counts once.
  return updated > 0 ? 1 : 0;
}

void RedescribeAll(UpdateContext& u) {
  for (const std::string* pattern : {&u.ListPattern, &u.ListArcPattern, &u.DiffPattern, &u.DiffArcPattern}) {
    if (pattern->empty()) continue;
    std::string removal = *pattern;
    for (char& c : removal)
      if (c == '=' || c == '#') c = '?';
    u.AddDescJob(std::string(kRemovalDir) + removal, std::nullopt);
  }
  for (FileList* list : {&u.Lists, &u.ListArchives, &u.Diffs, &u.DiffArchives})
    for (FileNode* node = list->Newest(); node; node = node->NextFile())
      u.AddDescJob(u.PathOf(node->File), u.FileDescription(node->File));
}

void SelectDefinition(UpdateContext& u, const NodelistDef& def) {
  u.Def = def;
  u.ListPattern.clear();
  u.ListArcPattern.clear();
  u.DiffPattern.clear();
  u.DiffArcPattern.clear();
  u.Lists.Done();
  u.ListArchives.Done();
  u.Diffs.Done();
  u.DiffArchives.Done();
  u.Slots.Path[kSlotLstPath] = AddBackslash(def.OwnLstPath.empty() ? u.Cfg.LstPath : def.OwnLstPath);
  u.Slots.Path[kSlotBbsPath] = AddBackslash(def.OwnBbsPath.empty() ? u.Cfg.BbsPath : def.OwnBbsPath);
  const std::string inbound2 = AddBackslash(u.Cfg.Inbound2);
  // An inbound directory equal to the BBS directory is left empty, so that one directory does not
  // fill two slots.
  u.Slots.Path[kSlotInbound2] = EqualNoCase(inbound2, u.Slots.Path[kSlotBbsPath]) ? std::string() : inbound2;
  u.Run.CommandListDir = u.Slots.Path[kSlotLstPath];
  u.Run.CommandBbsDir = u.Slots.Path[kSlotBbsPath];
  // Must come before the patterns are built: with no archive name, "NODELIST" serves for both
  // "NODELIST.=##" and "NODELIST.###".
  if (WithoutTrailingSpaces(u.Def.ListArcName).empty()) u.Def.ListArcName = u.Def.ListName;
  if (WithoutTrailingSpaces(u.Def.DiffArcName).empty()) u.Def.DiffArcName = u.Def.DiffName;
  // An unusable name leaves its patterns empty, and RedescribeAll passes over empty ones.
  if (u.ListNameUsable()) {
    u.ListArcPattern = PatternOf(u.Def.ListArcName, ".=##");
    u.ListPattern = PatternOf(u.Def.ListName, ".###");
  }
  if (u.DiffNameUsable()) {
    u.DiffArcPattern = PatternOf(u.Def.DiffArcName, ".=##");
    u.DiffPattern = PatternOf(u.Def.DiffName, ".###");
  }
}

int ScanAndUpdate(UpdateContext& u) {
  ChangeDir(u.Cfg.LstPath);
  u.Run.Screen.DrawPanel(3);
  u.Slots.Path[kSlotOldPath] = AddBackslash(u.Cfg.OldPath);
  u.Slots.Path[kSlotInbound] = AddBackslash(u.Cfg.Inbound);
  u.Slots.Path[kSlotWork] = AddBackslash(u.Cfg.LstPath) + "$TX$\\";
  ReadState(u.Run.Run.HomeDir + "TARNIX.DAT", kVersionText, u.KnownFiles);
  for (const NodelistDef& def : u.Cfg.NodelistTable) {
    if ((def.UpdateFlags & kUpdateTakesPart) == 0) continue;
    SelectDefinition(u, def);
    u.Run.Run.UpdatedLists = static_cast<int16_t>(u.Run.Run.UpdatedLists + UpdateDefinition(u));
    // The nodes must be moved before the next SelectDefinition, which empties the four lists.
    u.Lists.MoveAllTo(u.NewState);
    u.ListArchives.MoveAllTo(u.NewState);
    u.Diffs.MoveAllTo(u.NewState);
    u.DiffArchives.MoveAllTo(u.NewState);
  }
  if (u.Run.Run.UpdatedLists > 0) RunPhaseCommands(u.Run, 0);
  return u.Run.Run.UpdatedLists;
}

}  // namespace tx
