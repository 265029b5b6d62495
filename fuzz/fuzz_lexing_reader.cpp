// The lexing reader against the line-by-line loop: the input (after its
// first byte) is a list file, read once through ParseLine and once through a
// lexing reader with worker threads; every line must come out the same, and
// a read error (a line longer than the buffer) at the same point. The first
// byte chooses the list kind, the worker count, the routing switch and the
// size of the workers' batches (small ones: many batch edges, little memory
// to set up for each input).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/buffered_file.h"
#include "common/crc16.h"
#include "common/errors.h"
#include "compile/lexing_reader.h"
#include "compile/v7/v7_record.h"
#include "config/configuration.h"
#include "fuzz/fuzz_support.h"
#include "nodelist/nlheader.h"
#include "nodelist/parser.h"

namespace {

constexpr int32_t kBuffer = 4096;  // small, so that long lines fail

int errors = 0;
int CountError(int code, std::string_view) {
  ++errors;
  return code;
}

std::string Outcome(bool answer, const tx::NodelistParser& parser, const tx::V7DataRecordStep& step,
                    int32_t lineNumber) {
  const tx::NodeRecord& r = parser.Record();
  std::string s = std::to_string(lineNumber) + (answer ? "+" : "-") + std::to_string(parser.State().Status) + " " +
                  std::to_string(r.Zone) + ":" + std::to_string(r.Net) + "/" + std::to_string(r.Node) + "." +
                  std::to_string(r.Point);
  if (answer) {
    s += std::string(r.SortName.View()) + "|" + std::string(r.SystemName.View()) + "|";
    auto bytes = step.DataRecord();
    s.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  return s;
}

std::vector<std::string> Read(const tx::Configuration& cfg, uint16_t kind, int workers, size_t batchLines,
                              int& errorsSeen) {
  std::vector<std::string> out;
  tx::CompileCounters counters;
  tx::NodelistParser parser(cfg, counters);
  tx::V7DataRecordStep step(cfg);
  parser.BeginCompilation(tx::kTargetV7, ", ", 0);
  parser.SetEntryStep(&step);
  parser.StartList(kind, 2);
  tx::BufferedFile reader;
  reader.Open("C:\\LIST.001", tx::kModeReadLines, kBuffer);
  tx::InstallNodelistReadHook(reader);
  errors = 0;
  if (workers < 0) {
    for (;;) {
      reader.Read(0);
      if (reader.AtEnd) break;
      bool answer = parser.ParseLine(reinterpret_cast<const char*>(reader.Data));
      out.push_back(Outcome(answer, parser, step, reader.LineCount) + " @" + std::to_string(reader.RecordStart));
    }
  } else {
    tx::LexingReader lexer(parser, workers, 0, batchLines);
    lexer.ReadList(reader, [&](tx::LexedLine& lexed, const tx::LexingReader::ReadLine& line) {
      bool answer = parser.ResolveLine(lexed);
      out.push_back(Outcome(answer, parser, step, line.Number) + " @" + std::to_string(line.Offset));
      return true;
    });
  }
  errorsSeen = errors;
  tx::NodelistHeader header = tx::NodelistHeaderOf(reader);
  out.push_back("crc " + std::to_string(header.RunningCrc));
  reader.Close(true);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = fuzzsupport::MapDriveToScratch("fuzz_lexing_reader");
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  fuzzsupport::WriteHostFile(dir + "/LIST.001", data + 1, size - 1);
  tx::Configuration cfg;
  for (const char* p = tx::kV7Alphabet; *p != 0; ++p) cfg.V7XlatTable[static_cast<unsigned char>(*p)] = static_cast<unsigned char>(*p);
  cfg.MaxBaud = 65535;
  cfg.UseRouting = (choice & 0x10) != 0;
  cfg.ModemTable = {{tx::KeywordCode("CM"), 0x0010, 0, 0}};
  const auto kind = static_cast<uint16_t>(choice & 3);
  const int workers = (choice >> 2) & 3;
  constexpr size_t kBatchLines[] = {1, 4, 16, 64};
  const size_t batchLines = kBatchLines[(choice >> 5) & 3];
  tx::ScopedErrorHandler counting(CountError);
  int plainErrors = 0, lexedErrors = 0;
  const std::vector<std::string> plain = Read(cfg, kind, -1, 0, plainErrors);
  const std::vector<std::string> lexed = Read(cfg, kind, workers, batchLines, lexedErrors);
  if (plain != lexed || plainErrors != lexedErrors) abort();
  return 0;
}
