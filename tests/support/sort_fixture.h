// A scratch drive C: with the sort's work directory C:\TMP\ and the text
// output captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "common/textout.h"
#include "compile/sort.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scratch.h"

namespace txtest {

class SortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.MakeDirs("TMP");
    tx::ResetFirstErrorCode();
  }
  void TearDown() override {
    tx::ResetFirstErrorCode();
  }

  // The names in the work directory, sorted.
  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.HostPath("TMP")))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string ReadTmp(const std::string& name) const { return scratch.ReadFile("TMP/" + name); }

  ScratchDir scratch;
  RecordingSink output;
  // The work directory of the sorts, and the progress they showed.
  tx::SortWork work{"C:\\TMP\\", [this](int32_t value, int32_t total) { shown.push_back({value, total}); }};
  std::vector<std::pair<int32_t, int32_t>> shown;
};

// Records as one byte string, `size` bytes each.
inline std::vector<uint8_t> RandomRecords(size_t count, size_t size, uint32_t seed, int keyValues = 0) {
  std::mt19937 random(seed);
  std::vector<uint8_t> records(count * size);
  for (auto& b : records) b = static_cast<uint8_t>(random());
  if (keyValues > 0)
    for (size_t i = 0; i < count; ++i)
      for (size_t j = 0; j < size; ++j)
        if (j >= 8) records[i * size + j] = static_cast<uint8_t>(random() % static_cast<uint32_t>(keyValues));
  return records;
}

}  // namespace txtest
