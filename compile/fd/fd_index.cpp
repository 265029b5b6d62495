// The Frontdoor B-tree writer, shared by USERLIST.FDX, NODELIST.FDX and
// PHONE.FDX.
//
// One pass per level over sorted input: every block is written once and in
// order; the separators go up through a work file to make the next level.
// Only the header block is written again at the end, in place.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "common/buffered_file.h"
#include "common/fileops.h"
#include "compile/fd/fd_index.h"
#include "compile/fd/fd_records.h"
#include "platform/files.h"

namespace tx {
namespace {

constexpr int32_t kIndexBuffer = 65280;
constexpr int32_t kWorkBuffer = 1280 * kFdSortRecordSize;
constexpr int32_t kBlockHeader = 5;
constexpr int32_t kLargestBlock = 1061;
// When exactly this many records remain, a block takes one fewer, so that the
// record after it still has a block to lead to.
constexpr int64_t kShortBlockRemainder = kFdxEntriesPerBlock + 1;

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

size_t BlockNumberOffset(FdxKind kind) { return kind == FdxKind::Phones ? kFdPhoneBlockOffset : kFdNameBlockOffset; }

class TreeWriter {
 public:
  TreeWriter(std::string_view indexFile, FdxKind kind, const SortWork& work, const FdxNodeHeader& nodeHeader)
      : indexFile_(indexFile),
        kind_(kind),
        layout_(FdxLayoutOf(kind)),
        nodeHeader_(nodeHeader),
        work_{work.PathOf("$ME$.$2"), work.PathOf("$ME$.$3")} {}

  int Write(std::string_view workFile) {
    Keep(index_.Open(indexFile_, kModeWriteNew, kIndexBuffer));
    std::array<uint8_t, kLargestBlock> zeros{};
    Keep(index_.Write(zeros.data(), layout_.BlockSize));

    int64_t records = 0;
    if (FileExists(workFile)) {
      int64_t size = 0;
      plat::GetFileSize(workFile, size);
      records = size / kFdSortRecordSize;
    }
    std::string input(workFile);
    bool leaves = true;
    for (size_t output = 0; error_ == 0; output = 1 - output) {
      int64_t separators = Level(input, records, leaves, work_[output]);
      if (separators == 0) break;
      input = work_[output];
      records = separators;
      leaves = false;
    }
    Keep(index_.Close(true));
    if (error_ == 0) WriteHeader();
    for (const std::string& name : work_) FileDelete(name);
    return error_;
  }

 private:
  void Keep(int rc) {
    if (error_ == 0) error_ = rc;
  }

  // Reads the next record of a level's input into `record`.
  bool Next(BufferedFile& in, uint8_t* record) {
    if (error_ != 0) return false;
    Keep(in.Read(kFdSortRecordSize));
    if (error_ != 0 || in.AtEnd || in.Length < kFdSortRecordSize) return false;
    std::memcpy(record, in.Data, kFdSortRecordSize);
    return true;
  }

  // Writes one level of `records` records; returns the number of separators
  // it sent up to `upward`.
  int64_t Level(const std::string& input, int64_t records, bool leaves, const std::string& upward) {
    BufferedFile in;
    if (records > 0) Keep(in.Open(input, kModeReadRecords, kWorkBuffer));
    BufferedFile up;
    Keep(CreateWorkFile(up, upward, kWorkBuffer));
    const size_t blockField = BlockNumberOffset(kind_);
    std::array<uint8_t, kLargestBlock> block{};
    std::array<uint8_t, kFdSortRecordSize> record{};
    int64_t remaining = records;
    int64_t separators = 0;
    // An index without records still gets its leaf, so that the root is
    // never the header.
    do {
      const int64_t quota = remaining == kShortBlockRemainder ? kFdxEntriesPerBlock - 1 : kFdxEntriesPerBlock;
      const int64_t take = std::min(quota, remaining);
      std::fill(block.begin(), block.end(), 0);
      int count = 0;
      for (; count < take && Next(in, record.data()); ++count) {
        uint8_t* entry = block.data() + kBlockHeader + count * layout_.EntrySize;
        MakeFdxEntry(kind_, record.data(), !leaves, entry);
        if (!leaves && count == 0) Put32(block.data() + 1, Get32(record.data() + blockField) - 1);
      }
      // Input that ends before its size said (a file cut under our feet)
      // ends the level instead of filling it with empty blocks.
      if (count < take) remaining = take;
      block[0] = static_cast<uint8_t>(count);
      Keep(index_.Write(block.data(), layout_.BlockSize));
      ++next_;
      remaining -= take;
      if (take == quota && remaining > 0 && Next(in, record.data())) {
        Put32(record.data() + blockField, next_);
        Keep(up.Write(record.data(), kFdSortRecordSize));
        ++separators;
        --remaining;
      }
    } while (remaining > 0 && error_ == 0);
    if (records > 0) in.Close(true);
    Keep(up.Close(true));
    return separators;
  }

