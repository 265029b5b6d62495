// The compile procedure of the Remote Access and Termail indexes.
#include "compile/ratm/zone_index.h"

#include <string>

#include "common/buffered_file.h"
#include "common/fileops.h"
#include "compile/compile_driver.h"
#include "compile/ratm/section_records.h"
#include "runcontrol/status_screen.h"

namespace tx {
namespace {

constexpr int32_t kListBuffer = 65280;
constexpr int32_t kIndexBuffer = 16 * 1024;
constexpr int32_t kIncBuffer = 4096;

struct ZoneIndexType {
  uint16_t Target;
  const char* ScreenCode;
  const char* IndexName;
  const char* IncName;
};

constexpr ZoneIndexType kRemoteAccess{kTargetRa, "Ra", "NODEIDX.RA", "NODEINC.RA"};
constexpr ZoneIndexType kTermail{kTargetTm, "Tm", "TM-NODE.IDX", "TM-NODE.INC"};

// Writes the list records of every list of the type and the section records
// of every list found.
void WriteZoneIndex(CompileContext& ctx, const ZoneIndexType& type, const std::string& idxPath,
                    const std::string& incPath) {
  BufferedFile idx, inc;
  idx.Open(idxPath, kModeWriteNew, kIndexBuffer);
  inc.Open(incPath, kModeWriteNew, kIncBuffer);
  ZoneSections sections;
  int listNumber = 0;
  ListReading reading;
  reading.Code = type.ScreenCode;
  reading.BufferSize = kListBuffer;
  reading.ReportMalformed = false;
  reading.BeforeList = [&](const NodelistDef&, const ListRun& list) {
    uint8_t record[kListRecordSize];
    EncodeListRecord(list.CurrentFile, list.CurrentFileTime, record);
    inc.Write(record, static_cast<int32_t>(kListRecordSize));
    ++listNumber;
    if (list.Missing) return false;
    if (listNumber > kMaxSectionLists) {
      // Its number would wrap in the record's one byte and point at another list.
      ctx.Run.Line("1" + std::string(IndexCodeOf(type.Target)) + " index holds at most " +
                   std::to_string(kMaxSectionLists) + " lists, " + list.CurrentFile + " left out");
      ctx.Run.CountWarning();
      return false;
    }
    sections.StartList(static_cast<uint8_t>(listNumber));
    return true;
  };
  reading.OnLine = [&](NodelistParser& parser, const ListLine& line) {
    if (!line.Included) return AfterLine::Go;
    const NodeRecord& r = parser.Record();
    SectionRecord records[2];
    int n = sections.Take(r.Kind, r.Zone, r.Net, static_cast<uint32_t>(line.Offset), records);
    for (int i = 0; i < n; ++i) {
      uint8_t bytes[kSectionRecordSize];
      EncodeSectionRecord(records[i], bytes);
      idx.Write(bytes, static_cast<int32_t>(kSectionRecordSize));
    }
    return AfterLine::Go;
  };
  ReadListsWith(ctx, type.Target, reading);
  idx.Close(true);
  inc.Close(true);
}

void CompileZoneIndex(CompileContext& ctx, const ZoneIndexType& type, const std::string& directory) {
  StatusScreen& screen = ctx.Run.Screen;
  const std::string idxFile = AddBackslash(directory) + type.IndexName;
  const std::string incFile = AddBackslash(directory) + type.IncName;
  ctx.Outputs.Add(idxFile);
  ctx.Outputs.Add(incFile);
  uint32_t start = screen.MarkIndex(type.ScreenCode);
  if (!ctx.Run.Run.ForceCompile && !IndexIsStale(ctx.Run, type.Target, incFile, idxFile)) return;
  if (!BeginIndex(ctx, " ", 0, type.Target)) return;
  // The .INC file records what was compiled: it goes in place last, so that
  // a run that ends between the two leaves an index that is built again.
  const std::string idxTemp = ctx.Output.Add(idxFile);
  const std::string incTemp = ctx.Output.Add(incFile);
  WriteZoneIndex(ctx, type, idxTemp, incTemp);
  screen.RefreshPanel();
  EndIndex(ctx, type.ScreenCode, start, "", type.Target, "");
}

}  // namespace

void CompileRemoteAccess(CompileContext& ctx) { CompileZoneIndex(ctx, kRemoteAccess, ctx.Cfg.LstPath); }

void CompileTermail(CompileContext& ctx) { CompileZoneIndex(ctx, kTermail, ctx.Cfg.TerPath); }

}  // namespace tx
