/*
 * Walks the FDX trees of a Frontdoor index in key order and reports what does not fit, going on
 * after a fault where it can. The tree walk checks blocks, keys and level sizes by itself and
 * hands each entry to a visitor, which checks what the key and the pointer mean for that tree. The
 * order of the steps matters: the records of PHONE.FDA and FDNODE.FDA are counted first, because
 * pointers are tested against those counts, and NODELIST.FDX is walked before USERLIST.FDX, whose
 * addresses are looked up among those gathered from it.
 */
#include "query/fd_check.h"

#include <algorithm>
#include <functional>

#include "query/bytes.h"
#include "query/fd_data.h"
#include "query/fdx_tree.h"
#include "query/included_lists.h"
#include "query/open_error.h"
#include "query/stored_names.h"

namespace tx::query {
namespace {

// Packs the four big-endian words into one number that sorts as zone, net, node, point: 2:280/1
// becomes 0x0002011800010000.
uint64_t AddressKey(const uint8_t* be) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = v << 8 | be[i];
  return v;
}

Address AddressOf(const uint8_t* be) { return Address{Be16(be), Be16(be + 2), Be16(be + 4), Be16(be + 6)}; }

std::string CountsText(const std::vector<uint32_t>& counts) {
  std::string text;
  size_t shown = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    // Long levels: the start and the end tell where it differs.
    if (counts.size() > 8 && i == 3) {
      text += ", ...";
      // The loop's own increment follows: with 10 counts i goes from 3 to 6 and then 7, so the
      // first three and the last three are shown.
      i = counts.size() - 4;
      continue;
    }
    text += (shown++ == 0 ? "" : ", ") + std::to_string(counts[i]);
  }
  return text;
}

// One FDX tree walked in key order; every entry goes to the visitor.
class FdxCheck {
 public:
  using Visitor = std::function<void(const FdxEntry&, uint32_t block)>;

  FdxCheck(Source& file, const FdxShape& shape, CheckReport& report) : tree_(file, shape), report_(report) {}

  // Returns the header (for NODELIST.FDX's own fields); false when there is
  // no tree to walk.
  bool Run(const Visitor& visit, FdxHeader& header) {
    Source& file = tree_.File();
    const FdxShape& shape = tree_.Shape();
    std::string error;
    if (file.Size() % shape.BlockSize != 0)
      Fault("the file is " + std::to_string(file.Size()) + " bytes, not a whole number of " +
            std::to_string(shape.BlockSize) + "-byte blocks");
    // Without a readable header there is no root to start from, so the walk ends here; a wrong
    // value in the fields tested below is reported and the walk goes on.
    if (!tree_.ReadHeader(header, error)) {
      Fault(error);
      return false;
    }
    const uint32_t blocks = tree_.Blocks();
    if (header.Mark != 0xFFFFFFFFu || header.Zero != 0) Fault("the header block does not begin with -1 and 0");
    if (header.BlockSize != shape.BlockSize)
      Fault("the header gives a block size of " + std::to_string(header.BlockSize) + ", not " +
            std::to_string(shape.BlockSize));
    // Block 0 is the header, so even the smallest tree needs two blocks.
    if (blocks < 2) {
      Fault("the file holds no tree block");
      return false;
    }
    if (header.Root != blocks - 1)
      Fault("the root is block " + std::to_string(header.Root) + ", not the last block " + std::to_string(blocks - 1));
    // Visit uses seen_ twice: its size bounds the block numbers, its flags stop loops.
    seen_.assign(blocks, false);
    // The visitor may be a temporary made from the caller's lambda, so visit_ must not be used
    // after Run returns.
    visit_ = &visit;
    Visit(header.Root, 0);
    uint32_t unreached = 0, first = 0;
    for (uint32_t n = 1; n < blocks; ++n)
      if (!seen_[n] && unreached++ == 0) first = n;
    if (unreached > 0)
      Fault(std::to_string(unreached) + " block(s) are not in the tree, the first is block " + std::to_string(first));
    CheckLevels();
    report_.Note(std::string(shape.Name) + ": " + std::to_string(entries_) + " entries in " +
                 std::to_string(blocks - 1) + " blocks");
    return true;
  }

