// A directory of index files on a scratch drive C:, and the readers run on it.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query/readers.h"
#include "query/source.h"
#include "tests/support/scratch.h"

namespace txtest {

class IndexDir : public ::testing::Test {
 protected:
  IndexDir() { dir_.MakeDirs("IDX"); }

  void Write(const std::string& name, const std::string& bytes) const { dir_.WriteFile("IDX/" + name, bytes); }
  std::string Read(const std::string& name) const { return dir_.ReadFile("IDX/" + name); }
  // Changes bytes of a file in place.
  void Patch(const std::string& name, size_t at, const std::string& bytes) const;
  void Truncate(const std::string& name, size_t size) const;
  // The packed DOS time stamp of a file of the directory.
  uint32_t TimeOf(const std::string& name) const;
  // Gives a file another time stamp (two seconds on).
  void Touch(const std::string& name) const;

  tx::query::DiskFiles Files() const { return tx::query::DiskFiles("C:\\IDX", "C:\\IDX"); }
  tx::query::LookupResult Find(const tx::query::IndexReader& reader, const std::string& target) const;
  tx::query::CheckReport Check(const tx::query::IndexReader& reader) const;

  ScratchDir dir_;
};

// Whether one of the texts contains the part.
bool AnyHas(const std::vector<std::string>& texts, const std::string& part);
std::string JoinedTexts(const std::vector<std::string>& texts);

}  // namespace txtest
