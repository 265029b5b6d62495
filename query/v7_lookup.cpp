// The mailer's walk down a Version7 B-tree.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/buffered_file.h"
#include "common/errors.h"
#include "query/v7_lookup.h"

namespace tx {
namespace {

constexpr int32_t kBlock = 512;
constexpr int32_t kHeader = 16;
// No tree this compiler writes comes near it; a corrupt one may loop.
constexpr int kMaxDepth = 64;

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

using KeyCompare = int (*)(std::string_view a, std::string_view b);

// Addresses compare word by word as numbers; a node comes before its points.
int CompareAddressKeys(std::string_view a, std::string_view b) {
  size_t words = std::min(a.size(), b.size()) / 2;
  for (size_t i = 0; i < words; ++i) {
    auto x = Get16(reinterpret_cast<const uint8_t*>(a.data() + 2 * i));
    auto y = Get16(reinterpret_cast<const uint8_t*>(b.data() + 2 * i));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Names compare as unsigned bytes, as they were sorted.
int CompareNameKeys(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
  if (c != 0) return c < 0 ? -1 : 1;
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

class TreeReader {
 public:
  explicit TreeReader(std::string_view indexFile) : silent_(SilentReporter) {
    error_ = file_.Open(indexFile, kModeReadRecords, kBlock);
  }
  ~TreeReader() { file_.Close(true); }

  // Reads block n into block_; false on a file error or a short block.
  bool Load(uint32_t n) {
    if (error_ != 0) return false;
    if (static_cast<uint64_t>(n) * kBlock > INT32_MAX) return false;
    error_ = file_.Seek(static_cast<int32_t>(n * kBlock));
    if (error_ == 0) error_ = file_.Read(kBlock);
    if (error_ != 0 || file_.AtEnd || file_.Length < kBlock) return false;
    std::memcpy(block_, file_.Data, kBlock);
    return true;
  }

  V7LookupResult Find(std::string_view key, KeyCompare compare) {
    V7LookupResult result;
    if (!Load(0)) return Done(result);
    const uint32_t hiBlock = Get32(block_ + 6);
    uint32_t at = Get32(block_ + 2);
    for (int depth = 0; depth < kMaxDepth; ++depth) {
      if (at == 0 || at > hiBlock || !Load(at)) return Done(result);
      const bool leaf = Get32(block_) == 0xFFFFFFFFu;
      const int32_t reference = leaf ? 8 : 12;
      const int32_t count = Get16(block_ + 12);
      if (kHeader + count * reference > kBlock) return Done(result);
      std::string_view keys[kBlock / 8];
      for (int32_t i = 0; i < count; ++i) {
        const uint8_t* ref = block_ + kHeader + i * reference;
        uint32_t offset = Get16(ref), length = Get16(ref + 2);
        if (offset + length > kBlock) return Done(result);
        keys[i] = {reinterpret_cast<const char*>(block_ + offset), length};
      }
      if (leaf) {
        for (int32_t i = 0; i < count; ++i) {
          if (compare(key, keys[i]) == 0) {
            result.Found = true;
            result.DataOffset = Get32(block_ + kHeader + i * reference + 4);
            break;
          }
        }
        return Done(result);
      }
      // The last key not above the one looked for leads down; none: the
      // block's first pointer, to the keys below all of them.
      uint32_t down = Get32(block_);
      for (int32_t i = 0; i < count && compare(keys[i], key) <= 0; ++i)
        down = Get32(block_ + kHeader + i * reference + 8);
      at = down;
    }
    return Done(result);
  }

 private:
  V7LookupResult Done(V7LookupResult result) {
    result.Error = error_;
    return result;
  }

  ScopedErrorHandler silent_;
  BufferedFile file_;
  int error_ = 0;
  uint8_t block_[kBlock] = {};
};

}  // namespace

V7LookupResult FindV7Node(std::string_view indexFile, uint16_t zone, uint16_t net, uint16_t node, uint16_t point) {
  char key[8];
  const uint16_t words[4] = {zone, net, node, point};
  for (int i = 0; i < 4; ++i) {
    key[2 * i] = static_cast<char>(words[i] & 0xFF);
    key[2 * i + 1] = static_cast<char>(words[i] >> 8);
  }
  return TreeReader(indexFile).Find({key, point == 0 ? 6u : 8u}, CompareAddressKeys);
}

V7LookupResult FindV7Name(std::string_view indexFile, std::string_view name) {
  return TreeReader(indexFile).Find(name.substr(0, 31), CompareNameKeys);
}

}  // namespace tx
