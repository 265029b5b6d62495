// The reading loop shared by the sorting compilers.
#include <string>

#include "common/buffered_file.h"
#include "common/errors.h"
#include "compile/compile_driver.h"
#include "nodelist/nlheader.h"
#include "platform/files.h"

namespace tx {
namespace {

// Of a line too long for the buffer, the log shows its start.
constexpr size_t kShownLongLine = 255;

// A list that cannot be opened at all is reported and left out; the other
// lists and indexes are built all the same.
bool Readable(RunContext& run, const std::string& path) {
  plat::File probe;
  int rc = plat::Open(probe, path, plat::Access::Read, plat::Share::DenyNone);
  if (rc == 0) return true;
  run.Line("1" + ErrorText(rc) + " " + path);
  run.CountError();
  return false;
}

}  // namespace

void ReadLists(CompileContext& ctx, uint16_t target, std::string_view code, int32_t bufferSize,
               const EntryHandler& handler) {
  ListReading reading;
  reading.Entry = [&handler](NodelistParser& parser, const ListLine&) { handler(parser); };
  ReadLists(ctx, target, code, bufferSize, reading);
}

void ReadLists(CompileContext& ctx, uint16_t target, std::string_view code, int32_t bufferSize,
               const ListReading& reading) {
  RunContext& run = ctx.Run;
  const Configuration& cfg = ctx.Cfg;
  NodelistParser& parser = ctx.Parser;
  BufferedFile reader;
  // A line longer than the buffer is a malformed line, not the end of the run.
  reader.Open("", kModeReadLines | kModeSkipLongLines, bufferSize);
  reader.Progress = [&screen = run.Screen](int32_t position, int32_t total) { screen.ShowProgress(position, total); };
  for (const NodelistDef& def : cfg.NodelistTable) {
    if (!TakesPart(def, target)) continue;
    ListRun& list = run.ListOf(def);
    if (list.Missing || list.Unreadable) continue;
    const std::string dir = ListDirectory(cfg, def);
    if (!Readable(run, dir + list.CurrentFile)) {
      list.Unreadable = true;
      continue;
    }
    run.CommandListDir = dir;
    run.CommandBbsDir = def.OwnBbsPath.empty() ? cfg.BbsPath : def.OwnBbsPath;
    parser.StartList(def.ListKind, def.Zone);
    if (reading.Begin) reading.Begin(def, list);
    run.Screen.ShowNodelist(def.ListName);
    run.Line("5" + std::string(code) + " including " + list.CurrentFile);
    reader.Reopen(dir + list.CurrentFile);
    InstallNodelistReadHook(reader);
    for (;;) {
      reader.Read(0);
      if (reader.AtEnd) break;
      const char* line = reinterpret_cast<const char*>(reader.Data);
      const ListLine read{def, list, {line, static_cast<size_t>(reader.Length)}, reader.RecordStart,
                          reader.LineCount};
      if (reader.LineCut) {
        ReportLineError(run, std::string_view(line).substr(0, kShownLongLine), list.CurrentFile, reader.LineCount,
                        kInvalidLine);
      } else if (parser.ParseLine(line)) {
        if (reading.Entry) reading.Entry(parser, read);
      } else if (parser.State().Status != kParseFine) {
        ReportLineError(run, line, list.CurrentFile, reader.LineCount, parser.State().Status);
      } else if (reading.Other) {
        reading.Other(parser, read);
      }
    }
    NodelistHeader header = NodelistHeaderOf(reader);
    reader.Close(false);
    if (header.CrcActive && header.RunningCrc != header.StatedCrc) {
      run.Line("1" + list.CurrentFile + ", CRC fails #" + std::to_string(header.RunningCrc));
      run.CountWarning();
    }
  }
  reader.Close(true);
}

}  // namespace tx
