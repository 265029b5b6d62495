#include "update/update_phase.h"

#include <set>
#include <vector>

#include "common/dates.h"
#include "common/errors.h"
#include "common/fileops.h"
#include "common/output_file.h"
#include "platform/work_tree.h"
#include "update/driver.h"
#include "update/files/state_file.h"
#include "update/update_context.h"

namespace tx {
namespace {

// Another program may be writing a temporary of its own in the program's
// directory (nlsetup saving TARNIX.BIN): there only old ones go.
constexpr int32_t kForeignTemporaryAge = 3600;

void RemoveTemporaries(const std::string& directory, int32_t olderThan) {
  if (directory.empty()) return;
  std::vector<std::string> names;
  plat::SearchRec rec;
  for (int rc = FindFiles(AddBackslash(directory) + kOutputTempPattern, rec); rc == 0; rc = FindNextFile(rec))
    if (olderThan == 0 || Age(rec.Time) > olderThan) names.push_back(rec.Name);
  for (const std::string& name : names) FileDelete(AddBackslash(directory) + name);
}

// What a run killed in the middle of putting a file in place left behind.
void RemoveLeftovers(const RunContext& ctx) {
  const Configuration& cfg = ctx.Cfg;
  std::set<std::string> dirs;
  for (const std::string* dir : {&cfg.Inbound, &cfg.Inbound2, &cfg.LstPath, &cfg.BbsPath, &cfg.OldPath})
    if (!dir->empty()) dirs.insert(UpperCase(AddBackslash(*dir)));
  for (const NodelistDef& def : cfg.NodelistTable)
    for (const std::string* dir : {&def.OwnLstPath, &def.OwnBbsPath})
      if (!dir->empty()) dirs.insert(UpperCase(AddBackslash(*dir)));
  for (const std::string& dir : dirs) RemoveTemporaries(dir, 0);
  // The work directory of a run that did not get to remove it.
  if (!cfg.LstPath.empty()) plat::RemoveTreeContents(AddBackslash(cfg.LstPath) + "$TX$", true);
  RemoveTemporaries(ctx.Run.HomeDir, kForeignTemporaryAge);
}

}  // namespace

int RunUpdatePhase(RunContext& ctx, std::span<const DescUpdater> updaters) {
  RemoveLeftovers(ctx);
  UpdateContext u(ctx);
  const int updated = ScanAndUpdate(u);
  u.RemoveWorkDir();
  const std::string statePath = ctx.Run.HomeDir + "TARNIX.DAT";
  if (int rc = WriteState(statePath, kVersionText, u.NewState); rc != 0) {
    ctx.CountError();
    ctx.Line("1Error writing " + statePath + ": " + ErrorText(rc));
  }
  u.KnownFiles.Done();
  u.NewState.Done();
  for (DescUpdater updater : updaters) updater(ctx, u.Jobs);
  u.Jobs.Clear();
  ctx.CommandListDir.clear();
  ctx.CommandBbsDir.clear();
  return updated;
}

}  // namespace tx