  void Fault(const std::string& text) { report_.Fault(tree_.File().Name() + ": " + text); }

 private:
  // Goes through the tree in order, each block below before the entry that follows it, so the
  // entries of a sound tree come out in ascending key order. A bad pointer ends only its own
  // branch.
  void Visit(uint32_t n, int depth) {
    if (n == 0 || n >= seen_.size()) {
      Fault("a pointer leads to block " + std::to_string(n) + ", outside the tree");
      return;
    }
    if (seen_[n]) {
      Fault("block " + std::to_string(n) + " is reached twice (a loop or a shared block)");
      return;
    }
    if (depth >= kFdxMaxDepth) {
      Fault("the tree is deeper than " + std::to_string(kFdxMaxDepth) + " levels at block " + std::to_string(n));
      return;
    }
    // Marked before the descent, so that a pointer back to this block from below is caught instead
    // of recursing without end.
    seen_[n] = true;
    FdxBlock b;
    std::string error;
    if (!tree_.Load(n, b, error)) {
      Fault(error);
      return;
    }
    // Depth grows by one per call, so at most one level is added. Blocks are met from left to
    // right within a level, the order in which CheckLevels compares them.
    if (levels_.size() <= static_cast<size_t>(depth)) levels_.resize(depth + 1);
    levels_[depth].push_back(b.Count);
    if (b.Count == 0) Fault("block " + std::to_string(n) + " holds no entries");
    if (!b.UnusedClear) Fault("block " + std::to_string(n) + " has bytes in its unused entries");
    if (b.Leaf()) {
      // The first leaf met sets the level on which the others must lie.
      if (leafDepth_ < 0) leafDepth_ = depth;
      if (depth != leafDepth_)
        Fault("leaf " + std::to_string(n) + " is on level " + std::to_string(depth + 1) + ", the first leaf on " +
              std::to_string(leafDepth_ + 1));
    }
    // One step more than there are entries, for the block after the last one: two entries give
    // child 0, entry 0, child 1, entry 1, child 2.
    for (size_t i = 0; i <= b.Entries.size(); ++i) {
      uint32_t child = b.ChildBefore(i);
      if (b.Leaf() && i > 0 && child != 0)
        Fault("leaf " + std::to_string(n) + " names a block below its entry " + std::to_string(i));
      if (!b.Leaf()) {
        if (child == 0) Fault("index block " + std::to_string(n) + " has no block below its entry " + std::to_string(i));
        else Visit(child, depth + 1);
      }
      if (i < b.Entries.size()) Entry(b.Entries[i], n);
    }
  }

  void Entry(const FdxEntry& e, uint32_t block) {
    const FdxShape& shape = tree_.Shape();
    ++entries_;
    // A text key may be shorter than its field if zeros fill the rest; any other key must have
    // exactly the full length.
    if (shape.TextKey) {
      if (e.Length > shape.KeyBytes) Fault("an entry of block " + std::to_string(block) + " has a key longer than 20");
      else if (e.Key.find_first_not_of('\0', e.Length) != std::string::npos)
        Fault("the key of an entry of block " + std::to_string(block) + " has bytes past its length");
    } else if (e.Length != shape.KeyBytes) {
      Fault("an entry of block " + std::to_string(block) + " has the key length " + std::to_string(e.Length) +
            ", not " + std::to_string(shape.KeyBytes));
    }
    // Equal keys are a fault too. The previous key is kept from block to block, so the order is
    // checked over the whole tree.
    if (havePrevious_ && tree_.Compare(previous_, e.Key) >= 0)
      Fault("keys out of order at block " + std::to_string(block));
    // Taken over even when out of order, so that one stray key is not held against all that
    // follow: 1, 5, 3, 4 gives a single fault, at 3.
    previous_ = e.Key;
    havePrevious_ = true;
    (*visit_)(e, block);
  }

