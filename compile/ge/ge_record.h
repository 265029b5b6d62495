// The sort records of the GoldEd index, which are also the records of its
// name file, and the node records of its address pass.
//
// A name record (48 bytes, little-endian): the line pointer (the list number
// in the top byte and the offset of the entry's line in its list file in the
// low 24 bits; all bits set for an entry of a user list), zone, net, node and
// point, the sort name cut to 34 characters and zero padded, and two zero
// bytes. A node record (16 bytes): the entry's record number in the name
// file, then bytes 4 to 15 of its name record (the address and the first
// four characters of the name).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compile/sort.h"

namespace tx {

inline constexpr int32_t kGeNameRecordSize = 48;
inline constexpr int32_t kGeNodeRecordSize = 16;
inline constexpr size_t kGeNameLength = 34;
inline constexpr uint32_t kGeUserListPointer = 0xFFFFFFFFu;
// The line pointer has 24 bits for the offset and 8 for the list number.
inline constexpr uint32_t kGeOffsetLimit = 1u << 24;
inline constexpr int kGeMaxLists = 256;
// Entries an index can take: the address file holds 16-bit record numbers.
inline constexpr uint32_t kGeEntryLimit = 65500;
inline constexpr uint32_t kGeOldEntryLimit = 32700;

// The line pointer of an entry at `offset` in list `listNumber` (from 0);
// false when the offset or the list number does not fit.
bool MakeGeLinePointer(int listNumber, uint32_t offset, uint32_t& pointer);

void MakeGeNameRecord(uint32_t linePointer, uint16_t zone, uint16_t net, uint16_t node, uint16_t point,
                      std::string_view sortName, uint8_t* out);
void MakeGeNodeRecord(uint32_t recordNumber, const uint8_t* nameRecord, uint8_t* out);

// Names: the first 32 characters of the name byte by byte, then zone, net,
// node and point as numbers. Nodes: the address as numbers. No Prefer.
const SortSpec& GeNameSortSpec();
const SortSpec& GeNodeSortSpec();

}  // namespace tx
