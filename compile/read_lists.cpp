// The reading loop shared by the sorting compilers.
#include <string>

#include "common/buffered_file.h"
#include "compile/compile_driver.h"
#include "nodelist/nlheader.h"

namespace tx {

void ReadLists(CompileContext& ctx, uint16_t target, std::string_view code, int32_t bufferSize,
               const EntryHandler& handler, const std::function<void()>& listEnd) {
  RunContext& run = ctx.Run;
  const Configuration& cfg = ctx.Cfg;
  NodelistParser& parser = ctx.Parser;
  BufferedFile reader;
  reader.Open("", kModeReadLines, bufferSize);
  reader.Progress = [&screen = run.Screen](int32_t position, int32_t total) { screen.ShowProgress(position, total); };
  ListLine& at = ctx.Reading;
  at = ListLine{};
  int32_t listNumber = 0;
  for (const NodelistDef& def : cfg.NodelistTable) {
    if (!TakesPart(def, target)) continue;
    const ListRun& list = run.ListOf(def);
    if (list.Missing) continue;
    at.Def = &def;
    at.ListNumber = listNumber++;
    const std::string dir = ListDirectory(cfg, def);
    run.CommandListDir = dir;
    run.CommandBbsDir = def.OwnBbsPath.empty() ? cfg.BbsPath : def.OwnBbsPath;
    parser.StartList(def.ListKind, def.Zone);
    run.Screen.ShowNodelist(def.ListName);
    run.Line("5" + std::string(code) + " including " + list.CurrentFile);
    reader.Reopen(dir + list.CurrentFile);
    InstallNodelistReadHook(reader);
    for (;;) {
      reader.Read(0);
      if (reader.AtEnd) break;
      const char* line = reinterpret_cast<const char*>(reader.Data);
      if (parser.ParseLine(line)) {
        at.Offset = reader.RecordStart;
        at.Number = reader.LineCount;
        handler(parser);
      } else if (parser.State().Status != kParseFine) {
        ReportLineError(run, line, list.CurrentFile, reader.LineCount, parser.State().Status);
      }
    }
    NodelistHeader header = NodelistHeaderOf(reader);
    reader.Close(false);
    if (header.CrcActive && header.RunningCrc != header.StatedCrc) {
      run.Line("1" + list.CurrentFile + ", CRC fails #" + std::to_string(header.RunningCrc));
      run.CountWarning();
    }
    if (listEnd) listEnd();
  }
  reader.Close(true);
}

}  // namespace tx
