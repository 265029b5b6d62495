/*
 * Runs three sorts in turn, phones, names and nodes; each fills a sort stream, merges its runs
 * into the same work file and has one .FDX file written from it. The lists are read in the name
 * pass, which also fills the node database and the private lists that the records point into. The
 * node pass does not read them again: it sorts the merged name records by address. The order is
 * fixed, because each pass must be done with the work file before the next merge writes to that
 * path.
 */
#include "compile/fd/frontdoor.h"

#include <cstdio>
#include <string>

#include "common/buffered_file.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "compile/compile_driver.h"
#include "compile/fd/fd_index.h"
#include "compile/fd/fd_name_pass.h"
#include "compile/fd/fd_phones.h"
#include "compile/fd/fd_records.h"
#include "compile/sort.h"
#include "runcontrol/status_screen.h"

namespace tx {
namespace {

constexpr int32_t kListBuffer = 32 * 1024;
constexpr int32_t kNodeDbBuffer = 512;
constexpr int32_t kPrivateListBuffer = 16 * 1024;
// Holds 1280 whole records (61440 bytes), so a full buffer ends on a record boundary.
constexpr int32_t kWorkInputBuffer = 1280 * kFdSortRecordSize;

struct FdFiles {
  std::string dir, userlist, nodelist, phoneFdx, phoneFda, nodeDb, netList, pointList, included, work;
};

FdFiles FilesOf(const CompileContext& ctx) {
  std::string dir = AddBackslash(ctx.Cfg.LstPath);
  return {dir,
          dir + "USERLIST.FDX",
          dir + "NODELIST.FDX",
          dir + "PHONE.FDX",
          dir + "PHONE.FDA",
          dir + "FDNODE.FDA",
          dir + "FDNET.PVT",
          dir + "FDPOINT.PVT",
          dir + "INCLUDED.FD",
          ctx.Work.PathOf("$ME$.$1")};
}

bool UpToDate(const CompileContext& ctx, const FdFiles& f) {
  // FDNODE.FDA is not tested here: a compile that puts no record in it drops the file, so its
  // absence does not make the index stale.
  for (const std::string* name : {&f.included, &f.phoneFdx, &f.phoneFda, &f.nodelist, &f.userlist})
    if (MissingOrSmall(*name, 3)) return false;
  return IndexIsCurrent(ctx.Run, kTargetFd, f.included);
}

// Day 5 gives "005" and day 122 gives "122". The modulo keeps the text at three digits, the form
// of the list file's extension.
std::string DayTag(uint16_t day) {
  char text[8];
  std::snprintf(text, sizeof text, "%03u", static_cast<unsigned>(day % 1000));
  return text;
}

// Returns the number of records merged, which the callers keep for the counters. A merge error
// goes to Halt, so no pass goes on with a broken work file.
uint32_t Merge(const ExternalSort& sort, int runs, const std::string& output) {
  int32_t count = 0;
  int error = sort.Merge(true, true, count, output, runs);
  if (error != 0) Halt(error);
  return static_cast<uint32_t>(count);
}

// The flush comes before the count so that records still in the buffer are part of a counted run,
// and the count is taken while the stream is open.
int Runs(BufferedFile& stream) {
  stream.Flush();
  const int runs = ExternalSort::RunCount(stream);
  stream.Close(true);
  return runs;
}

// The main nodelist's entries point into its file, which the readers open
// beside NODELIST.FDX under the upper-case name NODELIST.<day>. A list named
// NODELIST that is not that file is compiled as a private list, so that no
// pointer leads into a file the reader cannot find.
class MainListChoice {
 public:
  MainListChoice(const CompileContext& ctx, const FdFiles& f) : ctx_(ctx), dir_(f.dir) {}

