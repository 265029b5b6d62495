// The reading loop shared by the sorting compilers.
#include <string>

#include "common/buffered_file.h"
#include "common/textout.h"
#include "compile/compile_driver.h"
#include "nodelist/nlheader.h"
#include "runcontrol/logchannel.h"
#include "runcontrol/runstate.h"
#include "runner/execute.h"

namespace tx {

void ReadLists(uint16_t target, std::string_view code, int32_t bufferSize, const EntryHandler& handler) {
  NodelistParser& parser = Parser();
  BufferedFile reader;
  reader.Open("", kModeReadLines, bufferSize);
  reader.Progress = [](int32_t position, int32_t total) { ShowProgress(position, total); };
  for (const NodelistDef& def : Cfg.NodelistTable) {
    if (!TakesPart(def, target) || (def.Options & kListMissing)) continue;
    SetCommandDirectories(ListDirectory(def), def.OwnBbsPath.empty() ? Cfg.BbsPath : def.OwnBbsPath);
    parser.StartList(def.ListKind, def.Zone, def.ListName);
    SayLine("5" + std::string(code) + " including " + def.CurrentFile);
    reader.Reopen(ListDirectory(def) + def.CurrentFile);
    InstallNodelistReadHook(reader);
    for (;;) {
      reader.Read(0);
      if (reader.AtEnd) break;
      const char* line = reinterpret_cast<const char*>(reader.Data);
      if (parser.ParseLine(line)) {
        handler(parser);
      } else if (parser.State().Status != kParseFine) {
        ReportLineError(line, def.CurrentFile, reader.LineCount, parser.State().Status);
      }
    }
    NodelistHeader header = NodelistHeaderOf(reader);
    reader.Close(false);
    if (header.CrcActive && header.RunningCrc != header.StatedCrc) {
      SayLine("1" + def.CurrentFile + ", CRC fails #" + std::to_string(header.RunningCrc));
      ++Run.WarningCount;
    }
  }
  reader.Close(true);
}

}  // namespace tx
