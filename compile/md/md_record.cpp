// The Maindoor sort records and key texts.
#include "compile/md/md_record.h"

#include <array>
#include <cstring>

namespace tx {
namespace {

// These two offsets hold for both record sizes, since a node record takes over bytes 0-7 of its
// name record unchanged.
constexpr size_t kDataAt = 0;
constexpr size_t kBossAt = 4;

// By entry kind: nodes are class "N", points "P"; zones, regions and hosts
// get a second record under their coordinator class.
constexpr std::array<MdLetters, kEntryKinds> kLetters = {{
    {0, 0},      // ignored line
    {'@', 'N'},  // node
    {'Z', 'N'},  // zone coordinator
    {'O', 'N'},  // region coordinator
    {'O', 'N'},  // host
    {'H', 'N'},  // hub
    {'P', 'N'},  // private node
    {'L', 'N'},  // node on hold
    {'D', 'N'},  // down node
    {0, 0},      // boss
    {'@', 'P'},  // point
    {'L', 'P'},  // point on hold
    {'D', 'P'},  // down point
    {'P', 'P'},  // private point
}};

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// High byte first, because the sort compares bytes: 256 is stored as 01 00 and follows 255, 00 FF.
// Low byte first would put 256 ahead of 1.
void PutBig16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint16_t GetBig16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// Keys are formatted by hand, two digits at a time: this runs for every
// entry at every level.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Splits the value into its first digit and two table pairs: 5020 gives 0, "50" and "20", so
// "05020". The padding to a fixed width makes text order equal numeric order.
char* PutFiveDigits(char* out, uint16_t v) {
  const unsigned high = v / 10000u, low = v % 10000u;
  out[0] = static_cast<char>('0' + high);
  std::memcpy(out + 1, &kDigitPairs[2 * (low / 100)], 2);
  std::memcpy(out + 3, &kDigitPairs[2 * (low % 100)], 2);
  return out + 5;
}

// Digits come out lowest first and are then copied in reverse. The loop body runs before its test,
// so 0 gives "0"; ten places hold the largest 32-bit value.
char* PutDecimal(char* out, uint32_t v) {
  char digits[10];
  int n = 0;
  do digits[n++] = static_cast<char>('0' + v % 10);
  while ((v /= 10) != 0);
  while (n > 0) *out++ = digits[--n];
  return out;
}

// zone ":" net "/" node, and "." point unless it is 0, from big-endian words.
char* PutAddress(char* out, const uint8_t* address) {
  out = PutFiveDigits(out, GetBig16(address));
  *out++ = ':';
  out = PutFiveDigits(out, GetBig16(address + 2));
  *out++ = '/';
  out = PutFiveDigits(out, GetBig16(address + 4));
  const uint16_t point = GetBig16(address + 6);
  if (point != 0) {
    *out++ = '.';
    out = PutFiveDigits(out, point);
  }
  return out;
}

}  // namespace

MdLetters MaindoorLetters(uint8_t kind) { return kind < kLetters.size() ? kLetters[kind] : MdLetters{}; }

void MakeMaindoorNameRecord(const NodeRecord& entry, uint32_t lineOffset, uint8_t listNumber, uint8_t* out) {
  // The zero fill does more than tidy up: it ends the name, gives equal names equal padding in the
  // bytes that are compared, and starts Placed at 0.
  std::memset(out, 0, kMdNameRecordSize);
  // Offset 0x012345 in list 2 becomes 0x02012345. The mask keeps a larger offset out of the list
  // byte but silently cuts it, so callers test the range first.
  Put32(out + kDataAt, (lineOffset & (kMdOffsetLimit - 1)) | static_cast<uint32_t>(listNumber) << 24);
  Put16(out + kBossAt, entry.BossNode);
  const MdLetters letters = MaindoorLetters(entry.Kind);
  out[kMdTypeAt] = static_cast<uint8_t>(letters.Type);
  out[kMdClassAt] = static_cast<uint8_t>(letters.Class);
  uint8_t* name = out + kMdNameAt;
  const size_t length = entry.SortName.Length < kMdNameLength ? entry.SortName.Length : kMdNameLength;
  for (size_t i = 0; i < length; ++i) {
    uint8_t c = static_cast<uint8_t>(entry.SortName.Text[i]);
    if (c == 0) break;  // the key ends there
    if (c >= 'A' && c <= 'Z') c = static_cast<uint8_t>(c - 'A' + 'a');
    // In the key text a space separates name and address, so the name itself must not contain one.
    if (c == ' ') c = '_';
    name[i] = c;
  }
  uint8_t* address = out + kMdNameAddressAt;
  PutBig16(address, entry.Zone);
  PutBig16(address + 2, entry.Net);
  PutBig16(address + 4, entry.Node);
  PutBig16(address + 6, entry.Point);
  // Child starts as -1, the value that stands for no block in the index files.
  Put32(out + kMdNameLayout.Child, 0xFFFFFFFFu);
}

// Works in place, so the caller must write the ordinary record before this call: a host goes out
// as type O, class N, then again as O, O. The class is the first byte compared, which sorts the
// copies apart from the nodes.
bool MakeCoordinatorCopy(uint8_t* nameRecord) {
  const uint8_t type = nameRecord[kMdTypeAt];
  if (type != 'O' && type != 'Z') return false;
  nameRecord[kMdClassAt] = type;
  return true;
}

void MakeMaindoorNodeRecord(const uint8_t* nameRecord, uint8_t* out) {
  std::memcpy(out, nameRecord, 8);
  // One block copy moves 24 bytes down by 32: the address from 40 to 8, Placed from 52 to 20 and
  // Child from 60 to 28, as kMdNodeLayout expects.
  std::memcpy(out + 8, nameRecord + kMdNameAddressAt, kMdNodeRecordSize - 8);
}

size_t MaindoorNameKey(const uint8_t* nameRecord, char* out) {
  const size_t length = strnlen(reinterpret_cast<const char*>(nameRecord + kMdNameAt), kMdNameLength);
  std::memcpy(out, nameRecord + kMdNameAt, length);
  char* end = out + length;
  *end++ = ' ';
  end = PutAddress(end, nameRecord + kMdNameAddressAt);
  return static_cast<size_t>(end - out);
}

// Node 2:5020/1 of list 0 with boss 0 gives "N00002:05020/00001 0 0 @". List and boss are not
// padded, unlike the address.
size_t MaindoorNodeKey(const uint8_t* nodeRecord, char* out) {
  char* end = out;
  *end++ = static_cast<char>(nodeRecord[kMdClassAt]);
  end = PutAddress(end, nodeRecord + kMdNodeAddressAt);
  *end++ = ' ';
  // The top byte of the little-endian DataOffset is the list number.
  end = PutDecimal(end, nodeRecord[kDataAt + 3]);
  *end++ = ' ';
  end = PutDecimal(end, Get16(nodeRecord + kBossAt));
  *end++ = ' ';
  *end++ = static_cast<char>(nodeRecord[kMdTypeAt]);
  return static_cast<size_t>(end - out);
}

uint32_t MaindoorDataOffset(const uint8_t* record) {
  return static_cast<uint32_t>(record[0]) | static_cast<uint32_t>(record[1]) << 8 |
         static_cast<uint32_t>(record[2]) << 16 | static_cast<uint32_t>(record[3]) << 24;
}

const SortSpec& MaindoorNameSortSpec() {
  // The end of the range is exclusive. Offset, list, boss and type lie before byte 7, so entries
  // that differ only in these count as equal.
  static const SortSpec sortSpec = SortSpec::ByBytes(kMdNameRecordSize, {7, 48});
  return sortSpec;
}

const SortSpec& MaindoorNodeSortSpec() {
  static const SortSpec sortSpec = SortSpec::ByBytes(kMdNodeRecordSize, {7, 16});
  return sortSpec;
}

}  // namespace tx