  // Every level must be cut into blocks as the writer cuts the sorted records.
  void CheckLevels() {
    // A separator leaves its level for the one above, so a level was built from its own entries
    // plus all entries above it. A root of 1 entry over leaves of 31 and 1 gives 33 records for
    // the leaf level, and FdxLevelCounts(33) is 31, 1.
    uint64_t above = 0;
    for (size_t d = 0; d < levels_.size(); ++d) {
      uint64_t own = 0;
      for (uint32_t c : levels_[d]) own += c;
      uint64_t records = own + above;
      std::vector<uint32_t> expected = FdxLevelCounts(records);
      if (expected != levels_[d])
        Fault("level " + std::to_string(d + 1) + " holds blocks of " + CountsText(levels_[d]) + " entries; " +
              std::to_string(records) + " records give blocks of " + CountsText(expected));
      // Already includes the levels higher up, so the sum carries down from the root.
      above = records;
    }
  }

  FdxTree tree_;
  CheckReport& report_;
  const Visitor* visit_ = nullptr;
  std::vector<bool> seen_;
  // Entry counts of the blocks by level, the root's level first.
  std::vector<std::vector<uint32_t>> levels_;
  // Negative until the walk meets its first leaf.
  int leafDepth_ = -1;
  uint64_t entries_ = 0;
  std::string previous_;
  bool havePrevious_ = false;
};

// Header of PHONE.FDA and FDNODE.FDA: -1, zeros, the record size at 12.
uint64_t CheckRecordFile(Files& files, const char* name, uint32_t size, bool required, CheckReport& report) {
  Opened opened = files.OpenIndex(name);
  if (!opened.File) {
    // An optional file that cannot be opened counts as 0 records without a fault.
    if (required) report.Fault(OpenError(opened));
    return 0;
  }
  Source& f = *opened.File;
  // Only these 16 bytes of the header record are checked, not the rest of it.
  uint8_t h[16];
  if (!f.ReadAt(0, h, sizeof h)) {
    report.Fault(f.Name() + ": shorter than its header record");
    return 0;
  }
  if (Le32(h) != 0xFFFFFFFFu || Le32(h + 4) != 0 || Le32(h + 8) != 0 || Le32(h + 12) != size)
    report.Fault(f.Name() + ": the header record is not -1, 0, 0, " + std::to_string(size));
  if (f.Size() % size != 0)
    report.Fault(f.Name() + ": " + std::to_string(f.Size()) + " bytes, not a whole number of " +
                 std::to_string(size) + "-byte records");
  // The header counts as a record, so the highest valid record number is one less; an incomplete
  // record at the end is not counted.
  return f.Size() / size;
}

class FrontdoorCheck {
 public:
  FrontdoorCheck(Files& files, CheckReport& report) : files_(files), report_(report), data_(files) {}

  void Run() {
    phones_ = CheckRecordFile(files_, "PHONE.FDA", 49, true, report_);
    fdnodes_ = CheckRecordFile(files_, "FDNODE.FDA", kFdnodeRecord, false, report_);
    Nodes();
    Names();
    Phones();
    CheckStoredNames(files_, {"NODELIST.FDX", "USERLIST.FDX", "PHONE.FDX", "PHONE.FDA", "FDNODE.FDA", "FDNET.PVT",
                              "FDPOINT.PVT"}, report_);
    // With the tag pvt there is no main nodelist whose name could be checked.
    if (IsDayTag(data_.DayTag())) {
      const std::string main = "NODELIST." + data_.DayTag();
      CheckStoredNames(files_, {main}, report_);
    }
    CheckIncludedLists(files_, "INCLUDED.FD", true, report_);
  }

