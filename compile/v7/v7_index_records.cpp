// The sort records of the Version7 compiler, the NODEX.DAT header and the
// FIDOUSER.LST line.
#include <algorithm>
#include <cstring>
#include <string>

#include "compile/v7/v7_index.h"
#include "config/configuration.h"

namespace tx {
namespace {

constexpr size_t kNameOffset = 16;
constexpr size_t kAddressOffset = 8;
constexpr size_t kFidoUserTextWidth = 60;
constexpr size_t kFlagNameLength = 47;

void PutLittle32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutBig16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
uint16_t GetBig16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

}  // namespace

void MakeV7NameRecord(uint16_t zone, uint16_t net, uint16_t node, uint16_t point, std::string_view name,
                      uint32_t dataOffset, uint8_t* out) {
  // Clearing all 48 bytes first leaves the block number at 0 and pads the name, so equal names
  // compare equal over the whole of bytes 16-47.
  std::memset(out, 0, kV7NameRecordSize);
  PutLittle32(out + 4, dataOffset);
  // High byte first: zone 2 is 00 02 and zone 256 is 01 00, so a plain byte comparison puts 2
  // first.
  PutBig16(out + 8, zone);
  PutBig16(out + 10, net);
  PutBig16(out + 12, node);
  PutBig16(out + 14, point);
  // A zero byte inside the name would end the key early; the name ends there.
  name = name.substr(0, kV7NameLength);
  name = name.substr(0, name.find('\0'));
  // At most 31 of the 32 name bytes are filled, so byte 47 stays zero.
  std::memcpy(out + kNameOffset, name.data(), name.size());
}

// Expects the words still high byte first. LevelInput swaps them for the node index, and a record
// taken from there would read wrongly here.
V7SortAddress V7RecordAddress(const uint8_t* record) {
  const uint8_t* a = record + kAddressOffset;
  return {GetBig16(a), GetBig16(a + 2), GetBig16(a + 4), GetBig16(a + 6)};
}

uint32_t V7RecordDataOffset(const uint8_t* record) {
  return static_cast<uint32_t>(record[4]) | static_cast<uint32_t>(record[5]) << 8 |
         static_cast<uint32_t>(record[6]) << 16 | static_cast<uint32_t>(record[7]) << 24;
}

// The view points into the record, so it holds only as long as those bytes stay in place.
std::string_view V7RecordName(const uint8_t* nameRecord) {
  const char* text = reinterpret_cast<const char*>(nameRecord + kNameOffset);
  return {text, strnlen(text, kV7NameLength)};
}

const SortSpec& V7NameSortSpec() {
  // The address range only decides between equal names. The data offset in bytes 4-7 takes no part
  // in the comparison.
  static const SortSpec sortSpec = SortSpec::ByBytes(kV7NameRecordSize, {16, 48}, {8, 16});
  return sortSpec;
}

const SortSpec& V7NodeSortSpec() {
  static const SortSpec sortSpec = SortSpec::ByBytes(kV7NodeRecordSize, {8, 16});
  return sortSpec;
}

int WriteNodexHeader(BufferedFile& data, const std::array<std::string, 24>& flagNames) {
  uint8_t header[kNodexHeaderSize] = {};
  std::memcpy(header, kVersionText, sizeof kVersionText - 1);
  for (size_t i = 0; i < flagNames.size(); ++i) {
    // Slot 0 starts at byte 80 and slot 23 at 80 + 23 * 48 = 1184, ending exactly at the header's
    // 1232 bytes.
    uint8_t* slot = header + kNodexIdentSize + i * kNodexFlagNameSize;
    size_t length = std::min(flagNames[i].size(), kFlagNameLength);
    slot[0] = static_cast<uint8_t>(length);
    std::memcpy(slot + 1, flagNames[i].data(), length);
  }
  return data.Write(header, kNodexHeaderSize);
}

size_t FormatFidoUserLine(const uint8_t* nameRecord, char* out) {
  // The address is formatted by hand: this runs once per entry of the lists.
  V7SortAddress a = V7RecordAddress(nameRecord);
  // Four numbers of up to five digits and three separators make at most 23 characters.
  char address[24];
  size_t length = 0;
  auto number = [&](uint16_t v) {
    char digits[5];
    size_t n = 0;
    // Digits come out lowest first and are copied back in reverse; testing after the division lets
    // 0 still give one digit.
    do digits[n++] = static_cast<char>('0' + v % 10);
    while ((v /= 10) != 0);
    while (n > 0) address[length++] = digits[--n];
  };
  number(a.Zone);
  address[length++] = ':';
  number(a.Net);
  address[length++] = '/';
  number(a.Node);
  address[length++] = '.';
  number(a.Point);

  // For 2:5020/1042.0 the length is 13 and the width 47. The longest address leaves 37, more than
  // the 31 characters of a name, so the padding count cannot go below zero.
  const size_t width = kFidoUserTextWidth - length;
  std::string_view name = V7RecordName(nameRecord).substr(0, width);
  std::memcpy(out, name.data(), name.size());
  std::memset(out + name.size(), ' ', width - name.size());
  std::memcpy(out + width, address, length);
  out[kFidoUserTextWidth] = '\r';
  out[kFidoUserTextWidth + 1] = '\n';
  return kFidoUserLineSize;
}

std::string FidoUserLine(const uint8_t* nameRecord) {
  char line[kFidoUserLineSize];
  // The line has no terminating zero, so its length is passed along.
  return std::string(line, FormatFidoUserLine(nameRecord, line));
}

}  // namespace tx
