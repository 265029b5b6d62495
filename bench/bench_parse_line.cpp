// The nodelist line parser alone, as the Version7 compile drives it: every
// line of a list held in memory through ParseLine with the Version7 data
// record step.
//
// TX_BENCH_LIST names the list and TX_BENCH_CONFIG a TARNIX.BIN (host paths;
// bench/v7_compile.sh leaves both behind with --keep).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compile/v7/v7_record.h"
#include "config/configfile.h"
#include "nodelist/parser.h"
#include "platform/paths.h"

namespace {

// An absolute host path is translated to its drive form; anything else is taken as a DOS path
// already and passed through unchanged. The callers have ruled out an empty string.
std::string DosPath(const char* host) {
  std::string path(host);
  return path[0] == '/' ? plat::HostToDos(path) : path;
}

// Measures whole passes over the list: file reading, line splitting and configuration loading
// happen once, before the timed loop. The list is opened by its host path, while the configuration
// goes through DosPath.
void BM_ParseV7(benchmark::State& state) {
  const char* list = std::getenv("TX_BENCH_LIST");
  const char* config = std::getenv("TX_BENCH_CONFIG");
  if (!list || !*list || !config || !*config) {
    state.SkipWithError("TX_BENCH_LIST and TX_BENCH_CONFIG name no list and no TARNIX.BIN");
    return;
  }
  tx::Configuration cfg;
  uint16_t errors = 0;
  tx::LoadConfiguration(DosPath(config), cfg, errors);
  // The lines as the reader hands them over: zero-terminated, line end cut.
  std::ifstream in(list, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<const char*> lines;
  // Cuts the lines in place: each CR becomes the terminating zero and a following LF is skipped.
  // "ab\r\ncd" gives lines at offsets 0 and 4; the last one ends at the string's own terminator.
  // The pointers refer into text, so text must not be resized or moved while lines is in use.
  for (size_t pos = 0; pos < text.size();) {
    size_t cr = text.find('\r', pos);
    if (cr == std::string::npos) cr = text.size();
    lines.push_back(text.data() + pos);
    if (cr < text.size()) text[cr] = 0;
    pos = cr + 1;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  tx::CompileCounters counters;
  tx::NodelistParser parser(cfg, counters);
  tx::V7DataRecordStep step(cfg);
  int64_t included = 0;
  for (auto _ : state) {
    // Cleared for each pass, so that Included holds one pass's entries when it is added to the
    // total below.
    counters.Clear();
    parser.BeginCompilation(tx::kTargetV7, ", ", cfg.V7Default);
    parser.SetEntryStep(&step);
    parser.StartList(tx::kListNodelist, 0);
    for (const char* line : lines) {
      if (parser.ParseLine(line)) benchmark::DoNotOptimize(step.DataRecord().data());
    }
    included += counters.Included;
  }
  // The cut overwrote bytes without removing them, so the size still counts the line ends.
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
  state.counters["entries"] =
      benchmark::Counter(static_cast<double>(included) / static_cast<double>(state.iterations()));
  // Rate plus invert turns lines per second into seconds per line: 10,000,000 lines in 2 s are
  // shown as 200n.
  state.counters["ns/line"] = benchmark::Counter(
      static_cast<double>(lines.size()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

BENCHMARK(BM_ParseV7)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two steps of ParseLine apart, on one thread: lexing a block of lines,
// then resolving it; the counters give the nanoseconds of each per line.
void BM_LexThenResolveV7(benchmark::State& state) {
  const char* list = std::getenv("TX_BENCH_LIST");
  const char* config = std::getenv("TX_BENCH_CONFIG");
  if (!list || !*list || !config || !*config) {
    state.SkipWithError("TX_BENCH_LIST and TX_BENCH_CONFIG name no list and no TARNIX.BIN");
    return;
  }
  tx::Configuration cfg;
  uint16_t errors = 0;
  tx::LoadConfiguration(DosPath(config), cfg, errors);
  std::ifstream in(list, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<const char*> lines;
  for (size_t pos = 0; pos < text.size();) {
    size_t cr = text.find('\r', pos);
    if (cr == std::string::npos) cr = text.size();
    lines.push_back(text.data() + pos);
    if (cr < text.size()) text[cr] = 0;
    pos = cr + 1;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  tx::CompileCounters counters;
  tx::NodelistParser parser(cfg, counters);
  tx::V7DataRecordStep step(cfg);
  // One workspace serves all LexLine calls; it is made once, outside the timed loop, as is the
  // block of lexed lines.
  auto workspace = std::make_unique<tx::LexWorkspace>();
  constexpr size_t kBlock = 2048;
  std::vector<tx::LexedLine> lexed(kBlock);
  double lexing = 0, resolving = 0;
  for (auto _ : state) {
    counters.Clear();
    parser.BeginCompilation(tx::kTargetV7, ", ", cfg.V7Default);
    parser.SetEntryStep(&step);
    parser.StartList(tx::kListNodelist, 0);
    // The last block may be shorter: 5,000 lines go as 2,048, 2,048 and 904.
    for (size_t first = 0; first < lines.size(); first += kBlock) {
      const size_t n = std::min(kBlock, lines.size() - first);
      auto t0 = std::chrono::steady_clock::now();
      // The whole block is lexed before any of it is resolved, so three clock readings per block
      // are enough to separate the two steps.
      for (size_t i = 0; i < n; ++i) parser.LexLine(lines[first + i], lexed[i], *workspace);
      auto t1 = std::chrono::steady_clock::now();
      for (size_t i = 0; i < n; ++i)
        if (parser.ResolveLine(lexed[i])) benchmark::DoNotOptimize(step.DataRecord().data());
      auto t2 = std::chrono::steady_clock::now();
      lexing += std::chrono::duration<double>(t1 - t0).count();
      resolving += std::chrono::duration<double>(t2 - t1).count();
    }
  }
  // Scales summed seconds to nanoseconds per line: 0.5 s over 100,000 lines and 10 passes gives
  // 500.
  const double perLine = 1e9 / static_cast<double>(lines.size()) / static_cast<double>(state.iterations());
  state.counters["lex ns/line"] = lexing * perLine;
  state.counters["resolve ns/line"] = resolving * perLine;
}

BENCHMARK(BM_LexThenResolveV7)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