 private:
  // Checks where the pointer of a node or name entry leads; the address from its key must be that
  // of the line or record found there.
  void Pointer(const FdxEntry& e, const Address& where, const char* file) {
    if (where == Address{} && e.Data == 0) {
      placeholder_ = true;  // the record that keeps an empty index from being empty
      return;
    }
    // Class 0x01 means a record of FDNODE.FDA. Caught before Resolve, so that the fault names the
    // address of the entry.
    if ((e.Data >> 24) == 0x01 && fdnodes_ == 0) {
      report_.Fault(std::string(file) + ": the entry of " + FormatAddress(where) +
                    " points into FDNODE.FDA, which is not there");
      return;
    }
    // A new one for each entry, because Resolve appends to its More list.
    FoundEntry ignored;
    std::string error;
    if (!data_.Resolve(e.Data, where, ignored, error, false)) report_.Fault(std::string(file) + ": " + error);
  }

  void Nodes() {
    Opened opened = files_.OpenIndex("NODELIST.FDX");
    if (!opened.File) {
      report_.Fault(OpenError(opened));
      return;
    }
    FdxCheck check(*opened.File, kNodelistFdx, report_);
    uint16_t maxZone = 0;
    std::vector<uint16_t> zones;
    auto visit = [&](const FdxEntry& e, uint32_t block) {
      // The key holds the address in bytes 0 to 7, the boss net and node at 8 and 10, the entry
      // type at 12 and 0xFF at 13.
      const uint8_t* k = Bytes(e.Key);
      Address where = AddressOf(k);
      nodes_.push_back(AddressKey(k));
      if (k[13] != 0xFF) check.Fault("the key of " + FormatAddress(where) + " does not end in 0xFF");
      if (FdEntryType(k[12]).empty())
        check.Fault("the key of " + FormatAddress(where) + " has the entry type " + std::to_string(k[12]));
      // A point's boss is its own node, or none (a user list).
      uint16_t bossNet = Le16(k + 8), bossNode = Le16(k + 10);
      // Types from 9 up are points. The boss words are little-endian, unlike the address: net 280
      // is 18 01 here but 01 18 there.
      if (k[12] >= 9 && !(bossNet == where.Net && bossNode == where.Node) && !(bossNet == 0 && bossNode == 0))
        check.Fault("the point " + FormatAddress(where) + " gives the boss " + std::to_string(bossNet) + "/" +
                    std::to_string(bossNode) + " (little-endian)");
      if (where.Zone != 0) {
        maxZone = std::max(maxZone, where.Zone);
        // The zone set of the head is checked for zones up to 255; a higher zone is compared only
        // with the highest zone.
        if (where.Zone < 256) zones.push_back(where.Zone);
      }
      Pointer(e, where, "NODELIST.FDX");
      (void)block;
    };
    FdxHeader header;
    if (!check.Run(visit, header)) return;
    const uint8_t* h = Bytes(header.Bytes);
    std::string tag = LengthPrefixed(h + 256, 3);
    if (tag != "pvt" && !IsDayTag(tag)) check.Fault("the day tag \"" + tag + "\" is neither a day number nor pvt");
    if (IsDayTag(tag) && !files_.HasIndex("NODELIST." + tag))
      check.Fault("the main nodelist NODELIST." + tag + " is not beside it");
    if (h[260] != 0x02 || h[261] != 0x03) check.Fault("the head does not hold the bytes 2, 3 at offset 260");
    if (h[262] > 1) check.Fault("the SwePulse byte is " + std::to_string(h[262]));
    uint16_t highest = Le16(h + 272);
    // Only a head value that is too low is a fault; one above every zone met passes.
    if (maxZone > highest)
      check.Fault("the head gives " + std::to_string(highest) + " as the highest zone, an entry is in zone " +
                  std::to_string(maxZone));
    // Zone z is bit z % 8 of byte 274 + z / 8, so zone 17 is bit 1 of byte 276.
    for (uint16_t z : zones)
      if ((h[274 + z / 8] >> (z % 8) & 1) == 0) {
        check.Fault("zone " + std::to_string(z) + " is not in the zone set of the head");
        // The list holds a zone for each entry, not each zone once, so going on could repeat the
        // same fault for thousands of entries.
        break;
      }
    // Read before Names runs, so the placeholder mentioned here was met in NODELIST.FDX itself.
    report_.Note("NODELIST.FDX: day tag " + tag + (placeholder_ ? ", only the empty placeholder entry" : ""));
  }

