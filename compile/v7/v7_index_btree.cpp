// The Version7 B-tree writer, shared by NODEX.NDX and SYSOP.NDX.
//
// The tree is built bottom-up from sorted input, one level per pass: every
// block is written once and in order, and the first record of each block
// goes up, carrying the block's number, to be that block's key one level
// higher. Only the control block is written again at the end, in place.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "common/fileops.h"
#include "compile/v7/v7_index.h"

namespace tx {
namespace {

constexpr int32_t kHeaderSize = 16;
constexpr int32_t kLeafReference = 8;
constexpr int32_t kIndexReference = 12;
constexpr int32_t kWorkBuffer = 1280 * kV7NameRecordSize;  // whole records of 16 and of 48 bytes
constexpr int32_t kNodeIndexBuffer = 48 * 1024;
constexpr int32_t kNameIndexBuffer = 65280;

void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The key a level record stands for.
struct Key {
  const uint8_t* Text;
  int32_t Length;
};

Key KeyOf(const uint8_t* record, V7Key kind) {
  if (kind == V7Key::Address) {
    // The address words are little-endian by now; a node's key leaves out
    // its point.
    bool point = record[14] != 0 || record[15] != 0;
    return {record + 8, point ? 8 : 6};
  }
  return {record + 16, static_cast<int32_t>(V7RecordName(record).size())};
}

// One level's input, read record by record. Leaf records of the node index
// come with big-endian addresses and are turned to the index's byte order.
class LevelInput {
 public:
  LevelInput(std::string_view path, int32_t size, bool toLittleEndian, int& error)
      : size_(size), convert_(toLittleEndian), error_(error) {
    Keep(file_.Open(path, kModeReadRecords, kWorkBuffer));
    Next();
  }
  // No input at all: a merge of no runs writes no file.
  LevelInput(int32_t size, int& error) : size_(size), convert_(false), error_(error) {}
  ~LevelInput() { file_.Close(true); }

  bool Have() const { return have_; }
  const uint8_t* Record() const { return record_.data(); }
  uint8_t* Record() { return record_.data(); }

  void Next() {
    have_ = false;
    if (error_ != 0 || file_.AtEnd) return;
    Keep(file_.Read(size_));
    if (error_ != 0 || file_.AtEnd || file_.Length < size_) return;
    std::memcpy(record_.data(), file_.Data, static_cast<size_t>(size_));
    if (convert_)
      for (int i = 8; i < 16; i += 2) std::swap(record_[static_cast<size_t>(i)], record_[static_cast<size_t>(i + 1)]);
    have_ = true;
  }

 private:
  void Keep(int rc) {
    if (error_ == 0) error_ = rc;
  }

  BufferedFile file_;
  int32_t size_;
  bool convert_;
  int& error_;
  bool have_ = false;
  std::array<uint8_t, kV7NameRecordSize> record_{};
};

// One 512-byte block being filled: the references grow up from the header,
// the key texts down from the end.
class BlockBuilder {
 public:
  void Start(bool leaf) {
    block_.fill(0);
    leaf_ = leaf;
    used_ = kHeaderSize;
    stringStart_ = kV7BlockSize;
    count_ = 0;
    previousOffset_ = previousLength_ = -1;
    if (leaf) Put32(block_.data(), 0xFFFFFFFFu);
  }

  void SetFirst(uint32_t block) { Put32(block_.data(), block); }

  // Adds a key with its reference; false when the block is full. With
  // `share`, a key equal to the one before it points at that key's text.
  bool Add(Key key, uint32_t dataOffset, uint32_t blockBelow, bool share) {
    const int32_t reference = leaf_ ? kLeafReference : kIndexReference;
    const int32_t used = used_ + reference;
    int32_t offset;
    if (share && key.Length == previousLength_ &&
        std::memcmp(block_.data() + previousOffset_, key.Text, static_cast<size_t>(key.Length)) == 0) {
      if (used >= stringStart_) return false;
      offset = previousOffset_;
    } else {
      if (used + key.Length >= stringStart_) return false;
      stringStart_ -= key.Length;
      std::memcpy(block_.data() + stringStart_, key.Text, static_cast<size_t>(key.Length));
      offset = stringStart_;
    }
    uint8_t* ref = block_.data() + used_;
    Put16(ref, static_cast<uint32_t>(offset));
    Put16(ref + 2, static_cast<uint32_t>(key.Length));
    Put32(ref + 4, dataOffset);
    if (!leaf_) Put32(ref + 8, blockBelow);
    used_ = used;
    previousOffset_ = offset;
    previousLength_ = key.Length;
    ++count_;
    return true;
  }

  const uint8_t* Finish(uint32_t backLink, uint32_t forwardLink) {
    Put32(block_.data() + 4, backLink);
    Put32(block_.data() + 8, forwardLink);
    Put16(block_.data() + 12, static_cast<uint32_t>(count_));
    Put16(block_.data() + 14, static_cast<uint32_t>(stringStart_));
    return block_.data();
  }

 private:
  std::array<uint8_t, kV7BlockSize> block_{};
  bool leaf_ = true;
  int32_t used_ = kHeaderSize;
  int32_t stringStart_ = kV7BlockSize;
  int32_t count_ = 0;
  int32_t previousOffset_ = -1;
  int32_t previousLength_ = -1;
};

class TreeWriter {
 public:
  TreeWriter(std::string_view indexFile, V7Key kind, const SortWork& work)
      : indexFile_(indexFile),
        kind_(kind),
        size_(kind == V7Key::Address ? kV7NodeRecordSize : kV7NameRecordSize),
        work_{work.PathOf("$ME$.$2"), work.PathOf("$ME$.$3")} {}

