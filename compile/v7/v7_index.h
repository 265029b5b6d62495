// The file writers of the Version7 index: the sort records, the NODEX.DAT
// header, the node pass with FIDOUSER.LST, and the B-tree writer of NODEX.NDX
// and SYSOP.NDX.
//
// A name record (48 bytes) carries everything the writers need: 0 (a block
// number on the upper levels), the data record's offset in NODEX.DAT, zone,
// net, node and point as big-endian words (so that byte order is numeric
// order), and the sort name cut to 31 characters, zero padded. A node record
// is its first 16 bytes.
//
// The indexes are B-trees of 512-byte blocks built bottom-up from sorted
// input: block 0 is the control block, written last; block 1 is the first
// leaf; each level's first keys go up to the next level through the work
// files $ME$.$2 and $ME$.$3.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/buffered_file.h"
#include "compile/sort.h"

namespace tx {

inline constexpr int32_t kV7NameRecordSize = 48;
inline constexpr int32_t kV7NodeRecordSize = 16;
inline constexpr size_t kV7NameLength = 31;
inline constexpr int32_t kV7BlockSize = 512;
// The NODEX.DAT header: the identification text and 24 flag names.
inline constexpr int32_t kNodexIdentSize = 80;
inline constexpr int32_t kNodexFlagNameSize = 48;
inline constexpr int32_t kNodexHeaderSize = kNodexIdentSize + 24 * kNodexFlagNameSize;
// One FIDOUSER.LST line, CR LF included.
inline constexpr size_t kFidoUserLineSize = 62;

// Builds a name record into out[48].
void MakeV7NameRecord(uint16_t zone, uint16_t net, uint16_t node, uint16_t point, std::string_view name,
                      uint32_t dataOffset, uint8_t* out);

// The fields of a name or node record.
struct V7SortAddress {
  uint16_t Zone = 0, Net = 0, Node = 0, Point = 0;
};
V7SortAddress V7RecordAddress(const uint8_t* record);
uint32_t V7RecordDataOffset(const uint8_t* record);
std::string_view V7RecordName(const uint8_t* nameRecord);  // without the padding

// Names: bytes 16-47, then the address; nodes: the address. No Prefer.
const SortSpec& V7NameSortSpec();
const SortSpec& V7NodeSortSpec();

// Writes the NODEX.DAT header: "Tarnix 2.03i OS2" zero padded to 80 bytes,
// then each flag name as a length byte and up to 47 characters in 48 bytes.
int WriteNodexHeader(BufferedFile& data, const std::array<std::string, 24>& flagNames);

// The FIDOUSER.LST line of a name record: the name padded or cut to 60 minus
// the length of the address text, the address "zone:net/node.point" (".0"
// for a node), CR LF; always 62 bytes.
std::string FidoUserLine(const uint8_t* nameRecord);
// The same into out[62]; returns 62.
size_t FormatFidoUserLine(const uint8_t* nameRecord, char* out);

// Reads the merged name records of `workFile` ($ME$.$1), writes each with a
// zone to the stream of the node sort (and, when `fidoUserFile` is not empty,
// its FIDOUSER.LST line there), deletes the work file and returns the number
// of node runs.
int SortNodes(const ExternalSort& nodeSort, std::string_view workFile, std::string_view fidoUserFile);

enum class V7Key { Address, Name };

// Writes NODEX.NDX (Address, from merged node records) or SYSOP.NDX (Name,
// from merged name records) from `workFile`, with the upper levels passing
// through work files $ME$.$2 and $ME$.$3 of the work directory. File errors
// go to the file error handler; its result is returned.
int WriteV7Index(std::string_view indexFile, std::string_view workFile, V7Key key, const SortWork& work);

// The control block's parity: XOR of the twelve 16-bit words at 0..22.
uint16_t V7ControlParity(const uint8_t* block);

}  // namespace tx
