// The reading loop shared by the sorting compilers.
#include <string>

#include "common/buffered_file.h"
#include "compile/compile_driver.h"
#include "compile/lexing_reader.h"
#include "nodelist/nlheader.h"

namespace tx {

void ReadLists(CompileContext& ctx, uint16_t target, std::string_view code, int32_t bufferSize,
               const EntryHandler& handler) {
  RunContext& run = ctx.Run;
  const Configuration& cfg = ctx.Cfg;
  NodelistParser& parser = ctx.Parser;
  BufferedFile reader;
  reader.Open("", kModeReadLines, bufferSize);
  reader.Progress = [&screen = run.Screen](int32_t position, int32_t total) { screen.ShowProgress(position, total); };
  // The lines are lexed on worker threads and resolved here, in list order.
  LexingReader lexer(parser, LexingReader::DefaultWorkers());
  for (const NodelistDef& def : cfg.NodelistTable) {
    if (!TakesPart(def, target)) continue;
    const ListRun& list = run.ListOf(def);
    if (list.Missing) continue;
    const std::string dir = ListDirectory(cfg, def);
    run.CommandListDir = dir;
    run.CommandBbsDir = def.OwnBbsPath.empty() ? cfg.BbsPath : def.OwnBbsPath;
    parser.StartList(def.ListKind, def.Zone);
    run.Screen.ShowNodelist(def.ListName);
    run.Line("5" + std::string(code) + " including " + list.CurrentFile);
    reader.Reopen(dir + list.CurrentFile);
    InstallNodelistReadHook(reader);
    lexer.ReadList(reader, [&](LexedLine& lexed, const char* line, int32_t lineNumber) {
      if (parser.ResolveLine(lexed)) {
        handler(parser);
      } else if (parser.State().Status != kParseFine) {
        ReportLineError(run, line, list.CurrentFile, lineNumber, parser.State().Status);
      }
    });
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
