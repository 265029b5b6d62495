/*
 * Builds the Version7 index in one pass over the lists and two sorts. While the parser runs, each
 * included entry's data record goes straight to NODEX.DAT and its name record, which carries the
 * offset of that data record, goes to a sort stream. The merged name order feeds SYSOP.NDX; the
 * same records are then sorted again by node and feed NODEX.NDX. Both merges write to one work
 * file, so whatever needs the name order has to run before the second merge.
 */
#include "compile/v7/version7.h"

#include <string>

#include "common/buffered_file.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "compile/compile_driver.h"
#include "compile/sort.h"
#include "compile/v7/v7_index.h"
#include "compile/v7/v7_record.h"
#include "runcontrol/status_screen.h"

namespace tx {
namespace {

constexpr int32_t kListBuffer = 32 * 1024;
constexpr int32_t kDataBuffer = 60 * 1024;

// Paths of one compile. CompileVersion7 keeps one set with the final names and a copy in which the
// output files carry temporary names; work and included are the same in both.
struct V7Files {
  std::string ndx, dat, sysop, fidouser, included, work;
};

V7Files FilesOf(const CompileContext& ctx) {
  std::string dir = AddBackslash(ctx.Cfg.V7Path);
  return {dir + "NODEX.NDX", dir + "NODEX.DAT", dir + "SYSOP.NDX", dir + "FIDOUSER.LST", dir + "INCLUDED.V7",
          ctx.Work.PathOf("$ME$.$1")};
}

// SYSOP.NDX counts only when the configuration asks for it, so its absence does not force a
// compile otherwise.
bool UpToDate(const CompileContext& ctx, const V7Files& f) {
  if (ctx.Cfg.SysopNdx && MissingOrSmall(f.sysop, 3)) return false;
  if (MissingOrSmall(f.ndx, 3) || MissingOrSmall(f.dat, 3) || MissingOrSmall(f.included, 3)) return false;
  return IndexIsCurrent(ctx.Run, kTargetV7, f.included);
}

// The "@" systems: a system name with a dot and no space is also listed by
// that name, in the form Fido.Example.Org.
std::string InternetName(std::string_view system) {
  // Cut to 31 characters first; the capitals are then set in place, so the length stays.
  std::string name(system.substr(0, 31));
  CapitaliseWords(name.data(), name.size());
  return name;
}

// Writes one included entry: its name record(s) to the sort stream and its
// data record to NODEX.DAT.
void WriteEntry(const Configuration& cfg, const NodelistParser& parser, const V7DataRecordStep& step,
                BufferedFile& names, BufferedFile& data) {
  const NodeRecord& r = parser.Record();
  // Taken before the data record is written, so it is the start of this entry's record. Both name
  // records below use it, and the data is stored once.
  int32_t offset = data.Position;
  uint8_t record[kV7NameRecordSize];
  MakeV7NameRecord(r.Zone, r.Net, r.Node, r.Point, r.SortName.View(), offset, record);
  names.Write(record, kV7NameRecordSize);
  auto bytes = step.DataRecord();
  data.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  if (cfg.AddInternet && r.SystemIsAddress) {
    std::string_view system = r.SystemName.View();
    if (system.find(' ') == std::string_view::npos && system.find('.') != std::string_view::npos) {
      MakeV7NameRecord(r.Zone, r.Net, r.Node, r.Point, InternetName(system), offset, record);
      names.Write(record, kV7NameRecordSize);
    }
  }
}

// Reads every list into NODEX.DAT and the name runs; returns the run count.
int ReadVersion7(CompileContext& ctx, const ExternalSort& nameSort, const V7Files& f) {
  const Configuration& cfg = ctx.Cfg;
  BufferedFile names;
  nameSort.OpenStream(names);
  BufferedFile data;
  data.Open(f.dat, kModeWriteNew, kDataBuffer);
  WriteNodexHeader(data, cfg.FlagNames);
  V7DataRecordStep step(cfg);
  // The parser holds a pointer to this local step, so it is taken back below before the function
  // returns.
  ctx.Parser.SetEntryStep(&step);
  ReadLists(ctx, kTargetV7, "V7", kListBuffer,
            [&](NodelistParser& parser) { WriteEntry(cfg, parser, step, names, data); });
  // With no entry included, a placeholder still gives the sort and the index writers one record to
  // work on.
  if (ctx.Counters.Included == 0) {
    ctx.Parser.MakePlaceholderEntry();
    WriteEntry(cfg, ctx.Parser, step, names, data);
  }
  ctx.Parser.SetEntryStep(nullptr);
  names.Flush();
  // Counted after the flush, when the last names have left the buffer, and before the stream is
  // closed.
  int runs = ExternalSort::RunCount(names);
  names.Close(true);
  data.Close(true);
  return runs;
}

uint32_t Merge(const ExternalSort& sort, int runs, const std::string& output) {
  int32_t count = 0;
  int error = sort.Merge(true, true, count, output, runs);
  if (error != 0) Halt(error);
  return static_cast<uint32_t>(count);
}

}  // namespace

void CompileVersion7(CompileContext& ctx) {
  const Configuration& cfg = ctx.Cfg;
  StatusScreen& screen = ctx.Run.Screen;
  V7Files f = FilesOf(ctx);
  // Registered ahead of both early returns, so the names are known even when nothing is compiled.
  for (const std::string* name : {&f.ndx, &f.dat, &f.sysop, &f.fidouser, &f.included, &f.work})
    ctx.Outputs.Add(*name);
  uint32_t start = screen.MarkIndex("V7");
  if (!ctx.Run.Run.ForceCompile && UpToDate(ctx, f)) return;
  if (!BeginIndex(ctx, ", ", cfg.V7Default, kTargetV7)) return;

  // The new files go under temporary names; EndIndex puts them in place.
  IndexOutput& output = ctx.Output;
  // An index that is switched off keeps its final name here, but the same setting guards its
  // writing below.
  V7Files temp = f;
  temp.dat = output.Add(f.dat);
  temp.ndx = output.Add(f.ndx);
  if (cfg.SysopNdx)
    temp.sysop = output.Add(f.sysop);
  else
    output.Drop(f.sysop);
  if (cfg.FidoUser)
    temp.fidouser = output.Add(f.fidouser);
  else
    output.Drop(f.fidouser);

  const ExternalSort nameSort(V7NameSortSpec(), ctx.Work);
  const ExternalSort nodeSort(V7NodeSortSpec(), ctx.Work);
  screen.ShowShort("Reading names");
  int runs = ReadVersion7(ctx, nameSort, temp);
  screen.ShowShort("Merging names");
  ctx.Counters.Names = Merge(nameSort, runs, f.work);
  screen.RefreshPanel();
  if (cfg.SysopNdx) {
    screen.ShowShort("Writing names");
    // Must come before the node merge, which replaces the name order in the work file.
    WriteV7Index(temp.sysop, f.work, V7Key::Name, ctx.Work);
  }
  screen.ShowShort("Sorting nodes");
  // Reads the name-ordered work file into new runs; only after that may the merge write over it.
  runs = SortNodes(nodeSort, f.work, cfg.FidoUser ? temp.fidouser : std::string());
  screen.ShowShort("Merging nodes");
  ctx.Counters.Nodes = Merge(nodeSort, runs, f.work);
  screen.RefreshPanel();
  screen.ShowShort("Writing nodes");
  WriteV7Index(temp.ndx, f.work, V7Key::Address, ctx.Work);
  EndIndex(ctx, "V7", start, f.work, kTargetV7, f.included);
}

}  // namespace tx
