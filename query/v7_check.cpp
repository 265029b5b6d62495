/*
 * Lists where the records of NODEX.DAT begin, then checks a tree against that list. WalkV7Data has
 * to run first, because its list and the size of the data file go into CheckV7Tree. There Run
 * compares the control block with the file, and Visit descends from the root, gathering the leaves
 * in key order and the pointer of each leaf key. Leaf links, record pointers and unreached blocks
 * are judged only after the descent, when the gathered lists are complete. A fault goes to the
 * report and the walk carries on where it still can.
 */
#include "query/v7_check.h"

#include <algorithm>
#include <optional>

#include "query/v7_data.h"

namespace tx::query {
namespace {

// Reads the words low byte first, so the bytes 01 02 give 513. The casts to uint8_t keep a byte
// above 127 from being sign-extended. There is no length check here: a caller must pass a key of 6
// or 8 bytes.
Address KeyAddress(const std::string& key) {
  auto word = [&](size_t i) {
    return static_cast<uint16_t>(static_cast<uint8_t>(key[2 * i]) | static_cast<uint8_t>(key[2 * i + 1]) << 8);
  };
  Address a{word(0), word(1), word(2), 0};
  if (key.size() == 8) a.Point = word(3);
  return a;
}

// Serves one run over one tree, as its lists and counters are filled once and not reset. It keeps
// references to the records and the report, which must outlive it, and the records must be in
// ascending order of offset for MatchData.
class TreeCheck {
 public:
  TreeCheck(Source& file, V7Keys kind, const std::vector<V7RecordStart>& records, uint64_t datSize,
            CheckReport& report)
      : tree_(file, kind), kind_(kind), records_(records), datSize_(datSize), report_(report) {}

  // Returns the number of leaf keys met, or 0 when the control block cannot be read, since without
  // it there is no root to start from. Other faults in the control block do not stop the walk.
  uint64_t Run() {
    Source& file = tree_.File();
    std::string error;
    V7Control c;
    if (!tree_.ReadControl(c, error)) {
      Fault(error);
      return 0;
    }
    if (file.Size() % kV7Block != 0)
      Fault("the file is " + std::to_string(file.Size()) + " bytes, not a whole number of 512-byte blocks");
    const uint32_t blocks = tree_.Blocks();
    if (c.BlockSize != kV7Block) Fault("the control block gives a block size of " + std::to_string(c.BlockSize));
    if (!c.ParityFits) Fault("the parity word of the control block does not fit its fields");
    // Blocks are numbered from 0 and the control block is number 0, so a file of 10 blocks has 9
    // as its last.
    if (c.HiBlock + 1 != blocks)
      Fault("the control block counts " + std::to_string(c.HiBlock) + " as the last block, the file holds " +
            std::to_string(blocks) + " blocks");
    if (c.LoLeaf != 1) Fault("the first leaf is block " + std::to_string(c.LoLeaf) + ", not 1");
    if (c.Free != 0) Fault("the control block names a free block " + std::to_string(c.Free));
    if (c.Root != c.HiBlock) Fault("the root is block " + std::to_string(c.Root) + ", not the last block");
    levels_ = c.Levels;
    // An unusable level count is replaced by the maximum, because VisitIndex measures its depth
    // against levels_ and this keeps the recursion bounded.
    if (levels_ == 0 || levels_ > kV7MaxLevels) {
      Fault("the control block gives " + std::to_string(c.Levels) + " levels");
      levels_ = kV7MaxLevels;
    }
    // Sized by the blocks really in the file; Visit uses this size as the limit for block numbers.
    seen_.assign(blocks, false);
    Visit(c.Root, 0);
    MatchData();
    // The leaves in key order must be the chain of leaf links.
    for (size_t i = 0; i < leaves_.size(); ++i) {
      const Leaf& l = leaves_[i];
      // The expected neighbours come from the order of the descent, with 0 at both ends. For
      // leaves met as 1, 2, 3, leaf 2 must link back to 1 and on to 3, and leaf 3 on to 0.
      uint32_t back = i == 0 ? 0 : leaves_[i - 1].Number, forth = i + 1 < leaves_.size() ? leaves_[i + 1].Number : 0;
      if (l.BLink != back || l.FLink != forth)
        Fault("leaf " + std::to_string(l.Number) + " links back to " + std::to_string(l.BLink) + " and on to " +
              std::to_string(l.FLink) + ", the tree has " + std::to_string(back) + " before it and " +
              std::to_string(forth) + " after it");
    }
    if (!leaves_.empty()) {
      if (leaves_.front().Number != c.LoLeaf)
        Fault("the first leaf is block " + std::to_string(leaves_.front().Number) + ", the control block says " +
              std::to_string(c.LoLeaf));
      if (leaves_.back().Number != c.HiLeaf)
        Fault("the last leaf is block " + std::to_string(leaves_.back().Number) + ", the control block says " +
              std::to_string(c.HiLeaf));
    }
    uint32_t unreached = 0, firstUnreached = 0;
    // Starts at 1 because no tree pointer may lead to the control block. The counter goes up only
    // for unseen blocks, and its old value 0 marks the first of them.
    for (uint32_t n = 1; n < blocks; ++n)
      if (!seen_[n] && unreached++ == 0) firstUnreached = n;
    if (unreached > 0)
      Fault(std::to_string(unreached) + " block(s) are not in the tree, the first is block " +
            std::to_string(firstUnreached));
    return keys_;
  }