  int Write(std::string_view workFile) {
    Keep(index_.Open(indexFile_, kModeWriteNew, kind_ == V7Key::Address ? kNodeIndexBuffer : kNameIndexBuffer));
    std::array<uint8_t, kV7BlockSize> zeros{};
    Keep(index_.Write(zeros.data(), kV7BlockSize));

    int output = 0;
    uint32_t levelBlocks = LeafLevel(workFile, work_[0]);
    hiLeaf_ = next_ - 1;
    while (error_ == 0 && levelBlocks > 1) {
      ++levels_;
      levelBlocks = IndexLevel(work_[static_cast<size_t>(output)], work_[static_cast<size_t>(1 - output)]);
      output = 1 - output;
    }
    Keep(index_.Close(true));
    if (error_ == 0) WriteControlBlock();
    for (const std::string& name : work_) FileDelete(name);
    return error_;
  }

 private:
  void Keep(int rc) {
    if (error_ == 0) error_ = rc;
  }

  // Writes block `block` and its upward record.
  void Emit(const uint8_t* block, const uint8_t* first, bool hasFirst, BufferedFile& up) {
    if (hasFirst) {
      std::array<uint8_t, kV7NameRecordSize> record{};
      std::memcpy(record.data(), first, static_cast<size_t>(size_));
      Put32(record.data(), next_);
      Keep(up.Write(record.data(), size_));
    }
    Keep(index_.Write(block, kV7BlockSize));
    ++next_;
  }

  uint32_t LeafLevel(std::string_view input, const std::string& upward) {
    LevelInput in = FileExists(input) ? LevelInput(input, size_, kind_ == V7Key::Address, error_)
                                      : LevelInput(size_, error_);
    BufferedFile up;
    Keep(CreateWorkFile(up, upward, kWorkBuffer));
    const bool share = kind_ == V7Key::Name;
    const uint32_t firstBlock = next_;
    std::array<uint8_t, kV7NameRecordSize> first{};
    // Even an index without entries gets its leaf, so that the root never
    // points at the control block.
    do {
      builder_.Start(true);
      bool hasFirst = false;
      for (; in.Have(); in.Next()) {
        Key key = KeyOf(in.Record(), kind_);
        if (key.Length == 0) continue;  // a name that is no key
        if (!builder_.Add(key, V7RecordDataOffset(in.Record()), 0, share)) break;
        if (!hasFirst) {
          std::memcpy(first.data(), in.Record(), static_cast<size_t>(size_));
          hasFirst = true;
        }
      }
      const uint8_t* block = builder_.Finish(next_ == firstBlock ? 0 : next_ - 1, in.Have() ? next_ + 1 : 0);
      Emit(block, first.data(), hasFirst, up);
    } while (in.Have() && error_ == 0);
    Keep(up.Close(true));
    return next_ - firstBlock;
  }

  uint32_t IndexLevel(const std::string& input, const std::string& upward) {
    LevelInput in(input, size_, false, error_);
    BufferedFile up;
    Keep(CreateWorkFile(up, upward, kWorkBuffer));
    const uint32_t firstBlock = next_;
    std::array<uint8_t, kV7NameRecordSize> first{};
    while (in.Have() && error_ == 0) {
      builder_.Start(false);
      std::memcpy(first.data(), in.Record(), static_cast<size_t>(size_));
      const uint32_t below = Get32(first.data());
      builder_.SetFirst(below);
      in.Next();
      // A block must not be left without keys: the last record alone is
      // both the block's first pointer and its key.
      if (!in.Have()) builder_.Add(KeyOf(first.data(), kind_), V7RecordDataOffset(first.data()), below, false);
      for (; in.Have(); in.Next())
        if (!builder_.Add(KeyOf(in.Record(), kind_), V7RecordDataOffset(in.Record()), Get32(in.Record()), false))
          break;
      const uint8_t* block = builder_.Finish(next_ == firstBlock ? 0 : next_ - 1, in.Have() ? next_ + 1 : 0);
      Emit(block, first.data(), true, up);
    }
    Keep(up.Close(true));
    return next_ - firstBlock;
  }

  void WriteControlBlock() {
    std::array<uint8_t, kV7BlockSize> control{};
    Put16(control.data(), kV7BlockSize);
    Put32(control.data() + 2, next_ - 1);   // CtlRoot: the last block written
    Put32(control.data() + 6, next_ - 1);   // CtlHiBlk
    Put32(control.data() + 10, 1);          // CtlLoLeaf
    Put32(control.data() + 14, hiLeaf_);    // CtlHiLeaf
    Put32(control.data() + 18, 0);          // CtlFree
    Put16(control.data() + 22, levels_);    // CtlLvls
    Put16(control.data() + 24, V7ControlParity(control.data()));
    BufferedFile file;
    Keep(file.Open(indexFile_, kModeWriteInPlace, kV7BlockSize));
    Keep(file.Write(control.data(), kV7BlockSize));
    Keep(file.Close(true));
  }

  std::string indexFile_;
  V7Key kind_;
  int32_t size_;
  std::array<std::string, 2> work_;
  BufferedFile index_;
  BlockBuilder builder_;
  uint32_t next_ = 1;
  uint32_t hiLeaf_ = 1;
  uint32_t levels_ = 1;
  int error_ = 0;
};

}  // namespace

uint16_t V7ControlParity(const uint8_t* block) {
  uint16_t parity = 0;
  for (int offset = 0; offset <= 22; offset += 2) parity ^= static_cast<uint16_t>(block[offset] | block[offset + 1] << 8);
  return parity;
}

int WriteV7Index(std::string_view indexFile, std::string_view workFile, V7Key key, const SortWork& work) {
  return TreeWriter(indexFile, key, work).Write(workFile);
}

}  // namespace tx
