/*
 * Reads the blocks of a Maindoor index tree and searches them from block 0 down. Load turns one
 * block into entries and refuses one whose lengths do not add up. Search does the descent for both
 * public calls: FindPrefix follows only the links that can hold the prefix, while Walk follows
 * them all and compares nothing, so it also works where the keys are not in one sorted order.
 */
#include "query/md_tree.h"

#include <cstring>
#include <unordered_set>

#include "query/bytes.h"
#include "query/open_error.h"

namespace tx::query {

bool MdTree::IsBlock(uint32_t offset) const {
  // Offset 0 is no block by this test, so Load lets it in separately. The sum is made in 64 bits
  // because an offset near the top of 32 bits would wrap round and seem to fit.
  return offset >= kMdFirst && (offset - kMdFirst) % kMdBlock == 0 &&
         static_cast<uint64_t>(offset) + kMdBlock <= file_.Size();
}

uint32_t MdTree::Blocks() const {
  return file_.Size() < kMdFirst ? 0 : static_cast<uint32_t>((file_.Size() - kMdFirst) / kMdBlock);
}

bool MdTree::Load(uint32_t offset, MdBlock& block, std::string& error) {
  if (offset != 0 && !IsBlock(offset)) {
    error = file_.Name() + ": offset " + std::to_string(offset) + " is not a block of the file";
    return false;
  }
  uint8_t b[kMdBlock];
  if (!file_.ReadAt(offset, b, sizeof b)) {
    error = ReadError(file_, "the block at " + std::to_string(offset));
    return false;
  }
  block = MdBlock{};
  block.At = offset;
  block.Own = Le32(b);
  block.Bytes = Le16(b + 4);
  block.Leftmost = Le32(b + 6);
  if (10u + block.Bytes > kMdBlock) {
    error = file_.Name() + ": the block at " + std::to_string(offset) + " claims " + std::to_string(block.Bytes) +
            " bytes of entries, more than it holds";
    return false;
  }
  const uint32_t end = 10u + block.Bytes;
  // An entry is a link, a data value and a key ended by a zero byte. With the key "ab" at 10, the
  // text starts at 18, the zero is at 20 and the next entry at 21.
  for (uint32_t at = 10; at < end;) {
    const uint8_t* nul = at + 8 < end ? static_cast<const uint8_t*>(std::memchr(b + at + 8, 0, end - at - 8)) : nullptr;
    if (nul == nullptr) {
      error = file_.Name() + ": an entry of the block at " + std::to_string(offset) + " runs past its entries";
      return false;
    }
    MdEntry e;
    e.Link = Le32(b + at);
    e.Data = Le32(b + at + 4);
    e.Key.assign(reinterpret_cast<const char*>(b + at + 8), nul - (b + at + 8));
    block.Entries.push_back(std::move(e));
    at = static_cast<uint32_t>(nul - b) + 1;
  }
  for (uint32_t i = end; i < kMdBlock; ++i) block.TailClear = block.TailClear && b[i] == 0;
  return true;
}

namespace {

class Search {
 public:
  Search(MdTree& tree, std::string_view prefix, bool all, std::vector<MdEntry>* found,
         const std::function<void(const MdEntry&)>* visit)
      : tree_(tree), prefix_(prefix), all_(all), found_(found), visit_(visit) {}

  bool Visit(uint32_t offset, int depth, std::string& error) {
    // A block met twice or a descent too deep ends the whole search, which keeps a damaged tree
    // from running on.
    if (depth >= kMdMaxDepth || (offset != 0 && !seen_.insert(offset).second)) {
      error = tree_.File().Name() + ": the tree leads back to the block at " + std::to_string(offset) + " (a loop)";
      return false;
    }
    MdBlock b;
    if (!tree_.Load(offset, b, error)) return false;
    const size_t n = b.Entries.size();
    std::vector<int> c(n, 0);
    if (!all_)
      for (size_t i = 0; i < n; ++i) c[i] = Compare(b.Entries[i].Key);
    for (size_t i = 0; i <= n; ++i) {
      uint32_t child = i == 0 ? b.Leftmost : b.Entries[i - 1].Link;
      // Child i lies between entries i - 1 and i. With comparisons -1, 0, 0, 1 the children 1, 2
      // and 3 are followed and entries 1 and 2 taken.
      bool wanted = all_ || ((i == 0 || c[i - 1] <= 0) && (i == n || c[i] >= 0));
      if (child != kMdNone && wanted && !Visit(child, depth + 1, error)) return false;
      if (i < n && (all_ || c[i] == 0)) {
        if (found_ != nullptr) found_->push_back(b.Entries[i]);
        if (visit_ != nullptr) (*visit_)(b.Entries[i]);
      }
    }
    return true;
  }

 private:
  int Compare(const std::string& key) const {
    size_t m = std::min(prefix_.size(), key.size());
    int c = std::memcmp(key.data(), prefix_.data(), m);
    // A key that starts with the prefix counts as equal; one that ends inside the prefix comes
    // before it.
    if (c == 0 && key.size() < prefix_.size()) c = -1;
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }

  MdTree& tree_;
  std::string_view prefix_;
  bool all_;
  std::vector<MdEntry>* found_;
  const std::function<void(const MdEntry&)>* visit_;
  std::unordered_set<uint32_t> seen_;
};

}  // namespace

bool MdTree::FindPrefix(std::string_view prefix, std::vector<MdEntry>& found, std::string& error) {
  return Search(*this, prefix, false, &found, nullptr).Visit(0, 0, error);
}

bool MdTree::Walk(const std::function<void(const MdEntry&)>& visit, std::string& error) {
  return Search(*this, {}, true, nullptr, &visit).Visit(0, 0, error);
}

}  // namespace tx::query
