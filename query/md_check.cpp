// The whole walk of a Maindoor index.
#include <algorithm>
#include <cstring>

#include "query/bytes.h"
#include "query/included_lists.h"
#include "query/list_text.h"
#include "query/md_reader.h"
#include "query/open_error.h"

namespace tx::query {
namespace {

// One tree, every block from block 0 down, in key order.
class MdTreeCheck {
 public:
  // One object serves one Run: the leaf level and the counters are not reset between runs.
  MdTreeCheck(Source& file, CheckReport& report) : tree_(file), report_(report) {}

  void Fault(const std::string& text) { report_.Fault(tree_.File().Name() + ": " + text); }

  // Hands every entry to visit, in order; returns the number of entries.
  uint64_t Run(const std::function<void(const MdEntry&)>& visit) {
    // Both size faults are reported, but only a file too short for block 0 and one more block ends
    // the walk; with a ragged tail the whole blocks before it are still checked.
    Source& file = tree_.File();
    if (file.Size() < kMdFirst + kMdBlock || (file.Size() - kMdFirst) % kMdBlock != 0) {
      Fault(std::to_string(file.Size()) + " bytes: not block 0 of 1030 bytes and whole blocks of 1024");
      if (file.Size() < kMdFirst + kMdBlock) return 0;
    }
    const uint32_t blocks = tree_.Blocks();
    // The root is the last block: with 3 blocks it stands at 1030 + 2 * 1024 = 3078.
    const uint32_t root = kMdFirst + (blocks - 1) * kMdBlock;
    uint8_t zero[kMdFirst], last[kMdBlock];
    if (file.ReadAt(0, zero, sizeof zero) && file.ReadAt(root, last, sizeof last)) {
      if (Le32(zero) != 0) Fault("block 0 does not give 0 as its own offset");
      // The first four bytes are left out because they hold the block's own offset, which is 0 in
      // block 0 and the root's place in the root.
      if (std::memcmp(zero + 4, last + 4, kMdBlock - 4) != 0) Fault("block 0 is not a copy of the root, the last block");
      for (uint32_t i = kMdBlock; i < kMdFirst; ++i)
        if (zero[i] != 0) {
          Fault("block 0 does not end in six zero bytes");
          break;
        }
    }
    seen_.assign(blocks, false);
    seen_[blocks - 1] = true;  // block 0 stands for it
    visit_ = &visit;
    // Reads block 0 but passes the root's offset as `own`, so that links to the blocks before the
    // root pass the order test in Child.
    Visit(0, 0, root);
    uint32_t unreached = 0, first = 0;
    // The count is 0 only at the first unseen block, so `first` keeps the lowest offset.
    for (uint32_t i = 0; i < blocks; ++i)
      if (!seen_[i] && unreached++ == 0) first = kMdFirst + i * kMdBlock;
    if (unreached > 0)
      Fault(std::to_string(unreached) + " block(s) are not in the tree, the first at offset " + std::to_string(first));
    return entries_;
  }

 private:
  // `own`: the offset the block stands at (for block 0 the root's).
  void Visit(uint32_t offset, int depth, uint32_t own) {
    MdBlock b;
    std::string error;
    if (depth >= kMdMaxDepth) {
      Fault("the tree is deeper than " + std::to_string(kMdMaxDepth) + " levels");
      return;
    }
    // A block that cannot be loaded ends only its own branch; the walk goes on with its siblings.
    if (!tree_.Load(offset, b, error)) {
      Fault(error);
      return;
    }
    const std::string at = "the block at " + std::to_string(offset);
    if (offset != 0 && b.Own != offset) Fault(at + " gives " + std::to_string(b.Own) + " as its own offset");
    // Load accepts entries that fill the block to its last byte; here one byte must stay free, so
    // 10 + Bytes may be 1023 at most.
    if (10u + b.Bytes >= kMdBlock) Fault(at + " leaves no zero byte at its end");
    if (!b.TailClear) Fault(at + " has bytes after its entries");
    if (b.Leaf()) {
      if (b.Entries.empty()) Fault(at + " is a leaf without entries");
      // The first leaf met sets the level that later leaves are held to.
      if (leafDepth_ < 0) leafDepth_ = depth;
      if (depth != leafDepth_) Fault(at + " is a leaf on level " + std::to_string(depth + 1) + ", the first leaf on " +
                                     std::to_string(leafDepth_ + 1));
      // The leaves come first in the file, in key order.
      uint32_t expected = kMdFirst + leaves_++ * kMdBlock;
      // The third leaf in key order is expected at 1030 + 2 * 1024 = 3078, and leaves_, already
      // raised, names it leaf 3. Offset 0 is let through for a root that is itself a leaf.
      if (offset != expected && offset != 0) Fault(at + " is leaf " + std::to_string(leaves_) + " in key order");
    }
    // n entries have n + 1 links around them: Leftmost before the first, then each entry's Link
    // after it. Following a link before handing out the entry to its right gives key order.
    for (size_t i = 0; i <= b.Entries.size(); ++i) {
      uint32_t child = i == 0 ? b.Leftmost : b.Entries[i - 1].Link;
      if (b.Leaf() && child != kMdNone) Fault(at + " is a leaf with a link in entry " + std::to_string(i));
      if (!b.Leaf() && child != kMdNone) Child(child, depth, own, at);
      if (i < b.Entries.size()) {
        ++entries_;
        (*visit_)(b.Entries[i]);
      }
    }
  }

