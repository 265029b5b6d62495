// The Version7 reader: NODEX.NDX by address and SYSOP.NDX by name, down from
// the root named by the control block to a leaf, then the record in
// NODEX.DAT that the key points at.
#pragma once

#include <cstdint>
#include <string_view>

namespace tx {

// A single lookup in one index file, for the tests of the compiler.
struct V7LookupResult {
  bool Found = false;
  uint32_t DataOffset = 0;  // of the entry's record in NODEX.DAT
  int Error = 0;            // a file error (the lookup reports nothing itself)
};

// NODEX.NDX: the key is the address, 6 bytes for a node, 8 with a point.
V7LookupResult FindV7Node(std::string_view indexFile, uint16_t zone, uint16_t net, uint16_t node, uint16_t point);
// SYSOP.NDX: the key is the sort name as stored (at most 31 characters count).
V7LookupResult FindV7Name(std::string_view indexFile, std::string_view name);

}  // namespace tx
