// Random records through the sort stream with a small buffer and the merge
// with duplicate dropping, against a sort-and-unique of the same records.
//
// Input: byte 0 picks the record size (16 or 48) and the comparison (the
// whole record, or the key ranges of the Version7 compiler), byte 1 the
// stream buffer in records (1 to 16, so that there are many runs and several
// passes); the rest are the records.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/buffered_file.h"
#include "common/errors.h"
#include "common/exitproc.h"
#include "compile/sort.h"
#include "fuzz/fuzz_support.h"
#include "platform/paths.h"

namespace {

std::string hostDir;

std::string ReadHost(const std::string& path) {
  std::string content;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return content;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
  fclose(f);
  return content;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir = fuzzsupport::MapDriveToScratch("fuzz_merge");
  hostDir = dir;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t recordSize = data[0] & 1 ? 48 : 16;
  const bool byKey = (data[0] & 2) != 0;
  const int32_t bufferRecords = 2 + data[1] % 15;  // up to twelve runs: two merge passes
  // Past a few hundred records an input only adds files, not paths.
  const size_t count = std::min<size_t>((size - 2) / static_cast<size_t>(recordSize), 24);
  const uint8_t* records = data + 2;

  const tx::SortSpec sortSpec = !byKey ? tx::SortSpec::ByBytes(recordSize, {0, static_cast<uint16_t>(recordSize)})
                            : recordSize == 48 ? tx::SortSpec::ByBytes(48, {16, 48}, {8, 16})
                                               : tx::SortSpec::ByBytes(16, {8, 16});
  const tx::SortWork work{"C:\\", {}};
  const tx::ExternalSort sort(sortSpec, work);
  try {
    tx::CleanWorkFiles(work, {});
    tx::BufferedFile stream;
    if (sort.OpenStream(stream, bufferRecords * recordSize) != 0) abort();
    for (size_t i = 0; i < count; ++i)
      if (stream.Write(records + i * recordSize, recordSize) != 0) abort();
    if (stream.Flush() != 0) abort();
    const int runs = tx::ExternalSort::RunCount(stream);
    stream.Close(true);
    if (static_cast<size_t>(runs) != (count + bufferRecords - 1) / bufferRecords) abort();

    int32_t merged = -1;
    if (sort.Merge(false, true, merged, "C:\\$ME$.$1", runs) != 0) abort();
    const std::string out = count == 0 ? std::string() : ReadHost(hostDir + "/$ME$.$1");
    if (out.size() != static_cast<size_t>(merged) * recordSize) abort();

    // The expected keys: sorted, each once.
    auto less = [&](const std::string& a, const std::string& b) {
      return sortSpec.CompareRecords(reinterpret_cast<const uint8_t*>(a.data()),
                                 reinterpret_cast<const uint8_t*>(b.data())) < 0;
    };
    std::vector<std::string> expected;
    std::set<std::string> inputs;
    for (size_t i = 0; i < count; ++i) {
      expected.emplace_back(reinterpret_cast<const char*>(records + i * recordSize), recordSize);
      inputs.insert(expected.back());
    }
    std::sort(expected.begin(), expected.end(), less);
    expected.erase(std::unique(expected.begin(), expected.end(),
                               [&](const std::string& a, const std::string& b) { return !less(a, b) && !less(b, a); }),
                   expected.end());
    if (expected.size() != static_cast<size_t>(merged)) abort();
    for (size_t i = 0; i < expected.size(); ++i) {
      std::string got = out.substr(i * recordSize, recordSize);
      // Which of several equal records survives is not defined; that it is
      // one of them, with the right key, is.
      if (less(got, expected[i]) || less(expected[i], got)) abort();
      if (!inputs.count(got)) abort();
    }
    tx::CleanWorkFiles(work, {});
  } catch (const tx::ProgramExit&) {
    abort();  // nothing here may end the program
  }
  return 0;
}