  // Each step down must go to a lower offset than the block it leaves, so the recursion ends even
  // in a damaged file. IsBlock has to come first, because only a real block gives an index inside
  // seen_.
  void Child(uint32_t child, int depth, uint32_t own, const std::string& at) {
    if (!tree_.IsBlock(child)) {
      Fault(at + " links to " + std::to_string(child) + ", which is no block of the file");
      return;
    }
    // Every block is written after the blocks below it.
    if (child >= own) {
      Fault(at + " links to " + std::to_string(child) + ", which is not before it in the file");
      return;
    }
    uint32_t index = (child - kMdFirst) / kMdBlock;
    if (seen_[index]) {
      Fault("the block at " + std::to_string(child) + " is reached twice");
      return;
    }
    seen_[index] = true;
    Visit(child, depth + 1, child);
  }

  MdTree tree_;
  CheckReport& report_;
  // Points at the function given to Run, so it holds only while Run is at work.
  const std::function<void(const MdEntry&)>* visit_ = nullptr;
  // One flag per block after block 0: the block at 3078 has index (3078 - 1030) / 1024 = 2.
  std::vector<bool> seen_;
  int leafDepth_ = -1;
  uint32_t leaves_ = 0;
  uint64_t entries_ = 0;
};

// Ordered by address alone, so that equal_range gives the records of one address whatever their
// class or list.
struct NodeRecord {
  Address Where;
  char Class;
  uint8_t List;
  friend bool operator<(const NodeRecord& a, const NodeRecord& b) { return a.Where < b.Where; }
};

// Checks both indexes against the list files. Nodes must run before Names, because it fills and
// sorts nodes_, where the names' addresses are looked up; without MDOOR.NDX the names are
// therefore not checked.
class MaindoorCheck {
 public:
  MaindoorCheck(Files& files, CheckReport& report) : files_(files), report_(report), data_(files, &report) {}

  void Run() {
    // Opening the listed files here reports a bad one even when no entry points into it.
    for (const auto& [number, name] : data_.ListNames()) {
      std::string error;
      if (data_.List(number, error) == nullptr) report_.Fault("FILEIDX.MDX: " + error);
    }
    Opened mdoor = files_.OpenIndex("MDOOR.NDX");
    Opened names = files_.OpenIndex("MDNAMES.NDX");
    if (!mdoor.File) report_.Fault(OpenError(mdoor));
    else Nodes(*mdoor.File);
    if (!names.File) report_.Fault(OpenError(names));
    else if (mdoor.File) Names(*names.File);
    CheckIncludedLists(files_, "INCLUDED.MD", true, report_);
  }

 private:
  void Nodes(Source& file) {
    MdTreeCheck check(file, report_);
    std::string previous;
    // Lines are checked after the walk, since only the final count tells whether the index is just
    // a placeholder.
    std::vector<std::pair<MdEntry, MdoorKey>> entries;
    auto visit = [&](const MdEntry& e) {
      MdoorKey k;
      // Equal neighbours fail as well, so a repeated key is reported.
      if (!previous.empty() && previous >= e.Key) check.Fault("keys out of order: \"" + e.Key + "\" after \"" + previous + "\"");
      previous = e.Key;
      if (!ParseMdoorKey(e.Key, k)) {
        check.Fault("the key \"" + e.Key + "\" is not a class, an address, a list, a boss and a type");
        return;
      }
      bool fits = (k.Class == 'O' && k.Type == 'O') || (k.Class == 'Z' && k.Type == 'Z') ||
                  (k.Class == 'P' && std::string("@LDP").find(k.Type) != std::string::npos) || k.Class == 'N';
      if (!fits) check.Fault("the key \"" + e.Key + "\" joins its class to another type");
      // The cast loses nothing: ParseMdoorKey refuses list numbers above 255.
      nodes_.push_back({k.Where, k.Class, static_cast<uint8_t>(k.List)});
      entries.push_back({e, k});
    };
    uint64_t count = check.Run(visit);
    const bool placeholder = count == 1 && !entries.empty() && entries[0].first.Data == 0;
    for (const auto& [e, k] : entries) {
      if (placeholder) break;
      std::string error;
      // Points share one file, so their list number plays no part in opening it.
      Source* list = k.Class == 'P' ? data_.Points(error) : data_.List(k.List, error);
      if (list == nullptr) {
        check.Fault("the key \"" + e.Key + "\": " + error);
        continue;
      }
      Line(check, *list, e.Data, k.Where, k.Class == 'P', "\"" + e.Key + "\"");
    }
    // The equal_range in NameLine needs this order.
    std::sort(nodes_.begin(), nodes_.end());
    report_.Note("MDOOR.NDX: " + std::to_string(count) + " entries" + (placeholder ? ", the placeholder only" : ""));
  }