 private:
  struct Leaf {
    uint32_t Number, BLink, FLink;
  };
  // The lowest leaf key under a block and its data pointer, handed up so that the index block
  // above can compare its own key with it.
  struct First {
    std::string Key;
    uint32_t Data;
  };

  void Fault(const std::string& text) { report_.Fault(tree_.File().Name() + ": " + text); }

  // Checks a block and everything below it and returns the lowest leaf key found there. The result
  // is empty when that key could not be determined; a fault has then been reported already, so
  // callers need not report another.
  std::optional<First> Visit(uint32_t n, int depth) {
    if (n == 0 || n >= seen_.size()) {
      Fault("a pointer leads to block " + std::to_string(n) + ", past the end of the file");
      return std::nullopt;
    }
    if (seen_[n]) {
      Fault("block " + std::to_string(n) + " is reached twice (a loop or a shared block)");
      return std::nullopt;
    }
    // Marked before the block is loaded and its children are followed, so a pointer back to a
    // block further up ends at the test above instead of recursing forever.
    seen_[n] = true;
    V7Block b;
    std::string error;
    if (!tree_.Load(n, b, error)) {
      Fault(error);
      return std::nullopt;
    }
    if (b.Count == 0) Fault("block " + std::to_string(n) + " holds no keys");
    // The end of the reference table: a 16-byte header, then 8 bytes for each key of a leaf or 12
    // for each key of an index block. A leaf of 10 keys has its table end at 96, so no key text
    // may begin below 96.
    const uint32_t refs = 16 + b.Count * (b.Leaf ? 8u : 12u);
    uint16_t lowest = kV7Block;
    for (size_t i = 0; i < b.Refs.size(); ++i) {
      const V7Ref& r = b.Refs[i];
      lowest = std::min(lowest, r.KeyOffset);
      if (r.KeyOffset < refs)
        Fault("key " + std::to_string(i + 1) + " of block " + std::to_string(n) + " overlaps the references");
      KeyShape(r.Key, n);
    }
    // The block's own mark for the start of its key text must equal the smallest key offset; an
    // empty block has no offset to compare.
    if (!b.Refs.empty() && b.Str != lowest)
      Fault("block " + std::to_string(n) + " gives " + std::to_string(b.Str) + " as its lowest key text, it is at " +
            std::to_string(lowest));
    if (b.Leaf) return VisitLeaf(b, depth);
    return VisitIndex(b, depth);
  }

