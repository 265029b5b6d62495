/*
 * Drives the compile phase from finding the nodelist files to putting finished indexes in place.
 * RunCompilePhase fills one ListRun per definition through FindListFiles, ranks them with
 * OrderListsByDate and then calls the Compile function of each wanted index type with one shared
 * CompileContext. The other functions are steps for that work: IndexIsCurrent compares the lists
 * found with those recorded at the last build, BeginIndex prepares a target, and EndIndex records
 * the lists used and commits the output. All of them rely on the ListRun entries being filled
 * first.
 */
#include "compile/compile_driver.h"

#include <set>
#include <string>

#include "common/buffered_file.h"
#include "common/dates.h"
#include "common/errors.h"
#include "common/fileops.h"
#include "common/output_file.h"
#include "compile/sort.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "runner/execute.h"

namespace tx {
namespace {

// Day is the number from the file's extension, or 0 for a list whose configured name has an
// extension of its own.
void NoteFoundFile(ListRun& list, const plat::SearchRec& rec, uint16_t day) {
  list.CurrentFileDay = day;
  list.CurrentFile = rec.Name;
  list.CurrentFileTime = rec.Time;
  list.CurrentFileSize = static_cast<int32_t>(rec.Size);
}

// Each file under every spelling it has on the host: a reader that opens
// its index by a name of its own case may hold a copy whose name differs
// from ours in case only.
std::vector<std::string> EverySpelling(const std::vector<std::string>& files) {
  std::vector<std::string> all;
  for (const std::string& file : files) {
    std::vector<std::string> names;
    // When the lookup fails or finds nothing, the name as given stays in the result, so no file
    // drops out of the check.
    if (plat::FindSpellings(file, names) != 0 || names.empty()) {
      all.push_back(file);
      continue;
    }
    for (const std::string& name : names) all.push_back(DirectoryOf(file) + name);
  }
  return all;
}

}  // namespace

void OutputFileRecord::Add(std::string name) {
  // An empty string marks a free slot, so no more names are kept than there are slots.
  for (auto& slot : Names)
    if (slot.empty()) {
      slot = std::move(name);
      return;
    }
}

std::vector<std::string> OutputFileRecord::List() const {
  std::vector<std::string> list;
  for (const auto& n : Names)
    if (!n.empty()) list.push_back(n);
  return list;
}

CompileContext::CompileContext(RunContext& run, Mailer& mailer)
    : Run(run), Cfg(run.Cfg), MailerControl(mailer), Counters(run.Counters), Parser(run.Cfg, run.Counters) {
  Work.Directory = run.WorkDir;
  // The callback keeps a reference to the run's screen, so the run context must outlive this
  // object.
  Work.Progress = [&screen = run.Screen](int32_t value, int32_t total) { screen.ShowProgress(value, total); };
}

// Target 0 asks only whether the list is switched on. Otherwise each bit of target must be set:
// options 2 do not satisfy target 6, while options 7 do.
bool TakesPart(const NodelistDef& def, uint16_t target) {
  if ((def.UpdateFlags & 1) == 0) return false;
  return target == 0 || (def.Options & target) == target;
}

std::string ListDirectory(const Configuration& cfg, const NodelistDef& def) {
  return AddBackslash(def.OwnLstPath.empty() ? cfg.LstPath : def.OwnLstPath);
}

int FindListFiles(RunContext& ctx, bool& missing) {
  // Fresh entries, one for each definition, drop whatever an earlier search left behind.
  ctx.Lists.assign(ctx.Cfg.NodelistTable.size(), ListRun{});
  int found = 0;
  for (const NodelistDef& def : ctx.Cfg.NodelistTable) {
    if (!TakesPart(def, 0) || (def.Options & kCompiledTargets) == 0) continue;
    ListRun& list = ctx.ListOf(def);
    std::string dir = ListDirectory(ctx.Cfg, def);
    // The configured name stands in until a file is found, so a missing list still has a name to
    // compare and record.
    list.CurrentFile = def.ListName;
    plat::SearchRec rec;
    bool have = false;
    // A name with a dot is looked up as it is; one without is a family of files numbered by
    // extension, of which the highest number wins.
    if (def.ListName.find('.') != std::string::npos) {
      if (FindFiles(dir + def.ListName, rec) == 0) {
        have = true;
        NoteFoundFile(list, rec, 0);
      }
    } else {
      // Starting below zero lets a file with the extension 000 count as found.
      int best = -1;
      for (int e = FindFiles(dir + def.ListName + ".???", rec); e == 0; e = FindNextFile(rec)) {
        size_t dot = rec.Name.rfind('.');
        std::string ext = dot == std::string::npos ? "" : rec.Name.substr(dot + 1);
        // This test has to come before std::stoi, which throws when it is given no digits.
        if (ext.empty() || ext.find_first_not_of("0123456789") != std::string::npos) continue;
        int day = std::stoi(ext);
        // With 358 and 365 present, 365 is kept in whichever order the search returns them.
        if (day >= 1000 || day <= best) continue;
        best = day;
        NoteFoundFile(list, rec, static_cast<uint16_t>(day));
      }
      have = best >= 0;
    }
    if (have) {
      ++found;
    } else {
      ctx.Line("1Cannot find " + def.ListName);
      ctx.CountWarning();
      list.Missing = true;
      // The flag is only ever set here, so the caller must pass it in as false.
      missing = true;
    }
  }
  return found;
}

// Gives DateOrder 1 to the newest list, 2 to the next and so on, picking the newest unranked one
// in each round; 0 means not ranked yet. Among equal times the later definition comes first: times
// 50, 70, 70 get the orders 3, 2, 1.
void OrderListsByDate(RunContext& ctx) {
  auto eligible = [](const NodelistDef& d) { return TakesPart(d, 0) && (d.Options & kCompiledTargets) != 0; };
  auto timeOf = [&ctx](const NodelistDef& d) {
    const ListRun& list = ctx.ListOf(d);
    // A missing list counts as time 0 and so sorts behind the lists with a real date.
    return list.Missing ? 0 : list.CurrentFileTime;
  };
  for (uint8_t order = 1;; ++order) {
    const NodelistDef* newest = nullptr;
    for (const NodelistDef& def : ctx.Cfg.NodelistTable) {
      if (!eligible(def) || ctx.ListOf(def).DateOrder != 0) continue;
      if (!newest || timeOf(def) >= timeOf(*newest)) newest = &def;
    }
    if (!newest) break;
    ctx.ListOf(*newest).DateOrder = order;
  }
}

// A file whose size cannot be read counts as missing; one of exactly the minimum size is large
// enough.
bool MissingOrSmall(std::string_view path, int64_t minimum) {
  int64_t size = 0;
  return plat::GetFileSize(path, size) != 0 || size < minimum;
}

bool HostFileHasExactName(std::string_view dosPath) {
  std::string host;
  if (plat::DosToHost(dosPath, host) != 0 || !FileExists(dosPath)) return false;
  const size_t slash = host.rfind('/'), backslash = dosPath.rfind('\\');
  const std::string_view name = dosPath.substr(backslash == std::string_view::npos ? 0 : backslash + 1);
  return std::string_view(host).substr(slash == std::string::npos ? 0 : slash + 1) == name;
}

// Compares the translated host paths, so two DOS spellings that lead to one host path match. A
// path that cannot be translated matches nothing, not even itself.
bool SameHostFile(std::string_view a, std::string_view b) {
  std::string hostA, hostB;
  return plat::DosToHost(a, hostA) == 0 && plat::DosToHost(b, hostB) == 0 && hostA == hostB;
}

// Returns false when the mailer pause fails or an index file is in use; the index must then not be
// built. The names in ctx.Outputs have to be filled in before the call, because the clean-up and
// the in-use check both work from them.
bool BeginIndex(CompileContext& ctx, std::string_view separator, uint8_t defaultExclusion, uint16_t target) {
  if (!ctx.MailerControl.Pause()) return false;
  ctx.Counters.Clear();
  ctx.Parser.BeginCompilation(target, separator, defaultExclusion);
  ctx.Target = target;
  // Set before the in-use check, so an index turned away there still counts when RunCompilePhase
  // decides whether to call RunPhaseCommands.
  ctx.CompiledTargets |= target;
  ctx.Run.Screen.DrawPanel(4);
  CleanWorkFiles(ctx.Work, {});
  const std::vector<std::string> files = ctx.Outputs.List();
  // Upper case makes differing spellings of one directory fall together, so each is cleaned once.
  std::set<std::string> directories;
  for (const std::string& file : files) directories.insert(UpperCase(DirectoryOf(file)));
  for (const std::string& directory : directories) RemoveLeftoverTemporaries(directory);
  int error = FilesInUse(EverySpelling(files));
  if (error != 0) {
    ctx.Run.Line("1" + std::string(IndexCodeOf(target)) + " index files are currently in use");
    ctx.Run.CountWarning();
    ctx.Run.Refresh();
    return false;
  }
  return true;
}

// The index is current when the included file and the lists taking part pair off exactly: each
// two-word line must match a different list by path and time, and no list may be left over.
bool IndexIsCurrent(const RunContext& ctx, uint16_t target, std::string_view includedFile) {
  const Configuration& cfg = ctx.Cfg;
  int remaining = 0;
  for (const NodelistDef& def : cfg.NodelistTable)
    if (TakesPart(def, target)) ++remaining;

  ScopedErrorHandler silent(SilentReporter);
  BufferedFile file;
  // The result of the open is not tested here; a failure shows in FirstErrorCode() at the end and
  // makes the answer false.
  file.Open(includedFile, kModeReadLines, 4096);
  bool matched = true;
  std::set<const NodelistDef*> seen;  // a list named twice must not stand in for another
  while (matched) {
    file.Read(0);
    if (file.AtEnd) break;
    std::string line(reinterpret_cast<const char*>(file.Data), static_cast<size_t>(file.Length));
    // Control characters such as tabs and line ends become blanks, so they separate words instead
    // of sticking to them.
    for (char& c : line)
      if (static_cast<unsigned char>(c) < ' ') c = ' ';
    // A semicolon starts a comment that runs to the end of the line.
    if (auto semi = line.find(';'); semi != std::string::npos) line.resize(semi);
    std::vector<std::string> words;
    for (size_t pos = 0; pos < line.size();) {
      size_t start = line.find_first_not_of(' ', pos);
      if (start == std::string::npos) break;
      size_t end = line.find(' ', start);
      if (end == std::string::npos) end = line.size();
      words.push_back(line.substr(start, end - start));
      pos = end;
    }
    if (words.size() != 2) continue;
    const NodelistDef* match = nullptr;
    for (const NodelistDef& def : cfg.NodelistTable) {
      if (!TakesPart(def, target) || seen.count(&def)) continue;
      const ListRun& list = ctx.ListOf(def);
      if (!EqualNoCase(ListDirectory(cfg, def) + list.CurrentFile, words[0])) continue;
      // The time is compared as signed decimal text, the form WriteIncludedLists writes:
      // 2200000000 appears as -2094967296 on both sides.
      if (std::to_string(static_cast<int32_t>(list.CurrentFileTime)) != words[1]) continue;
      match = &def;
      break;
    }
    if (match) {
      seen.insert(match);
      --remaining;
    } else {
      // One line without a partner is enough: a list used for the last build has changed, or no
      // longer takes part.
      matched = false;
    }
  }
  file.Close(true);
  // A remainder above zero means that a list takes part now which the file does not mention.
  return FirstErrorCode() == 0 && remaining == 0 && matched;
}

void WriteIncludedLists(const RunContext& ctx, uint16_t target, std::string_view includedFile) {
  BufferedFile file;
  if (file.Open(includedFile, kModeWriteNew, 4096) != 0) return;
  for (const NodelistDef& def : ctx.Cfg.NodelistTable) {
    if (!TakesPart(def, target)) continue;
    const ListRun& list = ctx.ListOf(def);
    // A list that could not be read is left out, so the next run builds the
    // index again.
    if (list.Unreadable) continue;
    std::string line = ListDirectory(ctx.Cfg, def) + list.CurrentFile + " " +
                       std::to_string(static_cast<int32_t>(list.CurrentFileTime)) + "\r\n";
    file.Write(line.data(), static_cast<int32_t>(line.size()));
  }
  file.Close(true);
}

void EndIndex(CompileContext& ctx, std::string_view screenCode, uint32_t startTime, std::string_view workFile,
              uint16_t target, std::string_view includedFile) {
  if (!workFile.empty()) FileDelete(workFile);
  // The record is written before the commit, to the path that Output.Add returns, so it is
  // committed along with the index files.
  if (!includedFile.empty()) WriteIncludedLists(ctx.Run, target, ctx.Output.Add(includedFile));
  ctx.Output.Commit();
  ctx.Run.Line("5" + std::string(screenCode) + " active for " + Elapsed(startTime));
  ctx.Target = 0;
}

void RunCompilePhase(RunContext& run, Mailer& mailer, std::span<const IndexType> types) {
  if (!run.Run.DoCompile) return;
  bool missing = false;
  // With no index wanted the search is skipped altogether, and the same warning covers both cases.
  if (run.Run.IndexTargets == 0 || FindListFiles(run, missing) == 0) {
    run.Line("3There are no nodelist files to compile");
    run.CountWarning();
    return;
  }
  run.Screen.ShowWide("Checking previous compilations");
  // FindListFiles has already reported each missing list, so the phase can end here without
  // another message.
  if (run.Cfg.QuitNoFind && missing) return;
  OrderListsByDate(run);
  CompileContext ctx(run, mailer);
  for (const IndexType& type : types) {
    if ((run.Run.IndexTargets & type.Bit) == 0 || type.Compile == nullptr) continue;
    // File names and uncommitted output of the previous type are dropped, so a Compile that
    // stopped halfway leaves nothing for the next one to commit.
    ctx.Outputs.Clear();
    ctx.Output.Discard();
    type.Compile(ctx);
  }
  // Runs once after all the types, and only if BeginIndex got as far as marking a target.
  if (ctx.CompiledTargets != 0) RunPhaseCommands(run, 1);
}

}  // namespace tx
