#include "compile/compile_driver.h"

#include <set>
#include <string>

#include "common/buffered_file.h"
#include "common/dates.h"
#include "common/errors.h"
#include "common/fileops.h"
#include "common/textout.h"
#include "compile/index_table.h"
#include "compile/sort.h"
#include "mailer/freeze.h"
#include "platform/files.h"
#include "runcontrol/logchannel.h"
#include "runcontrol/runstate.h"
#include "runner/execute.h"

namespace tx {
namespace {

struct PhaseState {
  OutputFileRecord outputs;
  uint16_t target = 0;
  uint16_t compiledTargets = 0;
  NodelistParser* parser = nullptr;
};

PhaseState& State() {
  static PhaseState state;
  return state;
}

void NoteFoundFile(NodelistDef& def, const plat::SearchRec& rec, uint16_t day) {
  def.CurrentFileDay = day;
  def.CurrentFile = rec.Name;
  def.CurrentFileTime = rec.Time;
  def.CurrentFileSize = static_cast<int32_t>(rec.Size);
}

}  // namespace

void OutputFileRecord::Add(std::string name) {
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

OutputFileRecord& OutputFiles() { return State().outputs; }

NodelistParser& Parser() {
  static NodelistParser parser(Cfg);
  return parser;
}

uint16_t CurrentTarget() { return State().target; }

void ResetCompilePhase() {
  State().outputs.Clear();
  State().target = 0;
  State().compiledTargets = 0;
}

bool TakesPart(const NodelistDef& def, uint16_t target) {
  if ((def.UpdateFlags & 1) == 0) return false;
  return target == 0 || (def.Options & target) == target;
}

std::string ListDirectory(const NodelistDef& def) {
  return AddBackslash(def.OwnLstPath.empty() ? Cfg.LstPath : def.OwnLstPath);
}

int FindListFiles(bool& missing) {
  int found = 0;
  for (NodelistDef& def : Cfg.NodelistTable) {
    if (!TakesPart(def, 0) || (def.Options & kCompiledTargets) == 0) continue;
    std::string dir = ListDirectory(def);
    def.CurrentFile = def.ListName;
    def.CurrentFileDay = 0;
    def.CurrentFileTime = 0;
    def.CurrentFileSize = 0;
    plat::SearchRec rec;
    bool have = false;
    if (def.ListName.find('.') != std::string::npos) {
      if (FindFiles(dir + def.ListName, rec) == 0) {
        have = true;
        NoteFoundFile(def, rec, 0);
      }
    } else {
      int best = -1;
      for (int e = FindFiles(dir + def.ListName + ".???", rec); e == 0; e = FindNextFile(rec)) {
        size_t dot = rec.Name.rfind('.');
        std::string ext = dot == std::string::npos ? "" : rec.Name.substr(dot + 1);
        if (ext.empty() || ext.find_first_not_of("0123456789") != std::string::npos) continue;
        int day = std::stoi(ext);
        if (day >= 1000 || day <= best) continue;
        best = day;
        NoteFoundFile(def, rec, static_cast<uint16_t>(day));
      }
      have = best >= 0;
    }
    if (have) {
      ++found;
    } else {
      SayLine("1Cannot find " + def.ListName);
      ++Run.WarningCount;
      def.Options |= kListMissing;
      missing = true;
    }
  }
  return found;
}

void OrderListsByDate() {
  auto eligible = [](const NodelistDef& d) { return TakesPart(d, 0) && (d.Options & kCompiledTargets) != 0; };
  for (uint8_t order = 1;; ++order) {
    NodelistDef* newest = nullptr;
    for (NodelistDef& def : Cfg.NodelistTable) {
      if (!eligible(def) || def.DateOrder != 0) continue;
      uint32_t time = (def.Options & kListMissing) ? 0 : def.CurrentFileTime;
      uint32_t best = newest ? ((newest->Options & kListMissing) ? 0 : newest->CurrentFileTime) : 0;
      if (!newest || time >= best) newest = &def;
    }
    if (!newest) break;
    newest->DateOrder = order;
  }
}

bool MissingOrSmall(std::string_view path, int64_t minimum) {
  int64_t size = 0;
  return plat::GetFileSize(path, size) != 0 || size < minimum;
}

bool BeginIndex(std::string_view separator, uint8_t defaultExclusion, uint16_t target) {
  if (!PauseMailer()) return false;
  Counters.Clear();
  Parser().BeginCompilation(target, separator, defaultExclusion);
  State().target = target;
  State().compiledTargets |= target;
  DrawPanel(4);
  int error = CleanWorkFiles(false, OutputFiles().List());
  if (error != 0) {
    SayLine("1" + std::string(IndexCodeOf(target)) + " index files are currently in use");
    ++Run.WarningCount;
    RefreshPanel();
    return false;
  }
  return true;
}

bool IndexIsCurrent(uint16_t target, std::string_view includedFile) {
  int remaining = 0;
  for (const NodelistDef& def : Cfg.NodelistTable)
    if (TakesPart(def, target)) ++remaining;

  ScopedErrorHandler silent(SilentReporter);
  BufferedFile file;
  file.Open(includedFile, kModeReadLines, 4096);
  bool matched = true;
  std::set<const NodelistDef*> seen;  // a list named twice must not stand in for another
  while (matched) {
    file.Read(0);
    if (file.AtEnd) break;
    std::string line(reinterpret_cast<const char*>(file.Data), static_cast<size_t>(file.Length));
    for (char& c : line)
      if (static_cast<unsigned char>(c) < ' ') c = ' ';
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
    for (const NodelistDef& def : Cfg.NodelistTable) {
      if (!TakesPart(def, target) || seen.count(&def)) continue;
      if (!EqualNoCase(ListDirectory(def) + def.CurrentFile, words[0])) continue;
      if (std::to_string(static_cast<int32_t>(def.CurrentFileTime)) != words[1]) continue;
      match = &def;
      break;
    }
    if (match) {
      seen.insert(match);
      --remaining;
    } else {
      matched = false;
    }
  }
  file.Close(true);
  return FirstErrorCode() == 0 && remaining == 0 && matched;
}

void WriteIncludedLists(uint16_t target, std::string_view includedFile) {
  BufferedFile file;
  if (file.Open(includedFile, kModeWriteNew, 4096) != 0) return;
  for (const NodelistDef& def : Cfg.NodelistTable) {
    if (!TakesPart(def, target)) continue;
    std::string line = ListDirectory(def) + def.CurrentFile + " " +
                       std::to_string(static_cast<int32_t>(def.CurrentFileTime)) + "\r\n";
    file.Write(line.data(), static_cast<int32_t>(line.size()));
  }
  file.Close(true);
}

void EndIndex(std::string_view screenCode, uint32_t startTime, std::string_view workFile, uint16_t target,
              std::string_view includedFile) {
  FileDelete(workFile);
  WriteIncludedLists(target, includedFile);
  SayLine("5" + std::string(screenCode) + " active for " + Elapsed(startTime));
  State().target = 0;
}

void RunCompilePhase(std::span<const IndexType> types) {
  if (!Run.DoCompile) return;
  bool missing = false;
  if (Cfg.NodelistOptionsAll == 0 || FindListFiles(missing) == 0) {
    SayLine("3There are no nodelist files to compile");
    ++Run.WarningCount;
    return;
  }
  ShowWide("Checking previous compilations");
  if (Cfg.QuitNoFind && missing) return;
  OrderListsByDate();
  for (const IndexType& type : types) {
    if ((Cfg.NodelistOptionsAll & type.Bit) == 0 || type.Compile == nullptr) continue;
    OutputFiles().Clear();
    type.Compile();
  }
  if (State().compiledTargets != 0) RunPhaseCommands(1);
}

}  // namespace tx
