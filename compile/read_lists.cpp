// The reading loop shared by the compilers.
#include <string>

#include "common/buffered_file.h"
#include "compile/compile_driver.h"
#include "nodelist/nlheader.h"

namespace tx {

void ReadListsWith(CompileContext& ctx, uint16_t target, const ListReading& reading) {
  RunContext& run = ctx.Run;
  const Configuration& cfg = ctx.Cfg;
  NodelistParser& parser = ctx.Parser;
  BufferedFile reader;
  reader.Open("", kModeReadLines, reading.BufferSize);
  reader.Progress = [&screen = run.Screen](int32_t position, int32_t total) { screen.ShowProgress(position, total); };
  bool stopped = false;
  for (const NodelistDef& def : cfg.NodelistTable) {
    if (stopped) break;
    if (!TakesPart(def, target)) continue;
    const ListRun& list = run.ListOf(def);
    if (reading.BeforeList ? !reading.BeforeList(def, list) : list.Missing) continue;
    if (list.Missing) continue;
    const std::string dir = ListDirectory(cfg, def);
    run.CommandListDir = dir;
    run.CommandBbsDir = def.OwnBbsPath.empty() ? cfg.BbsPath : def.OwnBbsPath;
    parser.StartList(def.ListKind, def.Zone);
    run.Screen.ShowNodelist(def.ListName);
    run.Line("5" + std::string(reading.Code) + " including " + list.CurrentFile);
    reader.Reopen(dir + list.CurrentFile);
    InstallNodelistReadHook(reader);
    for (;;) {
      reader.Read(0);
      if (reader.AtEnd) break;
      ListLine line;
      line.Text = reinterpret_cast<const char*>(reader.Data);
      line.Offset = reader.RecordStart;
      line.Number = reader.LineCount;
      line.Included = parser.ParseLine(line.Text);
      if (!line.Included && reading.ReportMalformed && parser.State().Status != kParseFine)
        ReportLineError(run, line.Text, list.CurrentFile, reader.LineCount, parser.State().Status);
      if (reading.OnLine && reading.OnLine(parser, line) == AfterLine::Stop) {
        stopped = true;
        break;
      }
    }
    NodelistHeader header = NodelistHeaderOf(reader);
    reader.Close(false);
    if (!stopped && header.CrcActive && header.RunningCrc != header.StatedCrc) {
      run.Line("1" + list.CurrentFile + ", CRC fails #" + std::to_string(header.RunningCrc));
      run.CountWarning();
    }
  }
  reader.Close(true);
}

void ReadLists(CompileContext& ctx, uint16_t target, std::string_view code, int32_t bufferSize,
               const EntryHandler& handler) {
  ListReading reading;
  reading.Code = code;
  reading.BufferSize = bufferSize;
  reading.OnLine = [&handler](NodelistParser& parser, const ListLine& line) {
    if (line.Included) handler(parser);
    return AfterLine::Go;
  };
  ReadListsWith(ctx, target, reading);
}

}  // namespace tx
