/*
 * Searches a B-tree file for the keys that begin with a prefix, reading it one fixed-size block at
 * a time. FindPrefix takes the root's number from the header block and hands it to a recursive
 * walk, which decodes blocks through Load and enters a child when its key range can hold a match.
 * Matches are appended to the caller's vector, so entries found before a failure stay in it. A
 * failure returns false and leaves its message in error.
 */
#include "query/fdx_tree.h"

#include <cstring>
#include <unordered_set>

#include "query/bytes.h"
#include "query/open_error.h"

namespace tx::query {

bool FdxTree::ReadHeader(FdxHeader& h, std::string& error) {
  h.Bytes.assign(shape_.BlockSize, '\0');
  if (!file_.ReadAt(0, h.Bytes.data(), h.Bytes.size())) {
    error = ReadError(file_, "the header block");
    return false;
  }
  const uint8_t* b = Bytes(h.Bytes);
  h.Mark = Le32(b);
  h.Zero = Le32(b + 4);
  h.Root = Le32(b + 8);
  h.BlockSize = Le32(b + 12);
  return true;
}

bool FdxTree::Load(uint32_t n, FdxBlock& block, std::string& error) {
  // Block 0 is the header, so a pointer of 0 can never name a tree block. Blocks() rounds down,
  // which puts a partial block at the end of the file out of range too.
  if (n == 0 || n >= Blocks()) {
    error = file_.Name() + ": block " + std::to_string(n) + " is not a tree block of the file (" +
            std::to_string(Blocks()) + " blocks)";
    return false;
  }
  std::string bytes(shape_.BlockSize, '\0');
  if (!file_.ReadAt(static_cast<uint64_t>(n) * shape_.BlockSize, bytes.data(), bytes.size())) {
    error = ReadError(file_, "block " + std::to_string(n));
    return false;
  }
  const uint8_t* b = Bytes(bytes);
  block = FdxBlock{};
  block.Number = n;
  block.Count = b[0];
  block.Lower = Le32(b + 1);
  if (block.Count > kFdxEntries) {
    error = file_.Name() + ": block " + std::to_string(n) + " claims " + std::to_string(block.Count) +
            " entries, more than the 32 it holds";
    return false;
  }
  for (uint32_t i = 0; i < kFdxEntries; ++i) {
    // The count byte and the four-byte lower pointer come before the slots. For USERLIST.FDX the
    // 32 slots of 33 bytes then end at 5 + 32 * 33 = 1061, exactly the block size.
    const uint8_t* e = b + 5 + i * shape_.EntrySize;
    if (i >= block.Count) {
      for (uint32_t j = 0; j < shape_.EntrySize; ++j) block.UnusedClear = block.UnusedClear && e[j] == 0;
      continue;
    }
    FdxEntry entry;
    entry.Data = Le32(e);
    entry.Child = Le32(e + 4);
    entry.Length = e[8];
    entry.Key.assign(reinterpret_cast<const char*>(e + 9), shape_.KeyBytes);
    block.Entries.push_back(std::move(entry));
  }
  return true;
}

int FdxTree::Compare(const std::string& a, const std::string& b) const {
  int c = std::memcmp(a.data(), b.data(), shape_.CompareBytes);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

namespace {

class PrefixSearch {
 public:
  PrefixSearch(FdxTree& tree, std::string_view prefix, std::vector<FdxEntry>& found)
      : tree_(tree), prefix_(prefix), found_(found) {}

  bool Visit(uint32_t n, int depth, std::string& error) {
    // A block may be entered once per search, so two parents sharing a child are refused as well
    // as a true cycle. The depth limit bounds the recursion.
    if (depth >= kFdxMaxDepth || !seen_.insert(n).second) {
      error = tree_.File().Name() + ": the tree leads back to block " + std::to_string(n) + " (a loop)";
      return false;
    }
    FdxBlock b;
    if (!tree_.Load(n, b, error)) return false;
    const size_t count = b.Entries.size();
    std::vector<int> c(count);
    for (size_t i = 0; i < count; ++i) c[i] = Compare(b.Entries[i].Key);
    // Below entry i lie the keys between entry i-1 and entry i.
    for (size_t i = 0; i <= count; ++i) {
      // A match counts on both sides, since its neighbours below and above may share the prefix.
      // For "SM" against JONES, SMITH, TAYLOR the results are -1, 0, 1, so the children on either
      // side of SMITH are visited and the outer two are skipped.
      bool above = i == 0 || c[i - 1] <= 0;
      bool below = i == count || c[i] >= 0;
      uint32_t child = i == 0 ? b.Lower : b.Entries[i - 1].Child;
      if (!b.Leaf() && above && below && child != 0 && !Visit(child, depth + 1, error)) return false;
      // Entry i is added after the child below it and before the child above it, which keeps the
      // matches in key order.
      if (i < count && c[i] == 0) found_.push_back(b.Entries[i]);
    }
    return true;
  }

 private:
  int Compare(const std::string& key) const {
    size_t n = std::min(prefix_.size(), key.size());
    int c = std::memcmp(key.data(), prefix_.data(), n);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }

  FdxTree& tree_;
  std::string_view prefix_;
  std::vector<FdxEntry>& found_;
  std::unordered_set<uint32_t> seen_;
};

}  // namespace

bool FdxTree::FindPrefix(std::string_view prefix, std::vector<FdxEntry>& found, std::string& error) {
  FdxHeader header;
  if (!ReadHeader(header, error)) return false;
  return PrefixSearch(*this, prefix, found).Visit(header.Root, 0, error);
}

}  // namespace tx::query
