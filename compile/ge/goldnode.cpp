// The compile procedure of the GoldEd index.
#include "compile/ge/goldnode.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/buffered_file.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "compile/compile_driver.h"
#include "compile/ge/ge_listfile.h"
#include "compile/ge/ge_passes.h"
#include "compile/ge/ge_record.h"
#include "platform/paths.h"
#include "runcontrol/status_screen.h"

namespace tx {
namespace {

constexpr int32_t kListBuffer = 16 * 1024;
// Keeps the lower-case spelling of the output names.
constexpr auto kExact = OutputFile::NameCase::Exact;

struct GeFiles {
  std::string names, addresses, lists, included, work;
};

GeFiles FilesOf(const CompileContext& ctx) {
  const std::string dir = AddBackslash(ctx.Cfg.LstPath);
  // The switch changes all three index names but not INCLUDED.GE, so the up-to-date test looks for
  // the files of the form now configured.
  const bool old = ctx.Cfg.OldGolded != 0;
  return {dir + (old ? "goldnode.nix" : "goldnode.gxn"), dir + (old ? "goldnode.aix" : "goldnode.gxa"),
          dir + (old ? "goldnode.lix" : "goldnode.gxl"), dir + "INCLUDED.GE", ctx.Work.PathOf("$ME$.$1")};
}

bool UpToDate(const CompileContext& ctx, const GeFiles& f) {
  for (const std::string* name : {&f.names, &f.addresses, &f.lists, &f.included})
    if (MissingOrSmall(*name, 2)) return false;
  return IndexIsCurrent(ctx.Run, kTargetGe, f.included);
}

// Without a backslash rfind gives npos, which wraps to 0 when 1 is added, so the whole path is
// returned.
std::string BaseName(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

std::string HostPathOf(const std::string& dosPath) {
  std::string host;
  // A path that cannot be converted is used in its DOS form, so the list keeps its entry in the
  // list file.
  return plat::DosToHost(dosPath, host) == 0 ? host : dosPath;
}

// Reads every list into the name runs; returns the number of runs.
int ReadGoldEd(CompileContext& ctx, const ExternalSort& nameSort, uint32_t limit) {
  RunContext& run = ctx.Run;
  CompileCounters& counters = ctx.Counters;
  BufferedFile names;
  nameSort.OpenStream(names);
  uint8_t record[kGeNameRecordSize];
  uint32_t written = 0;
  // All entries share one record buffer, which MakeGeNameRecord clears before filling. The count
  // of written records is kept apart from counters.Included, since down nodes are included but not
  // written.
  auto write = [&](const NodeRecord& r, uint32_t pointer) {
    MakeGeNameRecord(pointer, r.Zone, r.Net, r.Node, r.Point, r.SortName.View(), record);
    names.Write(record, kGeNameRecordSize);
    ++written;
  };

  int found = 0, listNumber = -1;
  const ListRun* current = nullptr;
  bool userList = false, offsetReported = false;
  const std::string* limitedList = nullptr;
  ListReading reading;
  reading.Code = "Ge";
  reading.BufferSize = kListBuffer;
  reading.BeforeList = [&](const NodelistDef& def, const ListRun& list) {
    if (list.Missing) return false;
    // Lists are numbered from 0 as they are found, user lists too. WriteListFile also leaves out
    // just the missing ones, so number n has to match its n-th list; a change to what is skipped
    // here must be made there as well.
    listNumber = found++;
    current = &list;
    userList = def.ListKind == kListUserlist;
    offsetReported = false;
    // User lists are exempt because their entries carry the all-bits pointer, which has no list
    // number in it.
    if (listNumber >= kGeMaxLists && !userList) {
      // Its number would not fit the line pointer's top byte.
      run.Line("1GE index holds at most " + std::to_string(kGeMaxLists) + " lists, " + list.CurrentFile + " left out");
      run.CountWarning();
      return false;
    }
    return true;
  };
  reading.OnLine = [&](NodelistParser& parser, const ListLine& line) {
    if (!line.Included) return AfterLine::Go;
    const NodeRecord& r = parser.Record();
    if (r.Kind == kEntryDown) return AfterLine::Go;
    // The current entry is already in Included, so with a limit of 65500 reading stops at the one
    // that makes it 65501. Down nodes were counted too, so fewer records than the limit may have
    // been written.
    if (counters.Included > limit) {
      limitedList = &current->CurrentFile;
      return AfterLine::Stop;
    }
    uint32_t pointer = kGeUserListPointer;
    // BeforeList has already turned away list numbers above 255, so a failure here means an offset
    // of 16777216 or more.
    if (!userList && !MakeGeLinePointer(listNumber, static_cast<uint32_t>(line.Offset), pointer)) {
      // A pointer cut to 24 bits would send the reader to a wrong line.
      if (!offsetReported) {
        run.Line("1" + current->CurrentFile + " (#" + std::to_string(line.Number) +
                 ") begins past 16 MB: the entries from there on are left out of the GoldEd index");
        run.CountWarning();
        // One warning per list is enough; BeforeList clears the flag for the next one.
        offsetReported = true;
      }
      // The entry was counted as included before this callback, so it is moved to the excluded
      // count.
      --counters.Included;
      ++counters.Excluded;
      return AfterLine::Go;
    }
    write(r, pointer);
    return AfterLine::Go;
  };
  ReadListsWith(ctx, kTargetGe, reading);

  // An index that would hold nothing (no entry included, or only down
  // nodes) gets the placeholder entry.
  if (counters.Included == 0 || written == 0) {
    // The placeholder gets line pointer 0, that is list 0 at offset 0, and gives the merge and the
    // node pass one record to work on.
    ctx.Parser.MakePlaceholderEntry();
    write(ctx.Parser.Record(), 0);
  }
  if (limitedList) {
    // The entry that went over the limit was counted but not written, so it is taken back.
    --counters.Included;
    run.Line("3" + *limitedList + ", limit reached! cannot include more in a GoldEd index");
  }
  // The records still in the buffer must be flushed before the runs are counted, and the count
  // needs the open stream.
  names.Flush();
  int runs = ExternalSort::RunCount(names);
  names.Close(true);
  return runs;
}

uint32_t Merge(const ExternalSort& sort, int runs, const std::string& output) {
  int32_t count = 0;
  int error = sort.Merge(true, true, count, output, runs);
  if (error != 0) Halt(error);
  return static_cast<uint32_t>(count);
}

// The list file: every list of the index whose file was found, in table
// order, by its host path.
void WriteListFile(CompileContext& ctx, const GeFiles& f, const std::string& path) {
  std::vector<GeListEntry> lists;
  uint16_t count = 0;
  for (const NodelistDef& def : ctx.Cfg.NodelistTable) {
    if (!TakesPart(def, kTargetGe)) continue;
    // Counts missing lists too, so the number may be larger than the number of paths collected;
    // the old form stores it.
    ++count;
    const ListRun& list = ctx.Run.ListOf(def);
    if (!list.Missing)
      lists.push_back({HostPathOf(ListDirectory(ctx.Cfg, def) + list.CurrentFile), list.CurrentFileTime});
  }
  std::string image;
  if (ctx.Cfg.OldGolded) {
    std::string dir = HostPathOf(DirectoryOf(f.names));
    // Makes sure exactly one separator is added when the directory comes without one, before the
    // file names are joined to it.
    if (dir.empty() || dir.back() != '/') dir += '/';
    const std::string addresses = dir + BaseName(f.addresses), names = dir + BaseName(f.names);
    std::vector<std::string> paths = {addresses, names};
    for (const GeListEntry& list : lists) paths.push_back(list.Path);
    for (const std::string& p : paths) {
      // A path of 79 characters fits with its closing zero, one of 80 is cut. The check covers the
      // old form; the text form has no fixed path field.
      if (p.size() < kLixPathSize) continue;
      // A cut path names no file: say so rather than leave the reader guessing.
      ctx.Run.Line("1" + p + " is too long for " + BaseName(f.lists) + ", cut to " + std::to_string(kLixPathSize - 1) +
                   " characters");
      ctx.Run.CountWarning();
    }
    image = LixImage(count, lists, addresses, names);
  } else {
    image = GxlText(lists);
  }
  BufferedFile out;
  // Serves as the buffer size and as the largest single write: an image of 9000 bytes goes out as
  // 4096, 4096 and 808.
  constexpr size_t kBuffer = 4096;
  if (out.Open(path, kModeWriteNew, kBuffer) != 0) return;
  // No write may be larger than the buffer; a list file of many lists is.
  for (size_t at = 0; at < image.size(); at += kBuffer)
    if (out.Write(image.data() + at, static_cast<int32_t>(std::min(kBuffer, image.size() - at))) != 0) break;
  out.Close(true);
}

}  // namespace

void CompileGoldEd(CompileContext& ctx) {
  const Configuration& cfg = ctx.Cfg;
  StatusScreen& screen = ctx.Run.Screen;
  const GeFiles f = FilesOf(ctx);
  for (const std::string* name : {&f.names, &f.addresses, &f.lists, &f.included, &f.work}) ctx.Outputs.Add(*name);
  uint32_t start = screen.MarkIndex("Ge");
  if (!ctx.Run.Run.ForceCompile && UpToDate(ctx, f)) return;
  if (!BeginIndex(ctx, ", ", cfg.GoldedDefault, kTargetGe)) return;

  // INCLUDED.GE and the work file keep their real paths; the three index files are written under
  // the names that Add returns.
  GeFiles temp = f;
  temp.names = ctx.Output.Add(f.names, kExact);
  temp.addresses = ctx.Output.Add(f.addresses, kExact);
  temp.lists = ctx.Output.Add(f.lists, kExact);
  const ExternalSort nameSort(GeNameSortSpec(), ctx.Work);
  const ExternalSort nodeSort(GeNodeSortSpec(), ctx.Work);
  screen.ShowShort("Reading names");
  // The old form takes at most 32700 entries, the current one 65500.
  int runs = ReadGoldEd(ctx, nameSort, cfg.OldGolded ? kGeOldEntryLimit : kGeEntryLimit);
  screen.ShowShort("Writing names");
  // Merges straight into the name file, since the sort records are its records as they stand.
  ctx.Counters.Names = Merge(nameSort, runs, temp.names);
  screen.RefreshPanel();
  screen.ShowShort("Sorting nodes");
  // Has to follow the name merge, because the numbers it hands out are positions in the finished
  // name file.
  runs = SortGeNodes(nodeSort, temp.names);
  screen.ShowShort("Merging nodes");
  ctx.Counters.Nodes = Merge(nodeSort, runs, f.work);
  screen.RefreshPanel();
  screen.ShowShort("Writing nodes");
  // Also deletes the work file that the node merge has just filled.
  WriteGeAddressFile(f.work, ctx.Counters.Nodes, temp.addresses);
  // Takes the final names in f for the paths stored inside the old form, and the temporary path
  // for the file to write. Passing temp for both would store names that are gone once the output
  // is in place.
  WriteListFile(ctx, f, temp.lists);
  EndIndex(ctx, "Ge", start, f.work, kTargetGe, f.included);
}

}  // namespace tx
