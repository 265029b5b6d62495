// The external sort: RunSort on one run of name and node records, and the
// whole stream and merge of a million name records, as the Version7 compile
// of a million entries does it (plus the node pass and both index writers).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/buffered_file.h"
#include "compile/sort.h"
#include "compile/v7/v7_index.h"
#include "config/configuration.h"
#include "platform/paths.h"

namespace {

// Name records as a nodelist gives them: sort names "Surname, First" from a
// limited stock of both, addresses spread over four zones.
std::vector<uint8_t> NameRecords(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  auto word = [&](size_t length) {
    std::string w(1, static_cast<char>('A' + random() % 26));
    for (size_t i = 1; i < length; ++i) w += static_cast<char>('a' + random() % 26);
    return w;
  };
  std::vector<std::string> surnames, firsts;
  for (int i = 0; i < 20000; ++i) surnames.push_back(word(4 + random() % 8));
  for (int i = 0; i < 800; ++i) firsts.push_back(word(3 + random() % 6));
  std::vector<uint8_t> records(count * tx::kV7NameRecordSize);
  for (size_t i = 0; i < count; ++i) {
    std::string name = surnames[random() % surnames.size()] + ", " + firsts[random() % firsts.size()];
    auto zone = static_cast<uint16_t>(1 + random() % 4);
    auto net = static_cast<uint16_t>(random() % 5000);
    auto node = static_cast<uint16_t>(random() % 1000);
    auto point = static_cast<uint16_t>(random() % 8 == 0 ? 1 + random() % 50 : 0);
    tx::MakeV7NameRecord(zone, net, node, point, name, static_cast<uint32_t>(1232 + 60 * i),
                         &records[i * tx::kV7NameRecordSize]);
  }
  return records;
}

class WorkDrive {
 public:
  // BENCH_SORT_DIR chooses the file system of the work files (default /tmp).
  WorkDrive() {
    const char* base = getenv("BENCH_SORT_DIR");
    std::string dir = std::string(base && *base ? base : "/tmp") + "/bench_sort.XXXXXX";
    if (!mkdtemp(dir.data())) abort();
    root_ = dir;
    setenv("TARNIX_DRIVE_C", dir.c_str(), 1);
    plat::ReloadDriveTable();
  }
  ~WorkDrive() { std::filesystem::remove_all(root_); }

  // The sorts' work directory: the drive's root.
  const tx::SortWork Work{"C:\\", {}};

 private:
  std::string root_;
};

void BM_RunSortNames(benchmark::State& state) {
  // One full run of the stream: 87,381 records of 48 bytes.
  const size_t count = tx::kSortStreamBuffer / tx::kV7NameRecordSize;
  const std::vector<uint8_t> input = NameRecords(count, 1);
  std::vector<uint8_t> work(input.size());
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(work.data(), input.data(), input.size());
    state.ResumeTiming();
    tx::RunSort(work.data(), static_cast<int32_t>(count), tx::V7NameSortSpec());
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_RunSortNames)->Unit(benchmark::kMillisecond);

void BM_RunSortNodes(benchmark::State& state) {
  // One full run of node records: 262,144 of 16 bytes.
  const size_t count = tx::kSortStreamBuffer / tx::kV7NodeRecordSize;
  const std::vector<uint8_t> names = NameRecords(count, 2);
  std::vector<uint8_t> input(count * tx::kV7NodeRecordSize);
  for (size_t i = 0; i < count; ++i)
    std::memcpy(&input[i * 16], &names[i * tx::kV7NameRecordSize], tx::kV7NodeRecordSize);
  std::vector<uint8_t> work(input.size());
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(work.data(), input.data(), input.size());
    state.ResumeTiming();
    tx::RunSort(work.data(), static_cast<int32_t>(count), tx::V7NodeSortSpec());
    benchmark::DoNotOptimize(work.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_RunSortNodes)->Unit(benchmark::kMillisecond);

// Writes the records through a name sort stream; returns the run count.
int StreamNames(const tx::ExternalSort& sort, const std::vector<uint8_t>& records) {
  tx::BufferedFile stream;
  sort.OpenStream(stream);
  for (size_t at = 0; at < records.size(); at += tx::kV7NameRecordSize)
    stream.Write(&records[at], tx::kV7NameRecordSize);
  stream.Flush();
  int runs = tx::ExternalSort::RunCount(stream);
  stream.Close(true);
  return runs;
}

void BM_StreamAndMergeMillionNames(benchmark::State& state) {
  WorkDrive drive;
  const tx::ExternalSort names(tx::V7NameSortSpec(), drive.Work);
  const std::vector<uint8_t> records = NameRecords(1000000, 3);
  int32_t count = 0;
  for (auto _ : state) {
    int runs = StreamNames(names, records);
    if (names.Merge(false, true, count, "C:\\$ME$.$1", runs) != 0) state.SkipWithError("merge failed");
    state.counters["runs"] = runs;
  }
  state.counters["merged"] = count;
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_StreamAndMergeMillionNames)->Unit(benchmark::kMillisecond);

void BM_Version7SortAndIndexesMillion(benchmark::State& state) {
  // Everything after the lists are read: name sort and merge, SYSOP.NDX,
  // the node pass with FIDOUSER.LST, node merge, NODEX.NDX.
  WorkDrive drive;
  const tx::ExternalSort names(tx::V7NameSortSpec(), drive.Work);
  const tx::ExternalSort nodes(tx::V7NodeSortSpec(), drive.Work);
  const std::vector<uint8_t> records = NameRecords(1000000, 4);
  for (auto _ : state) {
    int32_t count = 0;
    int runs = StreamNames(names, records);
    names.Merge(false, true, count, "C:\\$ME$.$1", runs);
    tx::WriteV7Index("C:\\SYSOP.NDX", "C:\\$ME$.$1", tx::V7Key::Name, drive.Work);
    runs = tx::SortNodes(nodes, "C:\\$ME$.$1", "C:\\FIDOUSER.LST");
    nodes.Merge(false, true, count, "C:\\$ME$.$1", runs);
    tx::WriteV7Index("C:\\NODEX.NDX", "C:\\$ME$.$1", tx::V7Key::Address, drive.Work);
    state.counters["nodes"] = count;
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_Version7SortAndIndexesMillion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
