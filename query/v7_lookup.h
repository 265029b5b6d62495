// Looking an entry up in a Version7 index the way a mailer does: from the
// root named by the control block down through the index blocks to a leaf,
// where the key must match. Used to check the indexes the compiler writes.
//
// The walk trusts nothing it reads: block numbers, counts and key offsets
// outside the block, and trees deeper than their levels, end it with
// "not found".
#pragma once

#include <cstdint>
#include <string_view>

namespace tx {

struct V7LookupResult {
  bool Found = false;
  uint32_t DataOffset = 0;  // of the entry's record in NODEX.DAT
  int Error = 0;            // a file error (the lookup reports nothing itself)
};

// NODEX.NDX: the key is the address, 6 bytes for a node, 8 with a point.
V7LookupResult FindV7Node(std::string_view indexFile, uint16_t zone, uint16_t net, uint16_t node, uint16_t point);
// SYSOP.NDX: the key is the sort name (at most 31 characters are compared).
V7LookupResult FindV7Name(std::string_view indexFile, std::string_view name);

}  // namespace tx
