// The sections of one list in the McMail form.
//
// Beside the zone, region and host entries, the Boss lines of point lists
// begin a section (a net of number 0), and before the first record of a list
// the levels above it are filled in: a zone of number 0 before a first Boss,
// the current zone (and for a host the region of its net) before a first
// region or host, all at the offset of that line.
#pragma once

#include <cstdint>

#include "compile/ratm/section_records.h"

namespace tx {

class McSections {
 public:
  static constexpr int kMaxRecords = 3;

  void StartList(uint8_t listNumber) {
    list_ = listNumber;
    previous_ = -1;
  }
  // A line that counts: an included zone, region or host entry, or a Boss
  // line (kind 9). Returns the number of records (0 to 3) it gives into out,
  // in file order.
  int Take(uint8_t kind, uint16_t zone, uint16_t net, uint32_t offset, SectionRecord out[kMaxRecords]);

 private:
  uint8_t list_ = 0;
  int previous_ = -1;  // type of the last record written, -1 before the first
};

}  // namespace tx