  void KeyShape(const std::string& key, uint32_t n) {
    if (kind_ == V7Keys::Address) {
      // A node's key leaves the point out, so 8 bytes with point 0 would be a second spelling of a
      // 6-byte key.
      bool fits = key.size() == 6 || (key.size() == 8 && KeyAddress(key).Point != 0);
      if (!fits)
        Fault("block " + std::to_string(n) + " holds an address key of " + std::to_string(key.size()) + " bytes" +
              (key.size() == 8 ? " with point 0" : ""));
    } else if (key.empty() || key.size() > 31) {
      Fault("block " + std::to_string(n) + " holds a name key of " + std::to_string(key.size()) + " bytes");
    }
  }

  std::optional<First> VisitLeaf(const V7Block& b, int depth) {
    // Depth counts from 0 at the root, so in a tree of 3 levels each leaf has to be at depth 2.
    if (depth != levels_ - 1)
      Fault("leaf " + std::to_string(b.Number) + " is on level " + std::to_string(depth + 1) +
            " of a tree of " + std::to_string(levels_) + " levels");
    leaves_.push_back({b.Number, b.BLink, b.FLink});
    for (const V7Ref& r : b.Refs) {
      ++keys_;
      if (havePrevious_) {
        // previous_ carries over from leaf to leaf, so the order is also checked across block
        // borders. Equal names are accepted, as several entries can share a sysop, but an address
        // may occur only once.
        int c = CompareV7Keys(kind_, previous_, r.Key);
        if (c > 0 || (c == 0 && kind_ == V7Keys::Address))
          Fault("keys out of order in block " + std::to_string(b.Number) + ": " + Shown(r.Key) + " after " +
                Shown(previous_));
      }
      previous_ = r.Key;
      havePrevious_ = true;
      CheckData(r, b.Number);
    }
    if (b.Refs.empty()) return std::nullopt;
    return First{b.Refs[0].Key, b.Refs[0].Data};
  }

  // Follows the lower pointer first and then the child of each key from left to right. This order
  // makes the leaves arrive in key order, which the key comparison and the leaf links depend on.
  std::optional<First> VisitIndex(const V7Block& b, int depth) {
    // An index block at the lowest level would need children below the stated depth, so its
    // pointers are not followed; the blocks under it can then show up as unreached.
    if (depth >= levels_ - 1) {
      Fault("index block " + std::to_string(b.Number) + " is on level " + std::to_string(depth + 1) +
            " of a tree of " + std::to_string(levels_) + " levels");
      return std::nullopt;
    }
    std::optional<First> first = Visit(b.First, depth + 1);
    for (size_t i = 0; i < b.Refs.size(); ++i) {
      const V7Ref& r = b.Refs[i];
      std::optional<First> below;
      // A block of one record names its block twice: as the lower pointer
      // and as its only key.
      if (i == 0 && r.Child == b.First && b.Refs.size() == 1) below = first;
      else below = Visit(r.Child, depth + 1);
      if (!below) continue;
      // A key in an index block repeats the first leaf key under its child, including the data
      // pointer. Comparing the pointer as well tells equal names apart.
      if (CompareV7Keys(kind_, below->Key, r.Key) != 0 || below->Data != r.Data)
        Fault("key " + std::to_string(i + 1) + " of index block " + std::to_string(b.Number) + " (" + Shown(r.Key) +
              ") is not the first key of block " + std::to_string(r.Child) + " (" + Shown(below->Key) + ")");
    }
    // The lowest key of this subtree lies under the lower pointer, not under the block's first
    // key.
    return first;
  }

  // Remembered in key order, matched with the records in file order at the
  // end: one pass over both instead of a search for every key.
  void CheckData(const V7Ref& r, uint32_t block) {
    Pointer p{r.Data, block, {}};
    if (kind_ == V7Keys::Address && (r.Key.size() == 6 || r.Key.size() == 8)) p.Where = KeyAddress(r.Key);
    pointers_.push_back(p);
  }

