// The Maindoor B-tree writer, shared by MDNAMES.NDX and MDOOR.NDX.
//
// One level per pass over a sorted file: the records that fit fill a block,
// the one that does not goes up as the separator between that block and the
// next, carrying the block's offset in its Child field. The last record of a
// level also goes up, as an end marker that is not stored again but hands
// the level above its link to the level's last block. Placed counts how often
// a record went through a block, so that a key is stored only the first time.
#include <array>
#include <cstring>
#include <string>

#include "common/buffered_file.h"
#include "common/fileops.h"
#include "compile/md/md_index.h"

namespace tx {
namespace {

constexpr int32_t kLevelBuffer = 65024;  // whole records of 32 and of 64 bytes
constexpr int32_t kIndexBuffer = 65280;
constexpr int32_t kRootBuffer = 4096;
constexpr uint32_t kNone = 0xFFFFFFFFu;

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

class TreeWriter {
 public:
  TreeWriter(std::string_view indexFile, MdKey key, const SortWork& work)
      : indexFile_(indexFile),
        key_(key),
        layout_(key == MdKey::Name ? kMdNameLayout : kMdNodeLayout),
        work_{work.PathOf("$ME$.$2"), work.PathOf("$ME$.$3")} {}

  int Write(std::string_view workFile) {
    Keep(index_.Open(indexFile_, kModeWriteNew, kIndexBuffer));
    std::array<uint8_t, kMdRootCopySize> room;
    room.fill(0xFF);
    Keep(index_.Write(room.data(), kMdRootCopySize));
    end_ = kMdRootCopySize;

    std::string input(workFile);
    bool haveInput = FileExists(input);
    for (size_t level = 0; error_ == 0; ++level) {
      const std::string& upward = work_[level % 2];
      uint32_t separators = Level(haveInput ? input : std::string(), upward);
      if (separators == 0) break;
      input = upward;
      haveInput = true;
    }
    if (blocks_ == 0 && error_ == 0) WriteEmptyRoot();
    Keep(index_.Close(true));
    if (error_ == 0) WriteRootCopy();
    for (const std::string& name : work_) FileDelete(name);
    return error_;
  }

 private:
  void Keep(int rc) {
    if (error_ == 0) error_ = rc;
  }

  size_t KeyOf(const uint8_t* record, char* out) const {
    return key_ == MdKey::Name ? MaindoorNameKey(record, out) : MaindoorNodeKey(record, out);
  }

  // One level from `input` (empty: no records), its separators and end
  // marker to `upward`. Returns the number of separators.
  uint32_t Level(const std::string& input, const std::string& upward) {
    const int32_t size = layout_.Size;
    BufferedFile in;
    if (!input.empty()) Keep(in.Open(input, kModeReadRecords, kLevelBuffer));
    BufferedFile up;
    Keep(CreateWorkFile(up, upward, kLevelBuffer));
    std::array<uint8_t, kMdNameRecordSize> record{};
    auto next = [&]() {
      if (input.empty() || error_ != 0 || in.AtEnd) return false;
      Keep(in.Read(size));
      if (error_ != 0 || in.AtEnd || in.Length < size) return false;
      std::memcpy(record.data(), in.Data, static_cast<size_t>(size));
      return true;
    };
    uint8_t* placed = record.data() + layout_.Placed;
    uint8_t* child = record.data() + layout_.Child;
    char key[kMdMaxKeyLength];

    uint32_t separators = 0;
    bool have = next();
    while (have && error_ == 0) {
      block_.fill(0xFF);
      int32_t used = 0;
      int32_t openLink = 6;  // the leftmost child until the first entry
      const uint32_t offset = end_;
      for (;;) {
        const size_t keyLength = KeyOf(record.data(), key);
        const int32_t entrySize = static_cast<int32_t>(keyLength) + 9;
        if (kMdBlockHeaderSize + used + entrySize >= kMdBlockSize) {
          Put32(block_.data() + openLink, Get32(child));
          Put32(child, offset);
          Keep(up.Write(record.data(), size));
          ++separators;
          have = next();
          break;
        }
        const uint32_t timesPlaced = Get32(placed) + 1;
        Put32(placed, timesPlaced);
        Put32(block_.data() + openLink, Get32(child));
        if (timesPlaced == 1) {
          uint8_t* entry = block_.data() + kMdBlockHeaderSize + used;
          Put32(entry, kNone);
          Put32(entry + 4, MaindoorDataOffset(record.data()) & (kMdOffsetLimit - 1));
          std::memcpy(entry + 8, key, keyLength);
          entry[8 + keyLength] = 0;
          openLink = kMdBlockHeaderSize + used;
          used += entrySize;
        }
        have = next();
        if (!have) {
          Put32(child, offset);
          Keep(up.Write(record.data(), size));
          break;
        }
      }
      Complete(offset, used);
    }
    in.Close(true);
    Keep(up.Close(true));
    return separators;
  }

  void Complete(uint32_t offset, int32_t used) {
    Put32(block_.data(), offset);
    Put16(block_.data() + 4, static_cast<uint32_t>(used));
    std::memset(block_.data() + kMdBlockHeaderSize + used, 0,
                static_cast<size_t>(kMdBlockSize - kMdBlockHeaderSize - used));
    Keep(index_.Write(block_.data(), kMdBlockSize));
    end_ += kMdBlockSize;
    ++blocks_;
  }

  // Without any record the index still gets its root: a leaf without entries.
  void WriteEmptyRoot() {
    block_.fill(0);
    Put32(block_.data() + 6, kNone);
    Complete(end_, 0);
  }

  // Block 0: the root with own offset 0 and six more zero bytes.
  void WriteRootCopy() {
    std::array<uint8_t, kMdRootCopySize> copy{};
    std::memcpy(copy.data(), block_.data(), kMdBlockSize);
    Put32(copy.data(), 0);
    BufferedFile file;
    Keep(file.Open(indexFile_, kModeWriteInPlace, kRootBuffer));
    Keep(file.Write(copy.data(), kMdRootCopySize));
    Keep(file.Close(true));
  }

  std::string indexFile_;
  MdKey key_;
  MdRecordLayout layout_;
  std::array<std::string, 2> work_;
  BufferedFile index_;
  std::array<uint8_t, kMdBlockSize> block_{};
  uint32_t end_ = 0;
  uint32_t blocks_ = 0;
  int error_ = 0;
};

}  // namespace

int WriteMaindoorIndex(std::string_view indexFile, std::string_view workFile, MdKey key, const SortWork& work) {
  return TreeWriter(indexFile, key, work).Write(workFile);
}

}  // namespace tx
