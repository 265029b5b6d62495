/*
 * Steps through the nodelist definitions that satisfy three bit masks. Start sets the masks and
 * rewinds, Next stops at a match, and Advance must follow before the next search, or Next answers
 * with the same definition again.
 */
#include "config/nodelist_iterator.h"

namespace tx {
namespace {

bool HoldsAll(uint16_t value, uint16_t mask) { return (value & mask) == mask; }

}  // namespace

void NodelistIterator::Start(uint16_t updateMask, uint16_t archiveMask, uint16_t optionsMask, bool copy) {
  position_ = 0;
  updateMask_ = updateMask;
  archiveMask_ = archiveMask;
  optionsMask_ = optionsMask;
  copy_ = copy;
}

bool NodelistIterator::Matches(const NodelistDef& d) const {
  return HoldsAll(d.UpdateFlags, updateMask_) && HoldsAll(d.ArchiveFlags, archiveMask_) &&
         HoldsAll(d.Options, optionsMask_);
}

bool NodelistIterator::Next() {
  while (position_ < table_.size() && !Matches(table_[position_])) ++position_;
  if (position_ >= table_.size()) return false;
  // Repeating Next without Advance copies again and overwrites changes made to the current record.
  if (copy_) current_ = table_[position_];
  return true;
}

void NodelistIterator::Advance() {
  if (position_ < table_.size()) ++position_;
}

int CountDefinitions(const std::vector<NodelistDef>& table, uint16_t optionsMask) {
  int count = 0;
  for (const NodelistDef& d : table)
    if (HoldsAll(d.UpdateFlags, 1) && HoldsAll(d.Options, optionsMask)) ++count;
  return count;
}

}  // namespace tx