  void WriteHeader() {
    std::array<uint8_t, kLargestBlock> header{};
    Put32(header.data(), 0xFFFFFFFFu);
    Put32(header.data() + 8, next_ - 1);  // the root: the last block written
    Put32(header.data() + 12, static_cast<uint32_t>(layout_.BlockSize));
    if (kind_ == FdxKind::Nodes) {
      header[256] = 3;
      for (size_t i = 0; i < 3 && i < nodeHeader_.DayTag.size(); ++i)
        header[257 + i] = static_cast<uint8_t>(nodeHeader_.DayTag[i]);
      header[260] = 0x02;
      header[261] = 0x03;
      header[262] = nodeHeader_.SwePulse ? 1 : 0;
      header[272] = static_cast<uint8_t>(nodeHeader_.HighestZone);
      header[273] = static_cast<uint8_t>(nodeHeader_.HighestZone >> 8);
      std::memcpy(header.data() + 274, nodeHeader_.ZonesBelow256.data(), nodeHeader_.ZonesBelow256.size());
    }
    BufferedFile file;
    Keep(file.Open(indexFile_, kModeWriteInPlace, layout_.BlockSize));
    Keep(file.Write(header.data(), layout_.BlockSize));
    Keep(file.Close(true));
  }

  std::string indexFile_;
  FdxKind kind_;
  FdxLayout layout_;
  FdxNodeHeader nodeHeader_;
  std::array<std::string, 2> work_;
  BufferedFile index_;
  uint32_t next_ = 1;
  int error_ = 0;
};

}  // namespace

FdxLayout FdxLayoutOf(FdxKind kind) {
  switch (kind) {
    case FdxKind::Names: return {1061, 33};
    case FdxKind::Nodes: return {741, 23};
    case FdxKind::Phones: break;
  }
  return {933, 29};
}

void MakeFdxEntry(FdxKind kind, const uint8_t* record, bool withChild, uint8_t* out) {
  const size_t blockField = BlockNumberOffset(kind);
  const uint32_t child = withChild ? Get32(record + blockField) : 0;
  Put32(out + 4, child);
  switch (kind) {
    case FdxKind::Names:
      // Name, address and entry type: 24 bytes.
      Put32(out, Get32(record + kFdPointerOffset));
      out[8] = 24;
      std::memcpy(out + 9, record, kFdAddressOffset + 8);
      out[9 + kFdAddressOffset + 8] = record[kFdTypeOffset];
      break;
    case FdxKind::Nodes:
      // Address, boss net and node, entry type and 0xFF: 14 bytes.
      Put32(out, Get32(record + kFdPointerOffset));
      out[8] = 14;
      std::memcpy(out + 9, record + kFdAddressOffset, 13);
      out[9 + 13] = 0xFF;
      break;
    case FdxKind::Phones:
      Put32(out, Get32(record));
      std::memcpy(out + 8, record + kFdPhoneKeyOffset, 1 + kFdPhoneKeyLength);
      break;
  }
}

int WriteFdx(std::string_view indexFile, std::string_view workFile, FdxKind kind, const SortWork& work,
             const FdxNodeHeader& nodeHeader) {
  return TreeWriter(indexFile, kind, work, nodeHeader).Write(workFile);
}

}  // namespace tx
