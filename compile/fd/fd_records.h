// The records of the Frontdoor index.
//
// Frontdoor reads the nodelist text itself; its index only finds the line.
// Every entry becomes one 48-byte sort record (the name record), from which
// the name index USERLIST.FDX and the address index NODELIST.FDX are built:
//
//   0  15  the sort name in upper case, cut or padded with spaces
//  15   8  zone, net, node, point, big-endian (byte order is numeric order)
//  23   4  net and node of the entry above it, little-endian
//  27   1  entry type: the kind of entry minus one
//  28   4  data pointer: a class in the top byte, a number in the low 24 bits
//  32   4  block number (the index writer's, 0 here)
//  36   1  the list's date order (1 for the newest list file)
//  37  11  0
//
// The data pointer says where Frontdoor finds the entry: the system-name field
// of its line in the main nodelist (class 0x00), in FDNET.PVT (0x10) or in
// FDPOINT.PVT (0x20), or a record of FDNODE.FDA (0x01) for entries whose data
// the configuration changed.
//
// The phone pass sorts 48-byte phone records: the PHONE.FDA record number,
// the block number, and the dial prefix as a string[20] at offset 8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "compile/sort.h"
#include "nodelist/parser.h"

namespace tx {

inline constexpr int32_t kFdSortRecordSize = 48;

// Name record fields.
inline constexpr size_t kFdNameLength = 15;
inline constexpr size_t kFdAddressOffset = 15;
inline constexpr size_t kFdBossOffset = 23;
inline constexpr size_t kFdTypeOffset = 27;
inline constexpr size_t kFdPointerOffset = 28;
inline constexpr size_t kFdNameBlockOffset = 32;
inline constexpr size_t kFdDateOrderOffset = 36;

// Phone record fields.
inline constexpr size_t kFdPhoneBlockOffset = 4;
inline constexpr size_t kFdPhoneKeyOffset = 8;
inline constexpr size_t kFdPhoneKeyLength = 20;

// Data pointer classes (the top byte) and the room of the number below them.
inline constexpr uint32_t kFdFromNodelist = 0x00000000;
inline constexpr uint32_t kFdFromNodeDb = 0x01000000;
inline constexpr uint32_t kFdFromNetList = 0x10000000;
inline constexpr uint32_t kFdFromPointList = 0x20000000;
inline constexpr uint32_t kFdPointerLimit = 0x01000000;  // numbers must stay below

// FDNODE.FDA and PHONE.FDA: a header record, then the records.
inline constexpr int32_t kFdNodeRecordSize = 178;
inline constexpr int32_t kPhoneFdaRecordSize = 49;
inline constexpr size_t kFdNodeSystemLength = 30;
inline constexpr size_t kFdNodePhoneLength = 40;
inline constexpr size_t kFdNodeLocationLength = 40;
inline constexpr size_t kFdNodeSysopLength = 36;
inline constexpr size_t kPhoneFdaDialLength = 40;

// The cost Frontdoor reads as "no cost".
inline constexpr uint16_t kFdNoCost = 0x8000;

// The name record of an entry (out: 48 bytes).
void MakeFdNameRecord(const NodeRecord& entry, uint32_t dataPointer, uint8_t dateOrder, uint8_t* out);
// The phone record of a PHONE.FDA record (out: 48 bytes); the key is cut to 20.
void MakeFdPhoneRecord(std::string_view key, uint32_t recordNumber, uint8_t* out);

// The header record of FDNODE.FDA or PHONE.FDA: -1, then the record size at
// offset 12 (out: recordSize bytes).
void MakeFdaHeader(int32_t recordSize, uint8_t* out);
// A PHONE.FDA record (out: 49 bytes); the dial text is cut to 40.
void MakePhoneFdaRecord(std::string_view dial, uint16_t cost, uint8_t* out);
// The FDNODE.FDA record of an entry (out: 178 bytes); texts too long for
// their fields are cut.
void MakeFdNodeRecord(const NodeRecord& entry, uint8_t* out);

// Frontdoor's capability bits of a set of flag codes (up to the first 0).
uint32_t FdCapabilityBits(std::span<const uint16_t> flagCodes);
// Frontdoor's code of a baud rate (each code means "at most").
uint8_t FdBaudCode(uint16_t baud);

// The sorts: phones by their key's characters; names by name and address;
// nodes by address. Names and nodes that compare equal keep the record of
// the list with the newer file.
const SortSpec& FdPhoneSortSpec();
const SortSpec& FdNameSortSpec();
const SortSpec& FdNodeSortSpec();

}  // namespace tx
