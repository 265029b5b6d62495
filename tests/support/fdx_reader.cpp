/*
 * Reads Frontdoor index files back and checks their structure, collecting problems as text in
 * Faults rather than throwing. FdxFile settles the block geometry in its constructor; Block then
 * decodes one block, Find descends from the root, and InOrder walks the tree. FdIndexFiles loads
 * the three trees with their companion files and resolves the data pointers found in entries. The
 * key functions at the end build search keys of the full width that Find expects.
 */
#include "tests/support/fdx_reader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace txtest {
namespace {

// The count byte and the 4-byte number of the lower block.
constexpr size_t kBlockHeader = 5;
constexpr size_t kMaxEntries = 32;
// Bounds the descent, so that block pointers forming a loop cannot hang a search.
constexpr int kMaxDepth = 16;

// High byte first makes byte order equal numeric order: 255 is 00 FF and sorts before 256, 01 00.
// Little-endian numbers would sort wrongly.
void PutBig16(std::string& s, uint16_t v) {
  s += static_cast<char>(v >> 8);
  s += static_cast<char>(v & 0xFF);
}
void PutLe16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

// Byte-wise unsigned order of the first a.size() bytes of b against a.
int ComparePrefix(const std::string& a, const std::string& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned x = static_cast<unsigned char>(a[i]);
    // A byte missing from b counts as zero. Only the length of a is compared, so a short search
    // key would match an entry that merely begins with it.
    unsigned y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace

uint32_t Le32(const std::string& s, size_t at) {
  // Reading past the end gives 0, which callers see as a null pointer or an empty field.
  if (at + 4 > s.size()) return 0;
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

uint16_t Le16(const std::string& s, size_t at) {
  if (at + 2 > s.size()) return 0;
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

FdxFile::FdxFile(std::string bytes, size_t keyWidth) : bytes_(std::move(bytes)), keyWidth_(keyWidth) {
  // Data pointer, child pointer, length byte and key. Width 14 gives entries of 23 bytes and
  // blocks of 5 + 32 * 23 = 741.
  entrySize_ = 4 + 4 + 1 + keyWidth;
  if (bytes_.size() < 16) {
    // Root and block size stay 0 here, so BlockCount is 0 and lookups and walks find nothing.
    Faults.push_back("no header block");
    return;
  }
  if (Le32(bytes_, 0) != 0xFFFFFFFFu) Faults.push_back("header does not begin with -1");
  if (Le32(bytes_, 4) != 0) Faults.push_back("header word 4 is not 0");
  root_ = Le32(bytes_, 8);
  blockSize_ = Le32(bytes_, 12);
  if (blockSize_ != kBlockHeader + kMaxEntries * entrySize_) {
    Faults.push_back("block size " + std::to_string(blockSize_) + " does not fit the entries");
    // Going on with the computed size keeps entry offsets inside a block and spares the next line
    // a division by zero.
    blockSize_ = static_cast<uint32_t>(kBlockHeader + kMaxEntries * entrySize_);
  }
  if (bytes_.size() % blockSize_ != 0) Faults.push_back("file size is no multiple of the block size");
  if (root_ == 0 || root_ >= BlockCount()) Faults.push_back("root " + std::to_string(root_) + " is no block");
}

// Counts the header block too, so valid tree blocks run from 1 to BlockCount() - 1. A partial
// block at the end is dropped by the division.
uint32_t FdxFile::BlockCount() const { return blockSize_ == 0 ? 0 : static_cast<uint32_t>(bytes_.size() / blockSize_); }

FdxBlock FdxFile::Block(uint32_t number) const {
  FdxBlock block;
  block.Number = number;
  // A bad number gives an empty block, which also counts as a leaf.
  if (number == 0 || number >= BlockCount()) return block;
  const size_t base = static_cast<size_t>(number) * blockSize_;
  const size_t count = static_cast<uint8_t>(bytes_[base]);
  block.Lower = Le32(bytes_, base + 1);
  // A damaged count is capped so that reading stays within the block; Walk reports it from the raw
  // byte.
  for (size_t i = 0; i < std::min(count, kMaxEntries); ++i) {
    const size_t at = base + kBlockHeader + i * entrySize_;
    FdxEntry e;
    e.Data = Le32(bytes_, at);
    e.Child = Le32(bytes_, at + 4);
    // Skips the two pointers and the length byte, and takes the full key width whatever that
    // length says.
    e.Key = bytes_.substr(at + 9, keyWidth_);
    block.Entries.push_back(e);
  }
  return block;
}

std::optional<FdxEntry> FdxFile::Find(const std::string& key) const {
  uint32_t number = root_;
  for (int depth = 0; depth < kMaxDepth && number != 0 && number < BlockCount(); ++depth) {
    FdxBlock block = Block(number);
    // Starts with the subtree above the last entry, for a key greater than all in the block.
    // Otherwise the first greater entry decides: with keys D and M, a search for G stops at M and
    // follows D's child.
    uint32_t down = block.Entries.empty() ? 0 : block.Entries.back().Child;
    for (size_t i = 0; i < block.Entries.size(); ++i) {
      int c = ComparePrefix(key, block.Entries[i].Key);
      if (c == 0) return block.Entries[i];
      if (c < 0) {
        down = i == 0 ? block.Lower : block.Entries[i - 1].Child;
        break;
      }
    }
    if (block.Leaf()) return std::nullopt;
    number = down;
  }
  return std::nullopt;
}

// Visits the lower block, then each entry followed by its child, which yields ascending keys in a
// sound tree. The seen flags stop a block from being entered twice, which ends loops as well as
// shared subtrees.
void FdxFile::Walk(uint32_t number, int depth, std::vector<FdxEntry>& out, std::vector<bool>& seen) const {
  if (depth > kMaxDepth || number == 0 || number >= BlockCount()) {
    Faults.push_back("pointer to block " + std::to_string(number) + " leads nowhere");
    return;
  }
  if (seen[number]) {
    Faults.push_back("block " + std::to_string(number) + " reached twice");
    return;
  }
  seen[number] = true;
  FdxBlock block = Block(number);
  const size_t base = static_cast<size_t>(number) * blockSize_;
  if (static_cast<uint8_t>(bytes_[base]) > kMaxEntries) Faults.push_back("block " + std::to_string(number) + " count");
  const bool leaf = block.Leaf();
  if (!leaf) Walk(block.Lower, depth + 1, out, seen);
  for (const FdxEntry& e : block.Entries) {
    if (leaf && e.Child != 0) Faults.push_back("leaf " + std::to_string(number) + " entry with a child");
    const size_t index = static_cast<size_t>(&e - block.Entries.data());
    // The length byte is not kept in FdxEntry, so it is read from the raw block at the entry's
    // position.
    const size_t length = static_cast<uint8_t>(bytes_[base + kBlockHeader + index * entrySize_ + 8]);
    // Phone keys are strings of up to 20; the others are always whole.
    if (keyWidth_ == 20 ? length > keyWidth_ : length != keyWidth_)
      Faults.push_back("key length " + std::to_string(length) + " in block " + std::to_string(number));
    out.push_back(e);
    if (!leaf) Walk(e.Child, depth + 1, out, seen);
  }
}

std::vector<FdxEntry> FdxFile::InOrder() const {
  std::vector<FdxEntry> out;
  std::vector<bool> seen(BlockCount(), false);
  if (root_ != 0 && root_ < BlockCount()) Walk(root_, 0, out, seen);
  // Keys must rise strictly, so duplicates are reported as well. Faults accumulate: a second call
  // on a damaged file adds the same messages again.
  for (size_t i = 1; i < out.size(); ++i)
    if (!(ComparePrefix(out[i - 1].Key, out[i].Key) < 0))
      Faults.push_back("keys out of order at entry " + std::to_string(i));
  for (uint32_t b = 1; b < BlockCount(); ++b)
    if (!seen[b]) Faults.push_back("block " + std::to_string(b) + " is not in the tree");
  return out;
}

namespace {

// A missing file and an empty one both give an empty string; only the found flag tells them apart.
std::string ReadIfThere(const std::string& path, bool* found = nullptr) {
  std::ifstream in(path, std::ios::binary);
  if (found) *found = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

FdIndexFiles::FdIndexFiles(const std::string& hostDir)
    : Users(ReadIfThere(hostDir + "/USERLIST.FDX"), 24),
      Nodes(ReadIfThere(hostDir + "/NODELIST.FDX"), 14),
      Phones(ReadIfThere(hostDir + "/PHONE.FDX"), 20) {
  const std::string& header = Nodes.Bytes();
  // Byte 256 is the length of the tag, which must be 3, and the tag follows at 257 to 259.
  if (header.size() > 260 && header[256] == 3) DayTag = header.substr(257, 3);
  else Faults.push_back("NODELIST.FDX has no day tag");
  bool found = false;
  // With the tag "pvt" no main nodelist is expected, so Nodelist stays empty without a fault.
  if (DayTag != "pvt") {
    Nodelist = ReadIfThere(hostDir + "/NODELIST." + DayTag, &found);
    if (!found) Faults.push_back("no NODELIST." + DayTag + " beside NODELIST.FDX");
  }
  NetList = ReadIfThere(hostDir + "/FDNET.PVT");
  PointList = ReadIfThere(hostDir + "/FDPOINT.PVT");
  NodeDb = ReadIfThere(hostDir + "/FDNODE.FDA", &HasNodeDb);
  PhoneDb = ReadIfThere(hostDir + "/PHONE.FDA");
}

const std::string* FdIndexFiles::FileOf(uint32_t pointer) const {
  // The top byte selects the file and the low 24 bits are the offset in it: 0x10000123 is byte
  // 0x123 of NetList.
  switch (pointer >> 24) {
    case 0x00: return &Nodelist;
    case 0x10: return &NetList;
    case 0x20: return &PointList;
    default: return nullptr;
  }
}

std::string FdIndexFiles::TextAt(uint32_t pointer) const {
  const std::string* file = FileOf(pointer);
  const size_t at = pointer & 0xFFFFFF;
  if (file == nullptr || at >= file->size()) {
    Faults.push_back("pointer " + std::to_string(pointer) + " leads nowhere");
    return "";
  }
  size_t end = file->find('\r', at);
  return file->substr(at, end == std::string::npos ? std::string::npos : end - at);
}

std::string FdIndexFiles::LineAround(uint32_t pointer) const {
  const std::string* file = FileOf(pointer);
  const size_t at = pointer & 0xFFFFFF;
  if (file == nullptr || at >= file->size()) {
    Faults.push_back("pointer " + std::to_string(pointer) + " leads nowhere");
    return "";
  }
  // The search goes backwards from the pointer. In "AB\r\nCDE\r\n" a pointer to 6 finds the
  // newline at 3, so the line starts at 4 and CDE is returned.
  size_t begin = file->rfind('\n', at);
  begin = begin == std::string::npos ? 0 : begin + 1;
  size_t end = file->find('\r', at);
  return file->substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::string FdIndexFiles::NodeRecord(uint32_t pointer) const {
  const size_t number = pointer & 0xFFFFFF;
  // Record 0 is refused, and the whole record must be present: record 2 covers bytes 356 to 533
  // and needs a file of at least 534.
  if (pointer >> 24 != 0x01 || number == 0 || (number + 1) * 178 > NodeDb.size()) {
    Faults.push_back("pointer " + std::to_string(pointer) + " names no FDNODE.FDA record");
    return "";
  }
  return NodeDb.substr(number * 178, 178);
}

std::string FdNameKey(const std::string& name, uint16_t zone, uint16_t net, uint16_t node, uint16_t point,
                      uint8_t type) {
  // 15 name bytes, 8 address bytes and the type make up the 24 of USERLIST.FDX. Only ASCII letters
  // are raised, independent of the locale.
  std::string key = name.substr(0, 15);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  key.resize(15, ' ');
  for (uint16_t v : {zone, net, node, point}) PutBig16(key, v);
  key += static_cast<char>(type);
  return key;
}

std::string FdNodeKey(uint16_t zone, uint16_t net, uint16_t node, uint16_t point, uint16_t bossNet,
                      uint16_t bossNode, uint8_t type) {
  std::string key;
  for (uint16_t v : {zone, net, node, point}) PutBig16(key, v);
  // The boss numbers are low byte first, unlike the address before them, so among equal addresses
  // they do not sort numerically.
  PutLe16(key, bossNet);
  PutLe16(key, bossNode);
  key += static_cast<char>(type);
  key += '\xFF';
  return key;
}

std::string FdPhoneKey(const std::string& prefix) {
  std::string key = prefix.substr(0, 20);
  key.resize(20, '\0');
  return key;
}

}  // namespace txtest
