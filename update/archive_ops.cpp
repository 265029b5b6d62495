/*
 * Unpacks, packs and repacks lists and nodediffs, and enters the results in the file lists. Each
 * of the three operations prepares the work directory, has RunArchiver work there, moves the
 * result to its target slot and then inserts a node and queues a description job. The work
 * directory is shared, so its content is good for one operation only. Originals are packed from
 * copies, and a repacked archive is retired after its successor is in place.
 */
#include "update/archive_ops.h"

#include <vector>

#include "common/dates.h"
#include "common/fileops.h"
#include "runner/execute.h"
#include "update/archive/archive_names.h"
#include "update/moves.h"

namespace tx {
namespace {

const ArchiverDef* Packer(UpdateContext& u, int kind) {
  const int number = kind == kNodelistKind ? u.Def.ListArchiver : u.Def.DiffArchiver;
  // Numbers outside 1 to 9 give null, which makes MakeArchiveName refuse; Entry itself would index
  // past its array.
  if (number < 1 || number > 9) return nullptr;
  return &u.Archivers.Entry(kOpPack, number).Def;
}

struct FoundFile {
  std::string Name;
  uint32_t Time = 0;
};

std::vector<FoundFile> FilesIn(const std::string& dir) {
  std::vector<FoundFile> found;
  plat::SearchRec rec;
  // All names are collected before the caller acts on them, so moving files out of the directory
  // can't disturb the search. dir must end in a separator.
  for (int rc = FindFiles(dir + "*.*", rec); rc == 0; rc = FindNextFile(rec)) found.push_back({rec.Name, rec.Time});
  return found;
}

bool Find(const std::string& path, FoundFile& file) {
  plat::SearchRec rec;
  if (FindFiles(path, rec) != 0) return false;
  file = {rec.Name, rec.Time};
  return true;
}

// The name of the single file a "###" pattern packs.
std::string SourceName(std::string_view plainPattern, const NodelistFile& file) {
  std::string base = BaseName(plainPattern);
  const std::string own = BaseName(file.FileName);
  for (size_t i = 0; i < base.size(); ++i)
    if (base[i] == '?' && i < own.size()) base[i] = own[i];
  std::string ext = Extension(file.FileName);
  // Without a three-digit extension the day comes from the date key, padded so that day 9 becomes
  // "009".
  if (!IsDigits(ext, 3)) {
    int y = 0, m = 0, d = 0;
    JulianToDate(file.DateKey, y, m, d);
    ext = PadNumber(DayOfYear(y, m, d), 3);
  }
  return base + "." + ext;
}

}  // namespace

void ReportDroppedEntries(UpdateContext& u, std::string_view archiveName, const std::vector<std::string>& dropped) {
  if (dropped.empty()) return;
  // One warning is counted per archive, however many entries were dropped.
  u.CountWarning();
  for (const std::string& name : dropped)
    u.Line("1" + std::string(archiveName) + " holds " + name + ", which is no plain file: removed unread");
}

// Returns 0 when a matching file was found, 1 when the archiver failed and 5 when the archive held
// nothing that fits the pattern.
int UnpackFile(UpdateContext& u, std::string_view plainPattern, int targetSlot, FileList& target,
               FileNode* archive) {
  const std::string& work = u.PrepareWorkDir();
  u.Line("3Unpacking " + archive->File.FileName);
  const std::string archivePath = u.PathOf(archive->File);
  ExecRecord record;
  int number = archive->File.Archiver;
  std::vector<std::string> dropped;
  bool ok = RunArchiver(u.Archivers, u.ArchiverRun, kOpUnpack, number, work, archivePath, "", record, &dropped);
  // The number detected is kept on the node even if unpacking failed, so later steps know the
  // archiver.
  if (number >= 1 && number <= 9) archive->File.Archiver = static_cast<uint8_t>(number);
  if (!ok) {
    ReportUnpackRun(u.Run, record);
    return 1;
  }
  ReportDroppedEntries(u, archive->File.FileName, dropped);
  bool first = true;
  NodelistFile made;
  for (const FoundFile& found : FilesIn(work)) {
    if (!PatternMatch(found.Name, plainPattern)) continue;
    // Starting from the archive's record passes on its date key; name, time, archiver and slot are
    // then set for the unpacked file.
    NodelistFile file = archive->File;
    file.FileName = found.Name;
    file.FileTime = found.Time;
    file.Archiver = 0;
    file.Slot = kSlotWork;
    // A target slot of 0 leaves the file in the work directory.
    if (targetSlot > 0) MoveFile(u, false, targetSlot, file);
    // Every matching file is handled, but just the first is entered in the target list.
    if (first) made = file;
    first = false;
  }
  if (first) {
    u.Line("1Archive contains no valid files " + archivePath);
    u.CountWarning();
    return 5;
  }
  u.Insert(target, made);
  u.AddDescJob(u.PathOf(made), u.FileDescription(made));
  return 0;
}

int ArchiveFile(UpdateContext& u, int kind, int targetSlot, std::string_view archivePattern,
                std::string_view plainPattern, FileNode* node, FileList& archives) {
  const std::string work = u.PrepareWorkDir();
  std::string archiveName;
  // An unusable pattern or a missing packer ends the operation here, before anything is copied or
  // logged.
  if (!MakeArchiveName(archivePattern, node->File, Packer(u, kind), archiveName)) return 1;
  u.Line("2Archiving " + archiveName);
  // Every archiver gets bare names in the work directory, so that none
  // stores a directory.
  std::vector<std::string> sources;
  // A "###" pattern packs the one file whose name is worked out from the node; other patterns take
  // all matching files in the node's directory.
  if (Extension(plainPattern) == "###") {
    sources.push_back(SourceName(plainPattern, node->File));
  } else {
    for (const FoundFile& found : FilesIn(u.Slots.Path[node->File.Slot]))
      if (PatternMatch(found.Name, plainPattern)) sources.push_back(found.Name);
  }
  for (const std::string& name : sources) {
    if (sources.size() > 1 || Extension(plainPattern) != "###") u.Line("2-including " + name);
    // The files are copied, so the originals stay where they are whatever the archiver does.
    if (FileCopy(u.Slots.Path[node->File.Slot] + name, work + name) != 0) {
      u.Line("1Error copying file " + name);
      u.CountError();
      return 1;
    }
  }
  // "*.*" packs the whole work directory, which is why nothing but the copies should be in it.
  const std::string files = Extension(plainPattern) == "###" && !sources.empty() ? sources.front() : "*.*";
  ExecRecord record;
  int number = kind == kNodelistKind ? u.Def.ListArchiver : u.Def.DiffArchiver;
  if (!RunArchiver(u.Archivers, u.ArchiverRun, kOpPack, number, work, work + archiveName, files, record)) {
    ReportRun(u.Run, record);
    return 1;
  }
  NodelistFile made;
  made.FileName = archiveName;
  made.Slot = kSlotWork;
  made.DateKey = node->File.DateKey;
  made.Archiver = static_cast<uint8_t>(number);
  // The archive takes over the time of the file it was made from. This is done before the move,
  // while its path is still known to be in the work directory.
  plat::SetFileTime(work + archiveName, node->File.FileTime);
  if (targetSlot > 0 && MoveFile(u, false, targetSlot, made) != 0) return 1;
  FoundFile found;
  // Name and time are read back from disk, so the node records what the file system holds.
  if (!Find(u.PathOf(made), found)) return 1;
  made.FileName = found.Name;
  made.FileTime = found.Time;
  u.Insert(archives, made);
  u.AddDescJob(u.PathOf(made), u.FileDescription(made));
  return 0;
}

int RepackFile(UpdateContext& u, int kind, std::string_view archivePattern, int targetSlot, FileNode* archive,
               FileList& archives) {
  const std::string work = u.PrepareWorkDir();
  std::string newName;
  if (!MakeArchiveName(archivePattern, archive->File, Packer(u, kind), newName)) return 1;
  // An archive that already has the right name is left alone. Below, this also means that retiring
  // the old one can't hit the new one by name.
  if (EqualNoCase(newName, archive->File.FileName)) return 1;
  u.Line("3Repacking " + archive->File.FileName + " to " + newName);
  ExecRecord record;
  int number = archive->File.Archiver;
  std::vector<std::string> dropped;
  if (!RunArchiver(u.Archivers, u.ArchiverRun, kOpUnpack, number, work, u.PathOf(archive->File), "", record,
                   &dropped)) {
    ReportUnpackRun(u.Run, record);
    return 1;
  }
  ReportDroppedEntries(u, archive->File.FileName, dropped);
  int packer = kind == kNodelistKind ? u.Def.ListArchiver : u.Def.DiffArchiver;
  // Everything the unpacking left is packed again, with the configured packer instead of the one
  // that made the old archive.
  if (!RunArchiver(u.Archivers, u.ArchiverRun, kOpPack, packer, work, work + newName, "*.*", record)) {
    ReportRun(u.Run, record);
    return 1;
  }
  NodelistFile made;
  made.FileName = newName;
  made.Slot = kSlotWork;
  made.DateKey = archive->File.DateKey;
  made.Archiver = static_cast<uint8_t>(packer);
  plat::SetFileTime(work + newName, archive->File.FileTime);
  // Until this move succeeds the old archive and its node are untouched, so a failure up to here
  // loses nothing.
  if (MoveFile(u, false, targetSlot, made) != 0) return 1;
  FoundFile found;
  if (!Find(u.PathOf(made), found)) return 1;
  made.FileName = found.Name;
  made.FileTime = found.Time;
  RetireFile(u, archives, archive, true);
  u.Insert(archives, made);
  u.AddDescJob(u.PathOf(made), u.FileDescription(made));
  return 0;
}

}  // namespace tx
