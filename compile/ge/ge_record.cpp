/*
 * Lays out the two record kinds and supplies the comparisons that order them. Both kinds keep the
 * address at offset 4, which lets one address comparison serve the node sort and break ties in the
 * name sort.
 */
#include "compile/ge/ge_record.h"

#include <cstring>

namespace tx {
namespace {

constexpr size_t kAddressOffset = 4;
constexpr size_t kNameOffset = 12;
constexpr size_t kNameKeyLength = 32;

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Zone, net, node and point, little-endian in the record, as one number in
// which they count in that order.
uint64_t AddressKey(const uint8_t* record) {
  // Zone goes to the top 16 bits and point to the lowest: 2:5020/12.0 becomes 0x0002139C000C0000.
  // Comparing the stored bytes directly would go wrong, as their low byte comes first.
  const uint8_t* p = record + kAddressOffset;
  return static_cast<uint64_t>(p[0] | p[1] << 8) << 48 | static_cast<uint64_t>(p[2] | p[3] << 8) << 32 |
         static_cast<uint64_t>(p[4] | p[5] << 8) << 16 | static_cast<uint64_t>(p[6] | p[7] << 8);
}

int CompareAddresses(const uint8_t* a, const uint8_t* b) {
  uint64_t x = AddressKey(a), y = AddressKey(b);
  // Gives -1, 0 or 1; a 64-bit difference would not fit the int result.
  return (x > y) - (x < y);
}

int CompareNames(const uint8_t* a, const uint8_t* b) {
  // Compares 32 of the 34 stored characters, so names that differ only in the last two are ordered
  // by address.
  int c = sort_detail::CompareBytes(a + kNameOffset, b + kNameOffset, kNameKeyLength);
  return c != 0 ? c : CompareAddresses(a, b);
}

}  // namespace

bool MakeGeLinePointer(int listNumber, uint32_t offset, uint32_t& pointer) {
  // List 3 at offset 0x1234 gives 0x03001234. When a part does not fit, pointer is left as it was.
  if (listNumber < 0 || listNumber >= kGeMaxLists || offset >= kGeOffsetLimit) return false;
  pointer = static_cast<uint32_t>(listNumber) << 24 | offset;
  return true;
}

void MakeGeNameRecord(uint32_t linePointer, uint16_t zone, uint16_t net, uint16_t node, uint16_t point,
                      std::string_view sortName, uint8_t* out) {
  std::memset(out, 0, kGeNameRecordSize);
  Put32(out, linePointer);
  Put16(out + 4, zone);
  Put16(out + 6, net);
  Put16(out + 8, node);
  Put16(out + 10, point);
  sortName = sortName.substr(0, kGeNameLength);
  // Ends the name at an embedded zero, so the rest of the field keeps the zeros set above. A full
  // name of 34 characters ends at byte 45, before the two closing zero bytes.
  sortName = sortName.substr(0, sortName.find('\0'));
  std::memcpy(out + kNameOffset, sortName.data(), sortName.size());
}

void MakeGeNodeRecord(uint32_t recordNumber, const uint8_t* nameRecord, uint8_t* out) {
  Put32(out, recordNumber);
  // Copies the address and the first four name characters to the same offsets they had.
  std::memcpy(out + 4, nameRecord + 4, 12);
}

const SortSpec& GeNameSortSpec() {
  static const SortSpec sortSpec = SortSpec::ByFunction(kGeNameRecordSize, CompareNames);
  return sortSpec;
}

const SortSpec& GeNodeSortSpec() {
  static const SortSpec sortSpec = SortSpec::ByFunction(kGeNodeRecordSize, CompareAddresses);
  return sortSpec;
}

}  // namespace tx
