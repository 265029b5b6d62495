/*
 * Looks after the work directory and turns file changes into description jobs. The directory is
 * made on first demand, emptied on later ones and removed with the context; workCreated_ records
 * that this context made it, and without that nothing is removed. Jobs and descriptions draw on
 * Def and the patterns, so these must be set for the current definition before the calls.
 */
#include "update/update_context.h"

#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "platform/files.h"
#include "platform/work_tree.h"

namespace tx {

// The context keeps references to `run` and its configuration, so `run` must outlive it.
UpdateContext::UpdateContext(RunContext& run)
    : Run(run), Cfg(run.Cfg), Archivers(run.Cfg), Names(BuiltInArchiverNames()) {
  ArchiverRun.ComSpec = run.Run.ComSpec;
  ArchiverRun.TmpPath = run.Cfg.TmpPath;
}

UpdateContext::~UpdateContext() { RemoveWorkDir(); }

const std::string& UpdateContext::PrepareWorkDir() {
  const std::string& path = Slots.Path[kSlotWork];
  if (!workCreated_) {
    bool made = false;
    if (!path.empty()) {
      // Whatever a killed run (or anybody) left under the name goes, a link
      // as a link; the directory is then made new, for this user only.
      plat::RemoveTreeContents(path, true);
      made = plat::MakePrivateDirectory(path) == 0;
    }
    if (!made) {
      Line("1Unable to create path " + path);
      CountError();
      Halt(kExitBadPath);
    }
    workCreated_ = true;
  } else if (plat::IsRealDirectory(path)) {
    plat::RemoveTreeContents(path, false);
  } else {
    // Something took the directory's place meanwhile: start again.
    workCreated_ = false;
    // Goes one level deep at most: with the flag cleared, the call either makes the directory or
    // halts.
    return PrepareWorkDir();
  }
  return path;
}

void UpdateContext::RemoveWorkDir() {
  if (!workCreated_) return;
  // Cleared first, so a second call, such as the destructor's, does nothing.
  workCreated_ = false;
  const std::string& path = Slots.Path[kSlotWork];
  // Leaves the work directory in case it is the current one, which some systems refuse to remove.
  ChangeDir(Cfg.LstPath);
  plat::RemoveTreeContents(path, true);
}

// A path without text stands for a file that is no longer there.
void UpdateContext::AddDescJob(std::string_view path, std::optional<std::string> text) {
  Jobs.Add(path, std::move(text), Def.DescFlags, Def.RaAttr);
}

void UpdateContext::AddMagicJob(std::string_view baseName, std::optional<std::string> path) {
  if ((Def.DescFlags & kDescMagic) == 0) return;
  std::string name;
  // Wildcards are dropped from the name: "NET?" becomes "NET".
  for (char c : baseName)
    if (c != '?' && c != '*') name += c;
  Jobs.Add(std::string(kMagicDir) + name, std::move(path), Def.DescFlags, Def.RaAttr);
}

std::string UpdateContext::FileDescription(NodelistFile& file) {
  const std::string* templ = nullptr;
  // The list patterns are tried first, so a name matching both kinds gets the list template.
  if (PatternMatch(file.FileName, ListArcPattern) || PatternMatch(file.FileName, ListPattern))
    templ = &Def.ListDescTemplate;
  else if (PatternMatch(file.FileName, DiffArcPattern) || PatternMatch(file.FileName, DiffPattern))
    templ = &Def.DiffDescTemplate;
  // Leaves before the archiver is looked for, so without a template the file is not examined.
  if (templ == nullptr || templ->empty()) return {};
  const std::string ext = Extension(file.FileName);
  // An extension that begins with a digit belongs to a plain file, which has no archiver. A number
  // found is stored in the record and spares later calls the search.
  if (file.Archiver == 0 && !ext.empty() && !(ext[0] >= '0' && ext[0] <= '9')) {
    int number = 0;
    std::string reason;
    DetectArchiver(Archivers, PathOf(file), kOpUnpack, number, reason);
    file.Archiver = static_cast<uint8_t>(number);
  }
  DescFacts facts;
  facts.Net = Def.DefName;
  facts.DateKey = file.DateKey;
  facts.CurrentYear = Run.Run.Today.Year;
  // Only 1 to 9 are looked up; otherwise the archiver name keeps its default.
  if (file.Archiver >= 1 && file.Archiver <= 9) facts.ArchiverName = Archivers.Entry(kOpUnpack, file.Archiver).Def.Extension;
  return ExpandDescription(*templ, facts);
}

}  // namespace tx