  void MatchData() {
    // Sorting by offset lets the record iterator move forward only. With records at 1232, 1270 and
    // 1300 and pointers 1232, 1232 and 1300, it stays on the first record for two keys, then skips
    // 1270.
    std::sort(pointers_.begin(), pointers_.end(), [](const Pointer& a, const Pointer& b) { return a.Data < b.Data; });
    auto record = records_.begin();
    for (const Pointer& p : pointers_) {
      while (record != records_.end() && record->Offset < p.Data) ++record;
      auto key = [&] { return kind_ == V7Keys::Address ? "key " + FormatAddress(p.Where) : std::string("a key"); };
      if (record == records_.end() || record->Offset != p.Data) {
        if (p.Data >= datSize_)
          Fault(key() + " in block " + std::to_string(p.Block) + " points past the end of NODEX.DAT (" +
                std::to_string(p.Data) + ")");
        else
          Fault(key() + " in block " + std::to_string(p.Block) + " points at " + std::to_string(p.Data) +
                ", where no record of NODEX.DAT begins");
      } else if (kind_ == V7Keys::Address && record->Where != p.Where) {
        Fault(key() + " in block " + std::to_string(p.Block) + " points at the record of " +
              FormatAddress(record->Where));
      }
    }
    pointers_.clear();
  }

  std::string Shown(const std::string& key) const {
    if (kind_ == V7Keys::Address && (key.size() == 6 || key.size() == 8)) return FormatAddress(KeyAddress(key));
    if (kind_ == V7Keys::Address) return "(a key of " + std::to_string(key.size()) + " bytes)";
    return "\"" + key + "\"";
  }

  V7Tree tree_;
  V7Keys kind_;
  const std::vector<V7RecordStart>& records_;
  uint64_t datSize_;
  CheckReport& report_;
  int levels_ = 1;
  std::vector<bool> seen_;
  std::vector<Leaf> leaves_;
  // Block serves only the messages; Where stays at its default for name keys and for address keys
  // of a wrong length.
  struct Pointer {
    uint32_t Data, Block;
    Address Where;
  };
  std::vector<Pointer> pointers_;
  std::string previous_;
  bool havePrevious_ = false;
  uint64_t keys_ = 0;
};

}  // namespace

// Nothing marks the start of a record, so each one is found from the size of the one before. A
// record at 1232 with a 12-byte phone, no password and 30 packed bytes takes 64 bytes, and the
// next begins at 1296.
std::vector<V7RecordStart> WalkV7Data(Source& dat, CheckReport& report) {
  std::vector<V7RecordStart> records;
  if (dat.Size() < kV7DataStart) {
    report.Fault(dat.Name() + ": " + std::to_string(dat.Size()) + " bytes, shorter than its head of " +
                 std::to_string(kV7DataStart));
    return records;
  }
  for (uint64_t at = kV7DataStart; at < dat.Size();) {
    V7Record r;
    std::string why;
    // The trees hold offsets in 32 bits, and the cast below would cut off a larger one.
    if (at > UINT32_MAX) {
      report.Fault(dat.Name() + ": records past 4 GB cannot be pointed at");
      break;
    }
    if (!DecodeV7Record(dat, at, r, why, false)) {
      report.Fault(dat.Name() + ": " + why + "; the records after it are not read");
      break;
    }
    records.push_back({static_cast<uint32_t>(at), V7RecordAddress(r)});
    // The size includes the fixed 22 bytes, so the loop moves on even when a record has no texts.
    at += r.Size;
  }
  return records;
}

// Uses a fresh TreeCheck for each tree, so the last key and the counts of one tree do not reach
// the next.
uint64_t CheckV7Tree(Source& tree, V7Keys kind, const std::vector<V7RecordStart>& records, uint64_t datSize,
                     CheckReport& report) {
  return TreeCheck(tree, kind, records, datSize, report).Run();
}

}  // namespace tx::query
