// Reading a nodelist line by line through the buffered file, as the compile
// phase does: mode 0x241 (cut line ends) with a 32 KB buffer.
//
// The list is named by the environment variable TX_BENCH_LIST (a host path;
// bench/line_read.sh makes one of about 100 MB).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "common/buffered_file.h"
#include "platform/paths.h"

namespace {

constexpr int32_t kListBuffer = 32 * 1024;

void BM_ReadListLines(benchmark::State& state) {
  const char* list = std::getenv("TX_BENCH_LIST");
  if (!list || !*list) {
    state.SkipWithError("TX_BENCH_LIST names no list");
    return;
  }
  std::string host(list);
  std::string dos = host[0] == '/' ? plat::HostToDos(host) : host;
  if (dos.empty()) {
    state.SkipWithError("no drive covers TX_BENCH_LIST");
    return;
  }
  int64_t bytes = 0;
  int64_t lines = 0;
  for (auto _ : state) {
    tx::BufferedFile file;
    if (file.Open(dos, tx::kModeReadLines, kListBuffer) != 0) {
      state.SkipWithError("cannot open the list");
      return;
    }
    for (;;) {
      file.Read(0);
      if (file.AtEnd) break;
      benchmark::DoNotOptimize(file.Data[0]);
    }
    bytes += file.Position;
    lines += file.LineCount;
    file.Close(true);
  }
  state.SetBytesProcessed(bytes);
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_ReadListLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
