#include "compile/v7/version7.h"

#include <string>

#include "common/buffered_file.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "compile/compile_driver.h"
#include "compile/sort.h"
#include "compile/v7/v7_index.h"
#include "compile/v7/v7_record.h"
#include "runcontrol/logchannel.h"
#include "runcontrol/runstate.h"

namespace tx {
namespace {

constexpr int32_t kListBuffer = 32 * 1024;
constexpr int32_t kDataBuffer = 60 * 1024;

struct V7Files {
  std::string ndx, dat, sysop, fidouser, included, work;
};

V7Files FilesOf() {
  std::string dir = AddBackslash(Cfg.V7Path);
  std::string tmp = AddBackslash(Cfg.TmpPath);
  return {dir + "NODEX.NDX", dir + "NODEX.DAT", dir + "SYSOP.NDX", dir + "FIDOUSER.LST", dir + "INCLUDED.V7",
          tmp + "$ME$.$1"};
}

bool UpToDate(const V7Files& f) {
  if (Cfg.SysopNdx && MissingOrSmall(f.sysop, 3)) return false;
  if (MissingOrSmall(f.ndx, 3) || MissingOrSmall(f.dat, 3) || MissingOrSmall(f.included, 3)) return false;
  return IndexIsCurrent(kTargetV7, f.included);
}

// The "@" systems: a system name with a dot and no space is also listed by
// that name, in the form Fido.Example.Org.
std::string InternetName(std::string_view system) {
  std::string name(system.substr(0, 31));
  CapitaliseWords(name.data(), name.size());
  return name;
}

// Writes one included entry: its name record(s) to the sort stream and its
// data record to NODEX.DAT.
void WriteEntry(NodelistParser& parser, const V7DataRecordStep& step, BufferedFile& names, BufferedFile& data) {
  const NodeRecord& r = parser.Record();
  int32_t offset = data.Position;
  uint8_t record[kV7NameRecordSize];
  MakeV7NameRecord(r.Zone, r.Net, r.Node, r.Point, r.SortName.View(), offset, record);
  names.Write(record, kV7NameRecordSize);
  auto bytes = step.DataRecord();
  data.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  if (Cfg.AddInternet && r.SystemIsAddress) {
    std::string_view system = r.SystemName.View();
    if (system.find(' ') == std::string_view::npos && system.find('.') != std::string_view::npos) {
      MakeV7NameRecord(r.Zone, r.Net, r.Node, r.Point, InternetName(system), offset, record);
      names.Write(record, kV7NameRecordSize);
    }
  }
}

// Reads every list into NODEX.DAT and the name runs; returns the run count.
int ReadVersion7(const V7Files& f) {
  BufferedFile names;
  OpenSortStream(names, V7NameSortSpec());
  BufferedFile data;
  data.Open(f.dat, kModeWriteNew, kDataBuffer);
  WriteNodexHeader(data, Cfg.FlagNames);
  V7DataRecordStep step(Cfg);
  Parser().SetEntryStep(&step);
  ReadLists(kTargetV7, "V7", kListBuffer, [&](NodelistParser& parser) { WriteEntry(parser, step, names, data); });
  if (Counters.Included == 0) {
    Parser().MakePlaceholderEntry();
    WriteEntry(Parser(), step, names, data);
  }
  Parser().SetEntryStep(nullptr);
  names.Flush();
  int runs = SortRunCount(names);
  names.Close(true);
  data.Close(true);
  return runs;
}

uint32_t Merge(int runs, const std::string& output) {
  int32_t count = 0;
  int error = MergeRuns(true, true, count, output, runs);
  if (error != 0) Halt(error);
  return static_cast<uint32_t>(count);
}

}  // namespace

void CompileVersion7() {
  V7Files f = FilesOf();
  for (const std::string* name : {&f.ndx, &f.dat, &f.sysop, &f.fidouser, &f.included, &f.work})
    OutputFiles().Add(*name);
  uint32_t start = MarkIndex("V7");
  if (!Run.ForceCompile && UpToDate(f)) return;
  if (!BeginIndex(", ", Cfg.V7Default, kTargetV7)) return;

  ShowShort("Reading names");
  int runs = ReadVersion7(f);
  ShowShort("Merging names");
  Counters.Names = Merge(runs, f.work);
  RefreshPanel();
  if (Cfg.SysopNdx) {
    ShowShort("Writing names");
    WriteV7Index(f.sysop, f.work, V7Key::Name);
  }
  ShowShort("Sorting nodes");
  runs = SortNodes(f.work, Cfg.FidoUser ? f.fidouser : std::string());
  ShowShort("Merging nodes");
  Counters.Nodes = Merge(runs, f.work);
  RefreshPanel();
  ShowShort("Writing nodes");
  WriteV7Index(f.ndx, f.work, V7Key::Address);
  EndIndex("V7", start, f.work, kTargetV7, f.included);
}

}  // namespace tx
