// What a lookup gives and what a check finds.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "query/address.h"

namespace tx::query {

// One entry as an index gives it.
struct FoundEntry {
  Address Where;
  std::string Key;  // the name key the entry was found under, when it was
  std::string System, Location, Sysop, Phone, Flags;
  std::string Kind;    // node, hub, host, point, ... where the index tells
  uint32_t Baud = 0;   // 0: the index does not tell
  std::string From;    // the file the entry's data is in
  uint64_t Offset = 0;  // where in From
  uint64_t Line = 0;    // the line number in From when it is a list (0: none)
  std::string LineText;  // that line as it stands
  std::vector<std::pair<std::string, std::string>> More;  // further facts of the format
};

struct LookupResult {
  std::vector<FoundEntry> Entries;
  std::vector<std::string> Errors;  // damage met on the way: the answer may be incomplete
  std::vector<std::string> Notes;   // what this index cannot answer
};

// The faults a check finds in one index. Every fault is counted; only the
// first ones are kept as texts, so that a file damaged all through does not
// fill the memory with messages.
class CheckReport {
 public:
  static constexpr size_t kKeptFaults = 200;

  void Fault(std::string text) {
    ++faults_;
    if (texts_.size() < kKeptFaults) texts_.push_back(std::move(text));
  }
  // A fact worth telling that is no fault (entry counts, what was read).
  void Note(std::string text) { notes_.push_back(std::move(text)); }

  size_t Faults() const { return faults_; }
  const std::vector<std::string>& FaultTexts() const { return texts_; }
  const std::vector<std::string>& Notes() const { return notes_; }

 private:
  size_t faults_ = 0;
  std::vector<std::string> texts_;
  std::vector<std::string> notes_;
};

}  // namespace tx::query