  void Names(Source& file) {
    MdTreeCheck check(file, report_);
    std::string previous;
    // A key not above the one before it starts another run. Four runs mean three such drops; the
    // fourth drop makes this 5 and is reported, and later ones are only counted.
    size_t runs = 1;
    std::vector<std::pair<MdNameKey, uint32_t>> entries;
    auto visit = [&](const MdEntry& e) {
      MdNameKey k;
      // Each class is one sorted run; a fifth run means keys out of order.
      if (!previous.empty() && previous >= e.Key && ++runs == 5)
        check.Fault("keys out of order: \"" + e.Key + "\" after \"" + previous +
                    "\" starts a fifth run of names (there are four classes)");
      previous = e.Key;
      if (!ParseMdNameKey(e.Key, k)) {
        check.Fault("the key \"" + e.Key + "\" is not a name and an address");
        return;
      }
      entries.push_back({k, e.Data});
    };
    uint64_t count = check.Run(visit);
    const bool placeholder = count == 1 && !entries.empty() && entries[0].second == 0;
    for (const auto& [k, data] : entries) {
      if (placeholder) break;
      // The low 24 bits are the offset: 0x02000123 leads to 0x123, byte 291.
      NameLine(check, k, data & 0xFFFFFF);
    }
    report_.Note("MDNAMES.NDX: " + std::to_string(count) + " entries in " + std::to_string(runs) + " runs");
  }

  // The line at offset must be the entry's.
  bool Line(MdTreeCheck& check, Source& list, uint32_t data, const Address& where, bool pointLine,
            const std::string& what, bool report = true) {
    // With report false the same tests only answer yes or no, as NameLine tries several records
    // and one miss is not yet a fault.
    uint32_t offset = data & 0xFFFFFF;
    std::string line, why;
    if (offset >= list.Size()) {
      if (report) check.Fault(what + " points past the end of " + list.Name() + " (" + std::to_string(offset) + ")");
      return false;
    }
    if (!AtLineStart(list, offset)) {
      if (report) check.Fault(what + " points into the middle of a line of " + list.Name());
      return false;
    }
    ReadLineAt(list, offset, line);
    if (!LineFitsAddress(pointLine ? SplitPointLine(line) : SplitListLine(line), where, pointLine, why)) {
      if (report) check.Fault(what + " points at offset " + std::to_string(offset) + " of " + list.Name() + ", " + why);
      return false;
    }
    return true;
  }

  void NameLine(MdTreeCheck& check, const MdNameKey& k, uint32_t offset) {
    auto range = std::equal_range(nodes_.begin(), nodes_.end(), NodeRecord{k.Where, 0, 0});
    std::string error;
    for (auto it = range.first; it != range.second; ++it) {
      // O and Z records are copies under the same address and are passed over here; ResolveMdName
      // does look at them.
      if (it->Class != 'N' && it->Class != 'P') continue;
      Source* list = it->Class == 'P' ? data_.Points(error) : data_.List(it->List, error);
      if (list != nullptr && Line(check, *list, offset, k.Where, it->Class == 'P', "", false)) return;
    }
    // An empty range means that MDOOR.NDX lacks the address. Otherwise it has records but none
    // tried here fits, and the wider search below decides.
    if (range.first == range.second) {
      check.Fault("the name \"" + k.Name + "\" of " + FormatAddress(k.Where) + " has no entry in MDOOR.NDX");
      return;
    }
    // The same address in another list, under another name.
    FoundEntry ignored;
    Opened mdoor = files_.OpenIndex("MDOOR.NDX");
    if (!mdoor.File || !ResolveMdName(*mdoor.File, data_, k, offset, ignored, error, false)) check.Fault(error);
  }

  Files& files_;
  CheckReport& report_;
  MdData data_;
  std::vector<NodeRecord> nodes_;
};

}  // namespace

void CheckMaindoor(Files& files, CheckReport& report) { MaindoorCheck(files, report).Run(); }

}  // namespace tx::query
