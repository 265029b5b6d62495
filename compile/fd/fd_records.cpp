/*
 * Lays out the fixed-size records of the Frontdoor files and defines the sorts that compare their
 * raw bytes. Each builder clears its whole record before filling fields, so `out` must have the
 * full record size and unused bytes are zero. The sort ranges rest on the same offsets as the
 * builders, so a field that moves in one must move in the other.
 */
#include "compile/fd/fd_records.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/crc16.h"

namespace tx {
namespace {

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// Used for sort keys compared byte by byte: 255 is 00 FF and 256 is 01 00, in the right order.
// Little-endian they would be FF 00 and 00 01, the wrong way round.
void PutBig16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}

// A length byte and up to `room` characters; the rest of the field stays 0.
void PutString(uint8_t* field, std::string_view text, size_t room) {
  // The field takes room + 1 bytes, and the caller must have cleared it, since nothing is padded
  // here. A key of 25 characters with room 20 is stored as the length 20 and its first 20
  // characters.
  const size_t n = std::min(text.size(), room);
  field[0] = static_cast<uint8_t>(n);
  std::memcpy(field + 1, text.data(), n);
}

struct Capability {
  const char* Flag;
  uint32_t Bit;
};

// Flags may share a bit, as ISDNA and UISDNA do. The order is free, because FdCapabilityBits tests
// the whole table for each code.
constexpr Capability kCapabilities[] = {
    {"CM", 0x00000002},     {"MO", 0x00000004},     {"HST", 0x00000008},    {"H96", 0x00000010},
    {"PEP", 0x00000020},    {"MAX", 0x00000040},    {"XX", 0x00000080},     {"XB", 0x00000100},
    {"XR", 0x00000200},     {"XP", 0x00000400},     {"XW", 0x00000800},     {"MNP", 0x00001000},
    {"HST14", 0x00002000},  {"V32", 0x00004000},    {"V33", 0x00008000},    {"V34", 0x00010000},
    {"V42", 0x00020000},    {"XC", 0x00040000},     {"XA", 0x00080000},     {"V42B", 0x00100000},
    {"V32B", 0x00200000},   {"HST16", 0x00400000},  {"LO", 0x00800000},     {"ZYX", 0x01000000},
    {"ISDNA", 0x02000000},  {"UISDNA", 0x02000000}, {"ISDNB", 0x04000000},  {"UISDNB", 0x04000000},
    {"ISDNC", 0x08000000},  {"UISDNC", 0x08000000}, {"FAX", 0x10000000},
};

struct CodedCapability {
  uint16_t Code;
  uint32_t Bit;
};

std::array<CodedCapability, std::size(kCapabilities)> CodeCapabilities() {
  std::array<CodedCapability, std::size(kCapabilities)> coded{};
  for (size_t i = 0; i < coded.size(); ++i) coded[i] = {KeywordCode(kCapabilities[i].Flag), kCapabilities[i].Bit};
  return coded;
}

struct BaudStep {
  uint16_t AtMost;
  uint8_t Code;
};

// Must stay in ascending order of AtMost, because the first step that fits wins. The codes
// themselves do not ascend: 7200 gives 10 but 9600 gives 7.
constexpr BaudStep kBaudSteps[] = {{300, 2},    {1200, 4},   {2400, 5},   {4800, 6},   {7200, 10},
                                   {9600, 7},   {12000, 11}, {14400, 12}, {16800, 13}, {28800, 14},
                                   {38400, 15}, {57600, 16}, {64000, 17}};
constexpr uint8_t kBaudAboveSteps = 18;

// Of two equal records, the one from the newer list file (the smaller date
// order) is kept.
int PreferNewerList(const uint8_t* fresh, const uint8_t* kept) {
  // Negative when the fresh record has the smaller date order: 1 against 3 gives -2.
  return static_cast<int>(fresh[kFdDateOrderOffset]) - static_cast<int>(kept[kFdDateOrderOffset]);
}

}  // namespace

void MakeFdNameRecord(const NodeRecord& entry, uint32_t dataPointer, uint8_t dateOrder, uint8_t* out) {
  std::memset(out, 0, kFdSortRecordSize);
  // The name is padded with spaces, unlike the rest of the record: "Bo" becomes "BO" and 13
  // spaces. Only a to z are changed to upper case; other bytes are kept as they are.
  std::memset(out, ' ', kFdNameLength);
  std::string_view name = entry.SortName.View().substr(0, kFdNameLength);
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    out[i] = static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  PutBig16(out + kFdAddressOffset, entry.Zone);
  PutBig16(out + kFdAddressOffset + 2, entry.Net);
  PutBig16(out + kFdAddressOffset + 4, entry.Node);
  PutBig16(out + kFdAddressOffset + 6, entry.Point);
  // The boss address lies outside both sort keys, so it can be little-endian.
  Put16(out + kFdBossOffset, entry.BossNet);
  Put16(out + kFdBossOffset + 2, entry.BossNode);
  // Expects a kind of at least 1; 0 would wrap to 255.
  out[kFdTypeOffset] = static_cast<uint8_t>(entry.Kind - 1);
  Put32(out + kFdPointerOffset, dataPointer);
  out[kFdDateOrderOffset] = dateOrder;
}

