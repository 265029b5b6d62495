/*
 * Packs integers, text and addresses into the byte layouts of several index formats and returns
 * whole files or single records as strings. Small packers for little-endian, big-endian and
 * fixed-width fields serve the record functions and two tree builders. Both builders work level by
 * level from the leaves: a record that falls between two blocks moves up as a separator, and the
 * separators form the next level until a level sends none up. Neither builder sorts, so items stay
 * in the order the caller gives.
 */
#include "tests/query/index_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace txtest {

std::string U16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string U32(uint32_t v) { return U16(static_cast<uint16_t>(v & 0xFFFF)) + U16(static_cast<uint16_t>(v >> 16)); }
std::string B16(uint16_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }

// The length byte counts the text after the cut but before the padding: Str("abc", 5) gives 3,
// "abc" and two zero bytes. n must stay below 256.
std::string Str(const std::string& text, size_t n) {
  std::string t = text.substr(0, n);
  return std::string(1, static_cast<char>(t.size())) + Fixed(t, n);
}

std::string Fixed(const std::string& text, size_t n, char fill) {
  std::string t = text.substr(0, n);
  t.resize(n, fill);
  return t;
}

// This matches a prefix, so `line` needs enough text to be unique: ",1" would also match
// ",10,Board". A miss adds a non-fatal failure and returns 0, so the test runs on.
uint32_t OffsetOf(const std::string& list, const std::string& line) {
  if (list.rfind(line, 0) == 0) return 0;
  size_t at = list.find("\n" + line);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no line " << line;
    return 0;
  }
  return static_cast<uint32_t>(at + 1);
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// --- Frontdoor ----------------------------------------------------------------

namespace {

struct FdRecord {
  FdxItem Item;
  uint32_t Block = 0;  // on index levels: the block holding the keys above it
};

// The link is 0 on leaves. With a 24-byte key an entry is 4 + 4 + 1 + 24 = 33 bytes, and 32 of
// them after the 5-byte block head fill the 1061 bytes of kUserlistLayout.
std::string FdEntry(const FdRecord& r, const FdxLayout& layout, bool index) {
  std::string e = U32(r.Item.Data) + U32(index ? r.Block : 0);
  if (layout.KeyLength == 0) e += Str(r.Item.Key, 20);
  else e += std::string(1, static_cast<char>(layout.KeyLength)) + Fixed(r.Item.Key, layout.KeyLength);
  return e;
}

}  // namespace

std::string BuildFdx(const std::vector<FdxItem>& sorted, const FdxLayout& layout, const std::string& head,
                     bool rule33) {
  std::vector<std::string> blocks;  // from block 1
  std::vector<FdRecord> level;
  for (const FdxItem& item : sorted) level.push_back({item, 0});
  bool index = false;
  while (true) {
    std::vector<FdRecord> up;
    size_t i = 0;
    while (i < level.size()) {
      // Taking 31 of 33 leaves two records: one goes up as the separator and the other fills the
      // block to its right.
      size_t left = level.size() - i, cap = left == 33 && rule33 ? 31 : 32, take = std::min(cap, left);
      std::string block(1, static_cast<char>(take));
      // This is the child left of the first entry. The blocks of one level are numbered in a row,
      // so it is one below the entry's own child.
      block += U32(index ? level[i].Block - 1 : 0);
      for (size_t j = 0; j < take; ++j) block += FdEntry(level[i + j], layout, index);
      block.resize(layout.BlockSize, '\0');
      blocks.push_back(block);
      i += take;
      if (take == cap && i < level.size()) {
        FdRecord separator = level[i++];
        separator.Block = static_cast<uint32_t>(blocks.size() + 1);
        up.push_back(separator);
      }
    }
    if (up.empty()) break;
    level = up;
    index = true;
  }
  // The root is written last and blocks count from 1, so the block count is also the root's
  // number. With no items it is 0 and the file is the header block alone.
  std::string header = U32(0xFFFFFFFFu) + U32(0) + U32(static_cast<uint32_t>(blocks.size())) + U32(layout.BlockSize);
  header.resize(256, '\0');
  header += head;
  header.resize(layout.BlockSize, '\0');
  std::string file = header;
  for (const std::string& b : blocks) file += b;
  return file;
}

