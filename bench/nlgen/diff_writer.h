// The command part of a nodediff, written as the edits come: runs of copied,
// deleted and added lines become "C", "D" and "A" commands (a change as "D"
// then "A"), each count at most 65535.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bench/nlgen/list_io.h"
#include "bench/nlgen/nlgen.h"

namespace nlgen {

inline constexpr uint64_t kMaxCount = 65535;

class DiffWriter {
 public:
  explicit DiffWriter(OutputFile& out) : out_(out) {}
  void Copy(uint64_t lines);
  void Delete(uint64_t lines);
  void Add(std::string_view lineWithEnd);
  // Writes what is pending; the nodediff's end-of-file character is the caller's.
  void Finish();
  const DiffCounts& Counts() const { return counts_; }

 private:
  void FlushCopy();
  void FlushChange();
  void Command(char letter, uint64_t count);

  OutputFile& out_;
  uint64_t copy_ = 0, delete_ = 0, addCount_ = 0;
  std::string added_;
  DiffCounts counts_;
};

}  // namespace nlgen
