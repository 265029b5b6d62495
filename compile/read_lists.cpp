// The reading loop shared by the compilers.
#include <string>

#include "common/buffered_file.h"
#include "common/errors.h"
#include "compile/compile_driver.h"
#include "compile/lexing_reader.h"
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

void ReadListsWith(CompileContext& ctx, uint16_t target, const ListReading& reading) {
  RunContext& run = ctx.Run;
  const Configuration& cfg = ctx.Cfg;
  NodelistParser& parser = ctx.Parser;
  BufferedFile reader;
  // A line longer than the buffer is a malformed line, not the end of the run.
  reader.Open("", kModeReadLines | kModeSkipLongLines, reading.BufferSize);
  reader.Progress = [&screen = run.Screen](int32_t position, int32_t total) { screen.ShowProgress(position, total); };
  bool stopped = false;
  // The lines are lexed on worker threads and resolved here, in list order.
  LexingReader lexer(parser, LexingReader::DefaultWorkers());
  for (const NodelistDef& def : cfg.NodelistTable) {
    if (stopped) break;
    if (!TakesPart(def, target)) continue;
    ListRun& list = run.ListOf(def);
    const std::string dir = ListDirectory(cfg, def);
    if (!list.Missing && !list.Unreadable && !Readable(run, dir + list.CurrentFile)) list.Unreadable = true;
    if (reading.BeforeList && !reading.BeforeList(def, list)) continue;
    if (list.Missing || list.Unreadable) continue;
    run.CommandListDir = dir;
    run.CommandBbsDir = def.OwnBbsPath.empty() ? cfg.BbsPath : def.OwnBbsPath;
    parser.StartList(def.ListKind, def.Zone);
    run.Screen.ShowNodelist(def.ListName);
    run.Line("5" + std::string(reading.Code) + " including " + list.CurrentFile);
    reader.Reopen(dir + list.CurrentFile);
    InstallNodelistReadHook(reader);
    stopped = !lexer.ReadList(reader, [&](LexedLine& lexed, const LexingReader::ReadLine& read) {
      ListLine line;
      line.Def = &def;
      line.List = &list;
      line.Text = read.Text;
      line.Length = read.Length;
      line.Offset = read.Offset;
      line.Number = read.Number;
      if (read.Cut) {
        if (reading.ReportMalformed)
          ReportLineError(run, line.View().substr(0, kShownLongLine), list.CurrentFile, line.Number, kInvalidLine);
        return true;
      }
      line.Included = parser.ResolveLine(lexed);
      line.Malformed = !line.Included && parser.State().Status != kParseFine;
      if (line.Malformed && reading.ReportMalformed)
        ReportLineError(run, line.Text, list.CurrentFile, line.Number, parser.State().Status);
      return !(reading.OnLine && reading.OnLine(parser, line) == AfterLine::Stop);
    });
    NodelistHeader header = NodelistHeaderOf(reader);
    reader.Close(false);
    if (!stopped && header.CrcActive && header.RunningCrc != header.StatedCrc) {
      run.Line("1" + list.CurrentFile + ", CRC fails #" + std::to_string(header.RunningCrc));
      run.CountWarning();
    }
    if (reading.AfterList) reading.AfterList(def, list);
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
