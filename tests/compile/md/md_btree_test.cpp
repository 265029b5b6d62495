// The Maindoor B-tree writer on sorted work files of chosen sizes, read back
// with the test's own reader of the block layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "compile/md/md_index.h"
#include "compile/md/md_record.h"
#include "tests/support/md_index_reader.h"
#include "tests/support/scratch.h"

namespace txtest {
namespace {

// A name of `length` letters that sorts as `rank` among names of the same length.
std::string RankedName(int rank, size_t length) {
  std::string name(length, 'a');
  for (size_t i = length; i-- > 0 && rank > 0; rank /= 26) name[i] = static_cast<char>('a' + rank % 26);
  return name;
}

class MaindoorTree : public ::testing::Test {
 protected:
  MaindoorTree() {
    dir_.MakeDirs("NL");
    dir_.MakeDirs("TMP");
    work_.Directory = "C:\\TMP\\";
  }

  // Sorted name records of the given names (sorted here), all at 2:201/1.
  void WriteNames(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::string bytes;
    expected_.clear();
    uint32_t offset = 0;
    for (const std::string& name : names) {
      tx::NodeRecord entry;
      entry.Kind = tx::kEntryNode;
      entry.SortName.Assign(name);
      entry.Zone = 2, entry.Net = 201, entry.Node = 1;
      uint8_t record[tx::kMdNameRecordSize];
      tx::MakeMaindoorNameRecord(entry, offset, 3, record);
      bytes.append(reinterpret_cast<const char*>(record), sizeof record);
      expected_.push_back({name + " 00002:00201/00001", offset});
      offset += 100;
    }
    dir_.WriteFile("TMP/$ME$.$1", bytes);
  }

  MdIndexReader Build(tx::MdKey key = tx::MdKey::Name) {
    EXPECT_EQ(tx::WriteMaindoorIndex("C:\\NL\\MD.NDX", "C:\\TMP\\$ME$.$1", key, work_), 0);
    EXPECT_FALSE(dir_.Exists("TMP/$ME$.$2"));
    EXPECT_FALSE(dir_.Exists("TMP/$ME$.$3"));
    return MdIndexReader(dir_.ReadFile("NL/MD.NDX"));
  }

  // The walk gives every key once, in the order of the work file, with its data.
  void ExpectWalkInOrder(const MdIndexReader& index) const {
    std::vector<MdIndexEntry> walk = index.Walk();
    ASSERT_EQ(walk.size(), expected_.size());
    for (size_t i = 0; i < walk.size(); ++i) {
      ASSERT_EQ(walk[i].Key, expected_[i].first) << i;
      ASSERT_EQ(walk[i].Data, expected_[i].second) << i;
    }
  }