  // Keeps state between calls: the first list that passes both file tests becomes the main list,
  // and later lists get false at once. A list that fails the tests leaves chosen_ unset, so
  // another NODELIST entry can still qualify. For day 122 the file must be NODELIST.122 in
  // LstPath, with exactly that upper-case name.
  bool IsMain(const NodelistDef& def, const ListRun& list) {
    if (chosen_ || !EqualNoCase(def.ListName, "NODELIST")) return false;
    const std::string found = ListDirectory(ctx_.Cfg, def) + list.CurrentFile;
    const std::string expected = dir_ + "NODELIST." + DayTag(list.CurrentFileDay);
    if (!SameHostFile(found, expected) || !HostFileHasExactName(expected)) {
      ctx_.Run.Line("3Fd: " + found + " is not the file " + expected +
                    " by its upper-case name; its entries go to FDNET.PVT and FDPOINT.PVT");
      return false;
    }
    chosen_ = true;
    dayTag_ = DayTag(list.CurrentFileDay);
    return true;
  }
  const std::string& Tag() const { return dayTag_; }

 private:
  const CompileContext& ctx_;
  std::string dir_;
  bool chosen_ = false;
  // Stays "pvt" when no list qualifies, and goes into the header of NODELIST.FDX in that form.
  std::string dayTag_ = "pvt";
};

// Reads every list into the name sort and the files the records point into;
// returns the number of name runs and whether FDNODE.FDA holds records.
int ReadFrontdoor(CompileContext& ctx, const ExternalSort& nameSort, const FdFiles& temp, MainListChoice& main,
                  bool& nodeRecords) {
  BufferedFile names;
  nameSort.OpenStream(names);
  BufferedFile nodeDb, netList, pointList;
  nodeDb.Open(temp.nodeDb, kModeWriteNew, kNodeDbBuffer);
  // The header is as long as a record, so the first record starts at byte 178 and, with the header
  // counted as 0, record n lies at n * 178.
  uint8_t header[kFdNodeRecordSize];
  MakeFdaHeader(kFdNodeRecordSize, header);
  nodeDb.Write(header, kFdNodeRecordSize);
  netList.Open(temp.netList, kModeWriteNew, kPrivateListBuffer);
  pointList.Open(temp.pointList, kModeWriteNew, kPrivateListBuffer);

  // The pass writes to all four streams, so they must stay open until Finish has returned.
  FdNamePass pass({names, nodeDb, netList, pointList}, ctx.Run);
  ListReading reading;
  reading.Code = "Fd";
  reading.BufferSize = kListBuffer;
  reading.BeforeList = [&](const NodelistDef& def, const ListRun& list) {
    // A missing or unreadable list is not put to IsMain, so it cannot take the place of the main
    // list.
    if (!list.Missing && !list.Unreadable) pass.BeginList(list.CurrentFile, main.IsMain(def, list), list.DateOrder);
    return true;
  };
  reading.OnLine = [&](NodelistParser& parser, const ListLine& line) {
    // Included lines carry their offset and line number, from which a data pointer can be made.
    // Well-formed lines that are left out still reach the pass, through Other; malformed ones are
    // dropped.
    if (line.Included)
      pass.Entry(parser, line.View(), line.Offset, line.Number);
    else if (!line.Malformed)
      pass.Other(parser, line.View());
    return AfterLine::Go;
  };
  ReadListsWith(ctx, kTargetFd, reading);
  // Must run before the name stream is flushed and its runs are counted, and before the other
  // files are closed.
  pass.Finish();

  const int runs = Runs(names);
  nodeDb.Close(true);
  netList.Close(true);
  pointList.Close(true);
  nodeRecords = pass.NodeRecords() != 0;
  return runs;
}

// The merged name records, unchanged, into the node sort.
int SortNodes(const ExternalSort& nodeSort, const std::string& workFile) {
  // A missing work file is taken as no records: the stream stays empty and its run count is still
  // returned.
  BufferedFile nodes;
  nodeSort.OpenStream(nodes);
  BufferedFile in;
  if (FileExists(workFile)) {
    in.Open(workFile, kModeReadRecords, kWorkInputBuffer);
    for (;;) {
      // A short record at the end stops the loop, so the node sort receives whole 48-byte records.
      if (in.Read(kFdSortRecordSize) != 0 || in.AtEnd || in.Length < kFdSortRecordSize) break;
      nodes.Write(in.Data, kFdSortRecordSize);
    }
    in.Close(true);
  }
  // The merge of the node runs writes to this same path next, so the name records have to be read
  // to the end before this point.
  FileDelete(workFile);
  return Runs(nodes);
}

}  // namespace

void CompileFrontDoor(CompileContext& ctx) {
  const Configuration& cfg = ctx.Cfg;
  StatusScreen& screen = ctx.Run.Screen;
  const FdFiles f = FilesOf(ctx);
  for (const std::string* name : {&f.userlist, &f.nodelist, &f.phoneFdx, &f.phoneFda, &f.nodeDb, &f.netList,
                                  &f.pointList, &f.included, &f.work})
    ctx.Outputs.Add(*name);
  const uint32_t start = screen.MarkIndex("Fd");
  if (!ctx.Run.Run.ForceCompile && UpToDate(ctx, f)) return;
  if (!BeginIndex(ctx, " ", cfg.FdDefault, kTargetFd)) return;

  // The new files go under temporary names; EndIndex puts them in place.
  IndexOutput& output = ctx.Output;
  // Starts as a copy so that the directory, INCLUDED.FD and the work file keep their real paths;
  // the seven index files get temporary ones below.
  FdFiles temp = f;
  for (auto [finalPath, tempPath] : {std::pair{&f.userlist, &temp.userlist}, {&f.nodelist, &temp.nodelist},
                                     {&f.phoneFdx, &temp.phoneFdx}, {&f.phoneFda, &temp.phoneFda},
                                     {&f.nodeDb, &temp.nodeDb}, {&f.netList, &temp.netList},
                                     {&f.pointList, &temp.pointList}})
    *tempPath = output.Add(*finalPath);

  const ExternalSort phoneSort(FdPhoneSortSpec(), ctx.Work);
  screen.ShowShort("Sorting phones");
  BufferedFile phones;
  phoneSort.OpenStream(phones);
  WriteFdPhones(cfg.DialTable, temp.phoneFda, phones);
  int runs = Runs(phones);
  screen.ShowShort("Merging phones");
  Merge(phoneSort, runs, f.work);
  screen.ShowShort("Writing phones");
  WriteFdx(temp.phoneFdx, f.work, FdxKind::Phones, ctx.Work);
  // Clears the path for the merged names.
  FileDelete(f.work);

  const ExternalSort nameSort(FdNameSortSpec(), ctx.Work);
  MainListChoice main(ctx, f);
  bool nodeRecords = false;
  screen.ShowShort("Sorting names");
  runs = ReadFrontdoor(ctx, nameSort, temp, main, nodeRecords);
  // With no records the file would hold just its header, so it is taken out of the output.
  if (!nodeRecords) output.Drop(f.nodeDb);
  screen.ShowShort("Merging names");
  ctx.Counters.Names = Merge(nameSort, runs, f.work);
  screen.RefreshPanel();
  screen.ShowShort("Writing names");
  // The work file is kept after this step, because SortNodes reads the merged names from it.
  WriteFdx(temp.userlist, f.work, FdxKind::Names, ctx.Work);

  const ExternalSort nodeSort(FdNodeSortSpec(), ctx.Work);
  screen.ShowShort("Sorting nodes");
  runs = SortNodes(nodeSort, f.work);
  screen.ShowShort("Merging nodes");
  ctx.Counters.Nodes = Merge(nodeSort, runs, f.work);
  screen.RefreshPanel();
  screen.ShowShort("Writing nodes");
  FdxNodeHeader header;
  // The tag is known only once the lists have been read, since IsMain sets it during the name
  // pass. The same holds for the zone data taken from the parser below.
  header.DayTag = main.Tag();
  header.SwePulse = cfg.SwePulse != 0;
  header.HighestZone = ctx.Parser.Zones().HighestZone;
  header.ZonesBelow256 = ctx.Parser.Zones().ZonesBelow256;
  WriteFdx(temp.nodelist, f.work, FdxKind::Nodes, ctx.Work, header);
  EndIndex(ctx, "Fd", start, f.work, kTargetFd, f.included);
}

}  // namespace tx