void MakeFdPhoneRecord(std::string_view key, uint32_t recordNumber, uint8_t* out) {
  std::memset(out, 0, kFdSortRecordSize);
  Put32(out, recordNumber);
  PutString(out + kFdPhoneKeyOffset, key, kFdPhoneKeyLength);
}

void MakeFdaHeader(int32_t recordSize, uint8_t* out) {
  std::memset(out, 0, static_cast<size_t>(recordSize));
  Put32(out, 0xFFFFFFFFu);
  Put32(out + 12, static_cast<uint32_t>(recordSize));
}

void MakePhoneFdaRecord(std::string_view dial, uint16_t cost, uint8_t* out) {
  std::memset(out, 0, kPhoneFdaRecordSize);
  PutString(out + 4, dial, kPhoneFdaDialLength);
  Put16(out + 45, cost);
}

// The numbers here are all little-endian and the node comes before net and zone, unlike in the
// name record. Each text field is a length byte plus its room: 24 + 31 = 55, 55 + 41 = 96, 96 + 41
// = 137, and 137 + 37 = 174 leaves four zero bytes at the end.
void MakeFdNodeRecord(const NodeRecord& entry, uint8_t* out) {
  std::memset(out, 0, kFdNodeRecordSize);
  out[4] = static_cast<uint8_t>(entry.Kind - 1);
  Put16(out + 5, entry.Node);
  Put16(out + 7, entry.Net);
  Put16(out + 9, entry.Zone);
  Put16(out + 11, entry.Point);
  Put16(out + 13, entry.BossNode);
  Put16(out + 15, entry.BossNet);
  Put16(out + 17, entry.Cost);
  Put32(out + 19, FdCapabilityBits(entry.FlagCodes));
  out[23] = FdBaudCode(entry.Baud);
  PutString(out + 24, entry.SystemName.View(), kFdNodeSystemLength);
  PutString(out + 55, entry.Phone.View(), kFdNodePhoneLength);
  PutString(out + 96, entry.Location.View(), kFdNodeLocationLength);
  PutString(out + 137, entry.Sysop.View(), kFdNodeSysopLength);
}

// The flag names are turned into codes once, on the first call. The codes of CM and V34 give
// 0x00000002 | 0x00010000 = 0x00010002; unknown codes add nothing and repeated ones do no harm.
uint32_t FdCapabilityBits(std::span<const uint16_t> flagCodes) {
  static const auto kCoded = CodeCapabilities();
  uint32_t bits = 0;
  for (uint16_t code : flagCodes) {
    if (code == 0) break;
    for (const CodedCapability& c : kCoded)
      if (c.Code == code) bits |= c.Bit;
  }
  return bits;
}

// A rate between two steps takes the upper one: 9600 gives 7, 9601 gives 11. Zero gives 2, and
// anything above 64000 gives 18.
uint8_t FdBaudCode(uint16_t baud) {
  for (const BaudStep& step : kBaudSteps)
    if (baud <= step.AtMost) return step.Code;
  return kBaudAboveSteps;
}

// The key starts after the length byte; with it, "9" would sort before "10" merely for being
// shorter. The zero padding puts "1" before "10".
const SortSpec& FdPhoneSortSpec() {
  static const SortSpec sortSpec = SortSpec::ByBytes(
      kFdSortRecordSize, {kFdPhoneKeyOffset + 1, kFdPhoneKeyOffset + 1 + kFdPhoneKeyLength});
  return sortSpec;
}

// Name and address lie side by side, so one range of 23 bytes covers both. Entries with the same
// name but different addresses remain distinct.
const SortSpec& FdNameSortSpec() {
  static const SortSpec sortSpec =
      SortSpec::ByBytes(kFdSortRecordSize, {0, kFdAddressOffset + 8}, {}, PreferNewerList);
  return sortSpec;
}

// Sorts the same name records by bytes 15 to 22 alone, so two entries with one address compare
// equal even when their names differ.
const SortSpec& FdNodeSortSpec() {
  static const SortSpec sortSpec =
      SortSpec::ByBytes(kFdSortRecordSize, {kFdAddressOffset, kFdAddressOffset + 8}, {}, PreferNewerList);
  return sortSpec;
}

}  // namespace tx