  ScratchDir dir_;
  tx::SortWork work_;
  std::vector<std::pair<std::string, uint32_t>> expected_;
};

// Every leaf at the same depth; leaves first in the file, the root last.
void ExpectLevels(const MdIndexReader& index) {
  const auto& blocks = index.Blocks();
  std::set<int> leafDepths;
  std::function<void(uint32_t, int)> down = [&](uint32_t offset, int depth) {
    const MdIndexBlock* b = index.BlockAt(offset);
    if (b == nullptr || depth > 16) return;
    if (b->Leaf()) {
      leafDepths.insert(depth);
      return;
    }
    down(b->Leftmost, depth + 1);
    for (const auto& e : b->Entries)
      if (e.Link != kMdNone) down(e.Link, depth + 1);
  };
  down(0, 1);
  EXPECT_EQ(leafDepths.size(), 1u) << "leaves at different depths";
  bool upper = false;
  for (const MdIndexBlock& b : blocks) {
    if (!b.Leaf()) upper = true;
    EXPECT_FALSE(upper && b.Leaf()) << "a leaf after an upper block at " << b.Offset;
  }
}

// A key that follows a leaf in tree order but is not in the next leaf went up
// because it did not fit: 10 + the leaf's bytes + its entry would reach 1024.
void ExpectFullLeaves(const MdIndexReader& index) {
  std::vector<MdIndexEntry> walk = index.Walk();
  for (size_t i = 0; i + 1 < walk.size(); ++i) {
    const MdIndexBlock* here = index.BlockAt(walk[i].Block);
    const MdIndexBlock* next = index.BlockAt(walk[i + 1].Block);
    if (here == nullptr || next == nullptr || !here->Leaf() || next->Leaf()) continue;
    EXPECT_GE(10u + here->Bytes + walk[i + 1].Key.size() + 9, 1024u)
        << "the leaf at " << here->Offset << " had room for " << walk[i + 1].Key;
  }
}

TEST_F(MaindoorTree, OneEntryIsOneLeafThatIsTheRoot) {
  WriteNames({"smith_john"});
  MdIndexReader index = Build();
  EXPECT_EQ(index.Bytes().size(), 2054u);
  ASSERT_EQ(index.Blocks().size(), 1u);
  const MdIndexBlock& leaf = index.Blocks()[0];
  EXPECT_EQ(leaf.Own, 1030u);
  EXPECT_EQ(leaf.Leftmost, kMdNone);
  ASSERT_EQ(leaf.Entries.size(), 1u);
  EXPECT_EQ(leaf.Entries[0].Key, "smith_john 00002:00201/00001");
  EXPECT_EQ(leaf.Entries[0].Link, kMdNone);
  EXPECT_EQ(leaf.Bytes, leaf.Entries[0].Key.size() + 9);
  EXPECT_TRUE(dir_.Exists("TMP/$ME$.$1")) << "the writer leaves its input";
  ExpectWalkInOrder(index);
}

// 17 entries of 58 bytes and one of 27 fill exactly 1013 bytes: 10 + 1013 is
// below 1024. A name of one letter more makes 1014, which does not fit.
struct EdgeCase {
  const char* Name;
  std::vector<std::string> Names;
  size_t FileSize;
  std::vector<size_t> EntriesPerBlock;  // in file order
  friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.Name; }
};

std::vector<std::string> Full(std::string first, int more = 0) {
  std::vector<std::string> names = {first};
  for (int i = 0; i < 17 + more; ++i) names.push_back(RankedName(i, 31));
  return names;
}

class MaindoorTreeEdges : public MaindoorTree, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(MaindoorTreeEdges, BlocksFillUpToByte1022) {
  const EdgeCase& c = GetParam();
  WriteNames(c.Names);
  MdIndexReader index = Build();
  EXPECT_EQ(index.Bytes().size(), c.FileSize);
  std::vector<size_t> counts;
  for (const auto& b : index.Blocks()) counts.push_back(b.Entries.size());
  EXPECT_EQ(counts, c.EntriesPerBlock);
  for (const auto& b : index.Blocks()) EXPECT_LE(10 + b.Bytes, 1023) << b.Offset;
  ExpectWalkInOrder(index);
  ExpectLevels(index);
  ExpectFullLeaves(index);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, MaindoorTreeEdges,
    ::testing::Values(EdgeCase{"exactly_full", Full(""), 2054, {18}},
                      // the 18th key goes up and is the root's only key, without a block after it
                      EdgeCase{"one_byte_over", Full("a"), 3078, {17, 1}},
                      EdgeCase{"one_over_and_one_more", Full("a", 1), 4102, {17, 1, 1}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MaindoorTree, TheSeparatorLinksTheBlocksAroundIt) {
  WriteNames(Full("a", 1));
  MdIndexReader index = Build();
  ASSERT_EQ(index.Blocks().size(), 3u);
  const MdIndexBlock& root = index.Root();
  EXPECT_EQ(root.Leftmost, 1030u);
  ASSERT_EQ(root.Entries.size(), 1u);
  EXPECT_EQ(root.Entries[0].Key, RankedName(16, 31) + " 00002:00201/00001") << "the 18th name";
  EXPECT_EQ(root.Entries[0].Link, 2054u);
  EXPECT_EQ(root.Entries[0].Data, 1700u) << "upper keys carry their data too";
}

// All counts up to three levels: the order of the walk, the levels, full
// leaves; somewhere on the way the last separator of level 2 does not fit
// and the level's last block holds only its leftmost child.
TEST_F(MaindoorTree, EveryCountUpToThreeLevels) {
  bool emptyBlockSeen = false;
  for (int n = 1; n <= 400; ++n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(RankedName(i, 31));
    WriteNames(names);
    MdIndexReader index = Build();
    ExpectWalkInOrder(index);
    ExpectLevels(index);
    ExpectFullLeaves(index);
    for (const auto& b : index.Blocks())
      if (b.Entries.empty()) {
        emptyBlockSeen = true;
        EXPECT_NE(b.Leftmost, kMdNone) << "n " << n << ": an empty block carries its leftmost child";
        EXPECT_EQ(b.Bytes, 0);
      }
    if (HasFailure()) {
      ADD_FAILURE() << "with " << n << " entries";
      break;
    }
  }
  EXPECT_TRUE(emptyBlockSeen);
}

TEST_F(MaindoorTree, NamesOfEveryLength) {
  std::mt19937 random(5);
  std::vector<std::string> names;
  std::set<std::string> seen;
  while (names.size() < 20000) {
    std::string name = RankedName(static_cast<int>(random() % 100000), random() % 32);
    if (seen.insert(name).second) names.push_back(name);
  }
  WriteNames(names);
  MdIndexReader index = Build();
  ExpectWalkInOrder(index);
  ExpectLevels(index);
  ExpectFullLeaves(index);
  EXPECT_GE(index.Depth(), 3);
}

TEST_F(MaindoorTree, NoInputStillGivesARoot) {
  MdIndexReader index = Build();
  ASSERT_EQ(index.Blocks().size(), 1u);
  EXPECT_TRUE(index.Root().Entries.empty());
  EXPECT_EQ(index.Root().Leftmost, kMdNone);
}

TEST_F(MaindoorTree, NodeKeysAreFoundFromTheRootByAddress) {
  std::string bytes;
  std::vector<std::string> expected;
  for (uint16_t net = 1; net <= 40; ++net)
    for (uint16_t node = 0; node < 120; node += 3) {
      tx::NodeRecord entry;
      entry.Kind = node == 0 ? tx::kEntryHost : tx::kEntryNode;
      entry.Zone = 2, entry.Net = net, entry.Node = node, entry.BossNode = node / 10;
      uint8_t name[tx::kMdNameRecordSize], record[tx::kMdNodeRecordSize];
      tx::MakeMaindoorNameRecord(entry, net * 1000u + node, 1, name);
      tx::MakeMaindoorNodeRecord(name, record);
      bytes.append(reinterpret_cast<const char*>(record), sizeof record);
      expected.push_back("N" + MdAddressText(2, net, node, 0) + " 1 " + std::to_string(node / 10) +
                         (node == 0 ? " O" : " @"));
    }
  dir_.WriteFile("TMP/$ME$.$1", bytes);
  MdIndexReader index = Build(tx::MdKey::Node);
  std::vector<MdIndexEntry> walk = index.Walk();
  ASSERT_EQ(walk.size(), expected.size());
  for (size_t i = 0; i < walk.size(); ++i) EXPECT_EQ(walk[i].Key, expected[i]);
  EXPECT_GE(index.Depth(), 2);
  for (uint16_t net = 1; net <= 40; ++net)
    for (uint16_t node = 0; node < 120; ++node) {
      auto found = index.FindAddress("N" + MdAddressText(2, net, node, 0));
      ASSERT_EQ(found.has_value(), node % 3 == 0) << net << "/" << node;
      if (found) {
        EXPECT_EQ(found->Data, net * 1000u + node);
      }
    }
  EXPECT_FALSE(index.FindAddress("N" + MdAddressText(2, 41, 0, 0)));
  EXPECT_FALSE(index.FindAddress("A" + MdAddressText(2, 1, 0, 0)));
}

}  // namespace
}  // namespace txtest