// The address parts are big-endian so that comparing bytes orders them by number: 280 is 01 18 and
// sorts after 2, which is 00 02.
std::string FdNameKey(const std::string& name, const Address& a, uint8_t type) {
  return Fixed(name, 15, ' ') + B16(a.Zone) + B16(a.Net) + B16(a.Node) + B16(a.Point) +
         std::string(1, static_cast<char>(type));
}

std::string FdNodeKey(const Address& a, uint16_t bossNet, uint16_t bossNode, uint8_t type) {
  return B16(a.Zone) + B16(a.Net) + B16(a.Node) + B16(a.Point) + U16(bossNet) + U16(bossNode) +
         std::string(1, static_cast<char>(type)) + "\xFF";
}

std::string FdNodelistHead(const std::string& dayTag, uint16_t highestZone, const std::vector<uint16_t>& zones) {
  std::string head = Str(dayTag, 3) + "\x02\x03" + std::string(1, '\0');
  head.resize(16, '\0');
  head += U16(highestZone);
  std::string set(32, '\0');
  // Each zone has one bit: zone 2 sets bit 2 of byte 0, giving 4. The set holds 256 bits, so zones
  // must be below 256.
  for (uint16_t z : zones) set[z / 8] = static_cast<char>(set[z / 8] | 1 << (z % 8));
  return head + set;
}

std::string FdRecordFile(uint32_t recordSize, const std::vector<std::string>& records) {
  std::string header = U32(0xFFFFFFFFu) + U32(0) + U32(0) + U32(recordSize);
  header.resize(recordSize, '\0');
  std::string file = header;
  for (const std::string& r : records) file += Fixed(r, recordSize);
  return file;
}

std::string FdnodeRecord(const Address& a, uint8_t type, const std::string& system, const std::string& phone,
                         const std::string& location, const std::string& sysop, uint32_t capabilities,
                         uint8_t baudCode) {
  std::string r = U32(0) + std::string(1, static_cast<char>(type)) + U16(a.Node) + U16(a.Net) + U16(a.Zone) +
                  U16(a.Point) + U16(a.Node) + U16(a.Net) + U16(0) + U32(capabilities) +
                  std::string(1, static_cast<char>(baudCode));
  r += Str(system, 30) + Str(phone, 40) + Str(location, 40) + Str(sysop, 36) + U32(0);
  return r;
}

std::string PhoneRecord(const std::string& dial, uint16_t cost) { return U32(0) + Str(dial, 40) + U16(cost) + U16(0); }

// --- GoldEd ---------------------------------------------------------------------

std::string GoldEdNames(const std::vector<GoldEdItem>& records) {
  std::string file;
  for (const GoldEdItem& r : records)
    file += U32(r.Pointer) + U16(r.Where.Zone) + U16(r.Where.Net) + U16(r.Where.Node) + U16(r.Where.Point) +
            Fixed(r.Name, 34) + U16(0);
  return file;
}

std::string GoldEdAddresses(const std::vector<uint16_t>& numbers) {
  std::string file;
  for (uint16_t n : numbers) file += U16(n);
  return file;
}

std::string GoldEdLix(uint16_t count, const std::vector<std::pair<std::string, uint32_t>>& lists,
                      const std::string& addressPath, const std::string& namePath) {
  std::string file = U16(count);
  for (const auto& [path, time] : lists) file += Fixed(path, 80) + U32(time);
  // A list takes 84 bytes, so the count and 34 lists end at 2858 and zeros fill up to 2906, where
  // the two paths start. A 35th list would be cut.
  file.resize(2906, '\0');
  return file + Fixed(addressPath, 80) + Fixed(namePath, 80);
}

// --- Maindoor -------------------------------------------------------------------

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;

struct MdRecord {
  MdItem Item;
  uint32_t Right = kNone;  // the block after it on the level below
};

struct MdOut {
  std::vector<std::string> Blocks;  // from offset 1030 on
  uint32_t NextOffset() const { return static_cast<uint32_t>(1030 + 1024 * Blocks.size()); }
};

