// The sort records and the key texts of the Maindoor index.
//
// A name record (64 bytes) is what the reading pass sorts: the entry's line
// offset with the list number in its top byte, the boss node, the type and
// class letters, the sysop name as a key (lower case, "_" for a space, cut to
// 31 bytes), the address as big-endian words (byte order is numeric order),
// and the Placed and Child fields the tree writer counts in. A node record
// (32 bytes) is bytes 0-7 and 40-63 of it.
//
// Byte offsets, little-endian unless marked:
//
//   name record  0 DataOffset  4 BossNode  6 TypeLetter  7 ClassLetter
//                8 Name[31]   39 0        40 Zone Net Node Point (big-endian)
//               52 Placed     60 Child
//   node record  0-7 as above  8 address  20 Placed      28 Child
#pragma once

#include <cstddef>
#include <cstdint>

#include "compile/sort.h"
#include "nodelist/parser.h"

namespace tx {

inline constexpr int32_t kMdNameRecordSize = 64;
inline constexpr int32_t kMdNodeRecordSize = 32;
inline constexpr size_t kMdNameLength = 31;
inline constexpr size_t kMdNameAt = 8;
inline constexpr size_t kMdTypeAt = 6;
inline constexpr size_t kMdClassAt = 7;
inline constexpr size_t kMdNameAddressAt = 40;
inline constexpr size_t kMdNodeAddressAt = 8;

// Line offsets have 24 bits and list numbers 8 in DataOffset.
inline constexpr uint32_t kMdOffsetLimit = 1u << 24;
inline constexpr int32_t kMdListLimit = 256;

// The longest key: a 31-byte name, a space and a full point address.
inline constexpr size_t kMdMaxKeyLength = kMdNameLength + 1 + 23;

// Where the tree writer finds its two fields in a record of either size.
struct MdRecordLayout {
  int32_t Size;
  int32_t Placed;
  int32_t Child;
};
inline constexpr MdRecordLayout kMdNameLayout{kMdNameRecordSize, 52, 60};
inline constexpr MdRecordLayout kMdNodeLayout{kMdNodeRecordSize, 20, 28};

// The type and class letter of an entry kind; 0 and 0 for a kind that is no
// entry (an ignored line, a Boss line).
struct MdLetters {
  char Type = 0;
  char Class = 0;
};
MdLetters MaindoorLetters(uint8_t kind);

// Whether a line offset fits the 24 bits of DataOffset.
inline bool FitsMaindoorOffset(int64_t offset) { return offset >= 0 && offset < int64_t{kMdOffsetLimit}; }

// Builds the name record of a parsed entry into out[64]; the offset must fit
// (FitsMaindoorOffset).
void MakeMaindoorNameRecord(const NodeRecord& entry, uint32_t lineOffset, uint8_t listNumber, uint8_t* out);
// Turns a zone, region or host record into its coordinator copy (class
// letter := type letter); false, and nothing changed, for any other record.
bool MakeCoordinatorCopy(uint8_t* nameRecord);
// The node record of a name record, into out[32].
void MakeMaindoorNodeRecord(const uint8_t* nameRecord, uint8_t* out);

// The key texts, without their zero byte, into out (kMdMaxKeyLength bytes);
// they return the length.
//   MDNAMES.NDX: name, " ", zone ":" net "/" node [ "." point ], five digits each
//   MDOOR.NDX:   class letter, the address as above, " " list " " boss " " type
size_t MaindoorNameKey(const uint8_t* nameRecord, char* out);
size_t MaindoorNodeKey(const uint8_t* nodeRecord, char* out);

// The DataOffset field: the line offset in bits 0-23, the list number above.
uint32_t MaindoorDataOffset(const uint8_t* record);

// Names by class, name and address (bytes 7-47); nodes by class and address
// (bytes 7-15). No Prefer: of equal records the first merged stays.
const SortSpec& MaindoorNameSortSpec();
const SortSpec& MaindoorNodeSortSpec();

}  // namespace tx
