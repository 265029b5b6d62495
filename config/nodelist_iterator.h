// Walking the nodelist definitions of NodelistTable, filtered by flag masks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "config/configuration.h"

namespace tx {

// Visits the definitions whose UpdateFlags, ArchiveFlags and Options each
// hold every bit of the matching mask (a mask of 0 asks nothing). With the
// copy flag the definition found is copied into the current-definition record
// given at construction, which the update and compile phases work on.
//
//   NodelistIterator it(cfg.NodelistTable, current);
//   for (it.Start(1, 0, kTargetV7, true); it.Next(); it.Advance()) { ... }
class NodelistIterator {
 public:
  NodelistIterator(const std::vector<NodelistDef>& table, NodelistDef& current)
      : table_(table), current_(current) {}

  // Positions at the first definition.
  void Start(uint16_t updateMask, uint16_t archiveMask, uint16_t optionsMask, bool copy);
  // Moves forward to the first matching definition, the current one
  // included; false at the end of the table.
  bool Next();
  // Steps past the current definition.
  void Advance();

  // The definition found by the last Next (valid while it answered true).
  const NodelistDef& Definition() const { return table_[position_]; }
  size_t Position() const { return position_; }

 private:
  bool Matches(const NodelistDef& d) const;

  const std::vector<NodelistDef>& table_;
  NodelistDef& current_;
  size_t position_ = 0;
  uint16_t updateMask_ = 0, archiveMask_ = 0, optionsMask_ = 0;
  bool copy_ = false;
};

// The definitions that exist (UpdateFlags bit 1) and whose Options hold every
// bit of the mask.
int CountDefinitions(const std::vector<NodelistDef>& table, uint16_t optionsMask);

}  // namespace tx