// The low 24 bits of Data are stored, so 0x01000000 | offset reaches the file as the offset alone.
// The zero byte marks the end of the key, which has no length field.
std::string MdEntryBytes(const MdRecord& r) { return U32(r.Right) + U32(r.Item.Data & 0xFFFFFF) + r.Item.Key + '\0'; }

void MdWrite(MdOut& out, uint32_t leftmost, const std::string& entries) {
  uint32_t own = out.NextOffset();
  std::string block = U32(own) + U16(static_cast<uint16_t>(entries.size())) + U32(leftmost) + entries;
  block.resize(1024, '\0');
  out.Blocks.push_back(block);
}

}  // namespace

std::string BuildMdTree(const std::vector<MdItem>& items) {
  MdOut out;
  // A level is C0 r1 C1 r2 ... rm Cm: blocks of the level below (none for
  // the leaves) and records between them; Right of ri is Ci.
  std::vector<MdRecord> level;
  for (const MdItem& item : items) level.push_back({item, kNone});
  uint32_t first = kNone;
  while (true) {
    const uint32_t start = out.NextOffset();
    std::vector<MdRecord> up;
    std::string entries;
    uint32_t open = first;
    for (const MdRecord& r : level) {
      std::string e = MdEntryBytes(r);
      // Entries may take at most 1013 bytes, so a block ends in at least one zero byte after its
      // 10-byte head.
      if (10 + entries.size() + e.size() < 1024) {
        entries += e;
        continue;
      }
      // A record that does not fit goes up between this block and the next.
      MdWrite(out, open, entries);
      MdRecord separator = r;
      separator.Right = out.NextOffset();
      up.push_back(separator);
      // The child right of the separator holds the keys just above it, so it becomes the leftmost
      // child of the next block.
      open = r.Right;
      entries.clear();
    }
    // When the last record of an upper level has gone up, its right child still needs a parent, so
    // a block without entries but with a leftmost link is written.
    if (!entries.empty() || open != kNone) MdWrite(out, open, entries);
    else if (!up.empty()) up.back().Right = kNone;  // the last leaf key went up: nothing follows it
    if (up.empty()) break;
    level = up;
    first = start;
  }
  // `items` must not be empty, because the root is taken from the last block written. Block 0
  // repeats it with 0 as its own offset: 4 + 1020 + 6 bytes make the 1030 at which the first real
  // block starts.
  std::string root = out.Blocks.back();
  std::string file = U32(0) + root.substr(4) + std::string(6, '\0');
  for (const std::string& b : out.Blocks) file += b;
  return file;
}

// Padding to five digits makes text order agree with number order, as in "N00002:00280/00001 0 0
// @". A space sorts before a dot, so a node comes before its points.
std::string MdoorKey(char cls, const Address& a, unsigned list, unsigned boss, char type) {
  char text[64];
  if (a.Point != 0)
    std::snprintf(text, sizeof text, "%c%05u:%05u/%05u.%05u %u %u %c", cls, a.Zone, a.Net, a.Node, a.Point, list, boss,
                  type);
  else
    std::snprintf(text, sizeof text, "%c%05u:%05u/%05u %u %u %c", cls, a.Zone, a.Net, a.Node, list, boss, type);
  return text;
}

std::string MdNameKey(const std::string& name, const Address& a) {
  char text[64];
  if (a.Point != 0)
    std::snprintf(text, sizeof text, " %05u:%05u/%05u.%05u", a.Zone, a.Net, a.Node, a.Point);
  else
    std::snprintf(text, sizeof text, " %05u:%05u/%05u", a.Zone, a.Net, a.Node);
  return name + text;
}

// --- Sections ---------------------------------------------------------------------

std::string SectionRecord(uint8_t type, uint16_t number, uint8_t list, uint32_t offset) {
  return std::string(1, static_cast<char>(type)) + U16(number) + U16(0) + std::string(1, static_cast<char>(list)) +
         U32(offset);
}

std::string ListRecord(const std::string& name, uint32_t time) { return Str(name, 12) + U32(time); }

}  // namespace txtest
