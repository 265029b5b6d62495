// The compile procedure of the McMail index.
#include "compile/mc/mcmail.h"

#include <string>

#include "common/buffered_file.h"
#include "common/fileops.h"
#include "compile/compile_driver.h"
#include "compile/mc/mc_sections.h"
#include "runcontrol/status_screen.h"

namespace tx {
namespace {

constexpr int32_t kListBuffer = 65280;
constexpr int32_t kNamesBuffer = 256;
constexpr int32_t kIndexBuffer = 16 * 1024;

struct McFiles {
  std::string mmn, mmi, included;
};

bool UpToDate(const CompileContext& ctx, const McFiles& f) {
  // The included-lists file alone cannot tell that an index file was lost.
  if (!FileExists(f.mmn) || !FileExists(f.mmi)) return false;
  return IndexIsCurrent(ctx.Run, kTargetMc, f.included);
}

void WriteMcMailIndex(CompileContext& ctx, const std::string& mmnPath, const std::string& mmiPath) {
  BufferedFile mmn, mmi;
  mmn.Open(mmnPath, kModeWriteNew, kNamesBuffer);
  mmi.Open(mmiPath, kModeWriteNew, kIndexBuffer);
  McSections sections;
  int listNumber = 0;
  ListReading reading;
  reading.Code = "Mc";
  reading.BufferSize = kListBuffer;
  reading.ReportMalformed = false;
  reading.BeforeList = [&](const NodelistDef& def, const ListRun& list) {
    if (def.ListKind == kListUserlist) return false;
    uint8_t record[kListRecordSize];
    EncodeListRecord(list.CurrentFile, list.CurrentFileTime, record);
    mmn.Write(record, static_cast<int32_t>(kListRecordSize));
    ++listNumber;
    if (list.Missing) return false;
    if (listNumber > kMaxSectionLists) {
      // Its number would wrap in the record's one byte and point at another list.
      ctx.Run.Line("1MC index holds at most " + std::to_string(kMaxSectionLists) + " lists, " + list.CurrentFile +
                   " left out");
      ctx.Run.CountWarning();
      return false;
    }
    sections.StartList(static_cast<uint8_t>(listNumber));
    return true;
  };
  reading.OnLine = [&](NodelistParser& parser, const ListLine& line) {
    const NodeRecord& r = parser.Record();
    // The parser never includes a Boss line; it leaves it as the record of a
    // skipped line.
    bool boss =
        !line.Included && parser.State().Status == kParseFine && r.Kind == kEntryBoss && !LineHoldsNothing(line.Text);
    if (!line.Included && !boss) return AfterLine::Go;
    SectionRecord records[McSections::kMaxRecords];
    int n = sections.Take(r.Kind, r.Zone, r.Net, static_cast<uint32_t>(line.Offset), records);
    for (int i = 0; i < n; ++i) {
      uint8_t bytes[kSectionRecordSize];
      EncodeSectionRecord(records[i], bytes);
      mmi.Write(bytes, static_cast<int32_t>(kSectionRecordSize));
    }
    return AfterLine::Go;
  };
  ReadListsWith(ctx, kTargetMc, reading);
  mmn.Close(true);
  mmi.Close(true);
}

}  // namespace

bool LineHoldsNothing(const char* line) {
  // As the parser cleans a line: control characters, spaces and "_" in
  // front are dropped, and a ";" then ends it.
  while (*line != 0 && (static_cast<unsigned char>(*line) <= ' ' || *line == '_')) ++line;
  return *line == 0 || *line == ';';
}

void CompileMcMail(CompileContext& ctx) {
  StatusScreen& screen = ctx.Run.Screen;
  const std::string dir = AddBackslash(ctx.Cfg.LstPath);
  const McFiles f{dir + "NODEX.MMN", dir + "NODEX.MMI", dir + "INCLUDED.MC"};
  for (const std::string* name : {&f.mmi, &f.mmn, &f.included}) ctx.Outputs.Add(*name);
  uint32_t start = screen.MarkIndex("Mc");
  if (!ctx.Run.Run.ForceCompile && UpToDate(ctx, f)) return;
  if (!BeginIndex(ctx, " ", 0, kTargetMc)) return;
  const std::string mmi = ctx.Output.Add(f.mmi);
  const std::string mmn = ctx.Output.Add(f.mmn);
  WriteMcMailIndex(ctx, mmn, mmi);
  screen.RefreshPanel();
  EndIndex(ctx, "Mc", start, "", kTargetMc, f.included);
}

}  // namespace tx
