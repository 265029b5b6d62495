/*
 * Builds both key indexes from one set of records by sorting it twice. Reading the lists leaves
 * sorted runs, which are merged by name into a work file, and the name index is written from that.
 * The same work file is then sorted and merged again by node for the second index. The steps must
 * keep this order, since each one reads what the one before it left.
 */
#include "compile/md/maindoor.h"

#include <string>

#include "common/exitproc.h"
#include "common/fileops.h"
#include "compile/compile_driver.h"
#include "compile/md/md_index.h"
#include "compile/md/md_read.h"
#include "compile/md/md_record.h"
#include "compile/sort.h"
#include "runcontrol/status_screen.h"

namespace tx {
namespace {

struct MdFiles {
  std::string names, door, fileIdx, points, included, work, upperWork;
};

MdFiles FilesOf(const CompileContext& ctx) {
  const std::string dir = AddBackslash(ctx.Cfg.LstPath);
  return {dir + "MDNAMES.NDX", dir + "MDOOR.NDX",   dir + "FILEIDX.MDX",        dir + "MDPOINTS.LST",
          dir + "INCLUDED.MD", ctx.Work.PathOf("$ME$.$1"), ctx.Work.PathOf("$ME$.$3")};
}

// MDPOINTS.LST is not looked at: the index files name what it must hold.
bool UpToDate(const CompileContext& ctx, const MdFiles& f) {
  // An included-lists file that is current does not prove that the index files beside it are still
  // whole.
  for (const std::string* file : {&f.names, &f.door, &f.fileIdx, &f.included})
    if (MissingOrSmall(*file, 3)) return false;
  return IndexIsCurrent(ctx.Run, kTargetMd, f.included);
}

uint32_t Merge(const ExternalSort& sort, int runs, const std::string& output) {
  int32_t count = 0;
  int error = sort.Merge(true, true, count, output, runs);
  // Halting here comes before EndIndex, so the old index stays in place.
  if (error != 0) Halt(error);
  return static_cast<uint32_t>(count);
}

}  // namespace

void CompileMaindoor(CompileContext& ctx) {
  StatusScreen& screen = ctx.Run.Screen;
  const MdFiles f = FilesOf(ctx);
  // Registered ahead of the early returns, so the names are listed even when nothing is built.
  for (const std::string* name : {&f.names, &f.door, &f.fileIdx, &f.points, &f.included, &f.work, &f.upperWork})
    ctx.Outputs.Add(*name);
  const uint32_t start = screen.MarkIndex("Md");
  if (!ctx.Run.Run.ForceCompile && UpToDate(ctx, f)) return;
  if (!BeginIndex(ctx, "_", ctx.Cfg.MaindoorDefault, kTargetMd)) return;

  // The new files go under temporary names; EndIndex puts them in place.
  IndexOutput& output = ctx.Output;
  // The writers must use these returned paths; the final names still hold the old index until the
  // commit.
  const std::string names = output.Add(f.names);
  const std::string door = output.Add(f.door);
  const std::string fileIdx = output.Add(f.fileIdx);
  const std::string points = output.Add(f.points);

  const ExternalSort nameSort(MaindoorNameSortSpec(), ctx.Work);
  const ExternalSort nodeSort(MaindoorNodeSortSpec(), ctx.Work);
  screen.ShowShort("Reading names");
  int runs = ReadMaindoor(ctx, nameSort, fileIdx, points);
  screen.ShowShort("Merging names");
  ctx.Counters.Names = Merge(nameSort, runs, f.work);
  screen.RefreshPanel();
  screen.ShowShort("Writing names");
  WriteMaindoorIndex(names, f.work, MdKey::Name, ctx.Work);
  screen.ShowShort("Sorting nodes");
  // The name order has served its purpose by now, so the node merge may replace the work file.
  runs = SortMaindoorNodes(nodeSort, f.work);
  screen.ShowShort("Merging nodes");
  ctx.Counters.Nodes = Merge(nodeSort, runs, f.work);
  screen.RefreshPanel();
  screen.ShowShort("Writing nodes");
  WriteMaindoorIndex(door, f.work, MdKey::Node, ctx.Work);
  EndIndex(ctx, "Md", start, f.work, kTargetMd, f.included);
}

}  // namespace tx
