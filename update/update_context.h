// What the update phase works with: the run, the directory slots, the
// definition being processed with its patterns and file lists, the state of
// the files seen, the description jobs, the archivers and the work directory.
#pragma once

#include <string>
#include <string_view>

#include "config/configuration.h"
#include "fileareas/jobs/desc_jobs.h"
#include "runcontrol/run_context.h"
#include "update/archive/archivers.h"
#include "update/files/file_names.h"
#include "update/files/insert_file.h"
#include "update/files/nodelist_file.h"
#include "update/files/slots.h"

namespace tx {

// UpdateFlags of a definition.
enum UpdateFlagBits : uint16_t { kUpdateTakesPart = 1, kUpdateApplyDiffs = 2, kUpdateFileLists = 4 };
// ArchiveFlags of a definition.
enum ArchiveFlagBits : uint16_t {
  kArchiveNode = 0x01,
  kArchiveForceNode = 0x02,
  kArchiveDiff = 0x04,
  kArchiveForceDiff = 0x08,
  kArchiveEraseOld = 0x10,
  kArchiveDayFromExtension = 0x20,
};
inline constexpr uint16_t kOptionsIndexMask = 0x6FF;
inline constexpr uint16_t kOptionsFromText = 0x80;

enum ListKindOfFile : int { kNodelistKind = 1, kNodediffKind = 2 };

class UpdateContext {
 public:
  explicit UpdateContext(RunContext& run);
  UpdateContext(const UpdateContext&) = delete;
  UpdateContext& operator=(const UpdateContext&) = delete;
  ~UpdateContext();

  RunContext& Run;
  const Configuration& Cfg;
  SlotTable Slots;
  ArchiverTable Archivers;
  ArchiverSettings ArchiverRun;
  const ArchiverNames& Names;

  // The definition being processed (a copy) and what is built from it.
  NodelistDef Def;
  std::string ListPattern, ListArcPattern, DiffPattern, DiffArcPattern;
  FileList Lists, ListArchives, Diffs, DiffArchives;

  FileList KnownFiles, NewState;
  DescJobs Jobs;

  void Line(std::string_view text) { Run.Line(text); }
  void CountError() { Run.CountError(); }
  void CountWarning() { Run.CountWarning(); }
  void Refresh() { Run.Refresh(); }

  bool ListNameUsable() const { return IsUsableName(Def.ListName); }
  bool DiffNameUsable() const { return IsUsableName(Def.DiffName); }
  std::string PathOf(const NodelistFile& file) const { return Slots.PathOf(file); }
  InsertOutcome Insert(FileList& list, const NodelistFile& record) {
    return InsertFile(list, record, Names, Slots, Run);
  }

  // The work directory: slot 6, LstPath + "$TX$\". Made new on first use in a
  // run (whatever stood under its name goes first) and emptied on every
  // use; an error that it cannot be made ends the run with exit code 108.
  const std::string& PrepareWorkDir();
  void RemoveWorkDir();

  // Jobs for the file areas, with the current definition's targets.
  void AddDescJob(std::string_view path, std::optional<std::string> text);
  void AddMagicJob(std::string_view baseName, std::optional<std::string> path);
  // The description of a file from the definition's templates; finds its
  // archiver first when that is not known yet.
  std::string FileDescription(NodelistFile& file);

 private:
  bool workCreated_ = false;
};

}  // namespace tx