  void Names() {
    Opened opened = files_.OpenIndex("USERLIST.FDX");
    if (!opened.File) {
      report_.Fault(OpenError(opened));
      return;
    }
    FdxCheck check(*opened.File, kUserlistFdx, report_);
    std::vector<uint64_t> named;
    size_t missing = 0;
    auto visit = [&](const FdxEntry& e, uint32_t) {
      const uint8_t* k = Bytes(e.Key);
      // The first 15 bytes are the name; the address follows in bytes 15 to 22 and the entry type
      // at 23.
      Address where = AddressOf(k + 15);
      uint64_t key = AddressKey(k + 15);
      named.push_back(key);
      if (FdEntryType(k[23]).empty())
        check.Fault("the key of " + FormatAddress(where) + " has the entry type " + std::to_string(k[23]));
      // Relies on Nodes having filled nodes_ in ascending order. Only the first missing address is
      // reported by itself; the total follows after the walk.
      if (!std::binary_search(nodes_.begin(), nodes_.end(), key) && missing++ == 0)
        check.Fault("the name of " + FormatAddress(where) + " has no entry in NODELIST.FDX");
      Pointer(e, where, "USERLIST.FDX");
    };
    FdxHeader header;
    if (!check.Run(visit, header)) return;
    if (missing > 1) check.Fault(std::to_string(missing) + " names in all have no entry in NODELIST.FDX");
    // The tree is sorted by name, so the addresses must be sorted before they can be searched.
    std::sort(named.begin(), named.end());
    size_t unnamed = 0;
    for (uint64_t key : nodes_)
      if (!std::binary_search(named.begin(), named.end(), key)) ++unnamed;
    if (unnamed > 0) check.Fault(std::to_string(unnamed) + " entries of NODELIST.FDX have no name");
  }

  void Phones() {
    Opened opened = files_.OpenIndex("PHONE.FDX");
    if (!opened.File) {
      report_.Fault(OpenError(opened));
      return;
    }
    FdxCheck check(*opened.File, kPhoneFdx, report_);
    auto visit = [&](const FdxEntry& e, uint32_t block) {
      // Record 0 is the header: a PHONE.FDA of 490 bytes has 10 records of 49, and the pointers 1
      // to 9 are valid.
      if (e.Data == 0 || e.Data >= phones_)
        check.Fault("an entry of block " + std::to_string(block) + " points at record " + std::to_string(e.Data) +
                    " of PHONE.FDA, which has " + std::to_string(phones_ == 0 ? 0 : phones_ - 1) + " records");
    };
    FdxHeader header;
    check.Run(visit, header);
  }

  Files& files_;
  CheckReport& report_;
  FdData data_;
  // Both counts include the header record and are 0 when the file could not be read.
  uint64_t phones_ = 0, fdnodes_ = 0;
  std::vector<uint64_t> nodes_;  // in key order
  bool placeholder_ = false;
};

}  // namespace

std::vector<uint32_t> FdxLevelCounts(uint64_t records) {
  std::vector<uint32_t> counts;
  uint64_t left = records;
  while (left > 0) {
    // With 33 left, a block of 32 would send the last record up as a separator with no block after
    // it. Taking 31 leaves one separator and one entry, so 33 gives 31, 1 and 66 gives 32, 31, 1.
    uint32_t cap = left == 33 ? 31 : kFdxEntries;
    uint32_t take = static_cast<uint32_t>(std::min<uint64_t>(cap, left));
    counts.push_back(take);
    left -= take;
    // The last block has no separator after it, so 32 records give one block of 32.
    if (take == cap && left > 0) --left;  // the separator
  }
  return counts;
}

void CheckFrontdoor(Files& files, CheckReport& report) { FrontdoorCheck(files, report).Run(); }

}  // namespace tx::query
