// NODEX.NDX and SYSOP.NDX: the blocks as written, and every key found again
// by a mailer's walk from the root.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "compile/sort.h"
#include "compile/v7/v7_index.h"
#include "query/v7_reader.h"
#include "tests/support/sort_fixture.h"

namespace {

// One row of test input. Rows may come in any order, since the sorts put them in key order; Offset
// is the value a lookup is expected to give back.
struct Entry {
  uint16_t Zone, Net, Node, Point;
  std::string Name;
  uint32_t Offset;
};

// Reads a little-endian word: bytes 4A 01 give 0x014A, which is 330. The casts to uint8_t matter
// where char is signed, as a byte like C9 would otherwise be sign-extended and spoil the high
// half. The caller must make sure that at + 1 lies inside the string.
uint16_t U16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}
// The high word is widened before the shift, because a uint16_t would be promoted to int and could
// be shifted into its sign bit.
uint32_t U32(const std::string& s, size_t at) { return U16(s, at) | static_cast<uint32_t>(U16(s, at + 2)) << 16; }

// One block of an index file, with readers for its fields.
struct Block {
  std::string Bytes;
  // In an index block this is the child for keys below Key(0), so a block with n keys has n + 1
  // children. In a leaf the same four bytes hold the all-ones mark that Leaf() tests.
  uint32_t First() const { return U32(Bytes, 0); }
  uint32_t BLink() const { return U32(Bytes, 4); }
  uint32_t FLink() const { return U32(Bytes, 8); }
  uint16_t Count() const { return U16(Bytes, 12); }
  // Offset of the lowest key text. References grow upwards from 16 and texts grow downwards from
  // 512, so an empty leaf has 512 here.
  uint16_t Str() const { return U16(Bytes, 14); }
  bool Leaf() const { return First() == 0xFFFFFFFFu; }
  // A reference is key offset, key length and data offset, 8 bytes together; an index block adds a
  // 4-byte child pointer to each.
  size_t RefSize() const { return Leaf() ? 8 : 12; }
  uint16_t KeyOfs(int i) const { return U16(Bytes, 16 + i * RefSize()); }
  uint16_t KeyLen(int i) const { return U16(Bytes, 18 + i * RefSize()); }
  uint32_t Data(int i) const { return U32(Bytes, 20 + i * RefSize()); }
  // Meaningful in index blocks only, hence the fixed step of 12. In a leaf these bytes already
  // belong to the next reference.
  uint32_t Ptr(int i) const { return U32(Bytes, 24 + i * 12); }
  std::string Key(int i) const { return Bytes.substr(KeyOfs(i), KeyLen(i)); }
};

// Builds the key as the node index stores it, in little-endian words: 2:201/330.0 becomes 02 00 C9
// 00 4A 01. These bytes do not sort numerically, unlike the big-endian address in the sort
// records.
std::string AddressKey(uint16_t zone, uint16_t net, uint16_t node, uint16_t point) {
  std::string key;
  for (uint16_t w : {zone, net, node, point}) {
    key += static_cast<char>(w & 0xFF);
    key += static_cast<char>(w >> 8);
  }
  // A node's key has no point word, so it is 6 bytes long where a point's key has 8.
  if (point == 0) key.resize(6);
  return key;
}

// Tests call Build first, which leaves both index files in the scratch directory and sets the two
// counts. They then take the raw bytes apart with File, BlockOf and CheckTree, or look keys up
// through the reader.
class V7IndexTest : public txtest::SortTest {
 protected:
  // Runs the compiler's own path: name records through the name sort and
  // merge, SYSOP.NDX, the node pass and merge, NODEX.NDX.
  void Build(const std::vector<Entry>& entries, int32_t streamBuffer = tx::kSortStreamBuffer) {
    scratch.MakeDirs("V7");
    tx::BufferedFile names;
    const tx::ExternalSort nameSort(tx::V7NameSortSpec(), work);
    const tx::ExternalSort nodeSort(tx::V7NodeSortSpec(), work);
    // A failing ASSERT returns from Build alone; the calling test goes on with whatever files
    // exist by then.
    ASSERT_EQ(nameSort.OpenStream(names, streamBuffer), 0);
    for (const Entry& e : entries) {
      uint8_t record[tx::kV7NameRecordSize];
      tx::MakeV7NameRecord(e.Zone, e.Net, e.Node, e.Point, e.Name, e.Offset, record);
      names.Write(record, tx::kV7NameRecordSize);
    }
    // The runs are counted after the buffered records have been flushed and while the stream is
    // still open.
    names.Flush();
    int runs = tx::ExternalSort::RunCount(names);
    names.Close(true);
    int32_t count = 0;
    ASSERT_EQ(nameSort.Merge(false, true, count, kWork, runs), 0);
    // Saved now because the node merge below reuses count.
    nameCount = count;
    // Has to come before SortNodes, which deletes the merged name file; the node merge then writes
    // its own result under the same path.
    ASSERT_EQ(tx::WriteV7Index(kSysop, kWork, tx::V7Key::Name, work), 0);
    // The empty third argument means that no FIDOUSER.LST is written.
    runs = tx::SortNodes(nodeSort, kWork, "");
    ASSERT_EQ(nodeSort.Merge(false, true, count, kWork, runs), 0);
    nodeCount = count;
    ASSERT_EQ(tx::WriteV7Index(kNodex, kWork, tx::V7Key::Address, work), 0);
  }

  std::string File(const char* name) const { return scratch.ReadFile(std::string("V7/") + name); }
  // Block n starts at byte n * 512, block 0 being the control block. substr throws when the start
  // lies beyond the end of the file and gives a short block when the file ends early, so tests
  // check the size first where it matters.
  Block BlockOf(const std::string& file, uint32_t n) const { return {file.substr(n * 512, 512)}; }

  // Checks the control block against the file and returns the leaves in
  // link order, checking the links on the way.
  std::vector<Block> CheckTree(const std::string& file) {
    // The checks are EXPECT because gtest's ASSERT macros can be used only in functions returning
    // void.
    EXPECT_EQ(file.size() % 512, 0u);
    const uint32_t blocks = static_cast<uint32_t>(file.size() / 512);
    Block control = BlockOf(file, 0);
    EXPECT_EQ(U16(control.Bytes, 0), 512);
    // The root is the last block of the file: leaves come first, then each index level above them.
    // With a single leaf, root and leaf are both block 1.
    EXPECT_EQ(U32(control.Bytes, 2), blocks - 1);  // CtlRoot
    EXPECT_EQ(U32(control.Bytes, 6), blocks - 1);  // CtlHiBlk
    EXPECT_EQ(U32(control.Bytes, 10), 1u);         // CtlLoLeaf
    EXPECT_EQ(U32(control.Bytes, 18), 0u);         // CtlFree
    uint16_t parity = 0;
    // XOR of the twelve words at 0 to 22, which must equal the word stored at 24.
    for (size_t at = 0; at <= 22; at += 2) parity ^= U16(control.Bytes, at);
    EXPECT_EQ(U16(control.Bytes, 24), parity);
    EXPECT_EQ(control.Bytes.substr(26), std::string(512 - 26, '\0'));
    // Leaves fill blocks 1 to hiLeaf without gaps, so this number is also the count of leaves that
    // the walk must reach.
    const uint32_t hiLeaf = U32(control.Bytes, 14);
    std::vector<Block> leaves;
    // previous takes the old n before n moves on, so each leaf's back link is compared with the
    // block just left. The first leaf must link back to 0, and a forward link of 0 ends the walk.
    for (uint32_t n = 1, previous = 0; n != 0; previous = n, n = leaves.back().FLink()) {
      leaves.push_back(BlockOf(file, n));
      EXPECT_TRUE(leaves.back().Leaf()) << "block " << n;
      EXPECT_EQ(leaves.back().BLink(), previous);
      // Ends the walk if the links form a circle; the size check below then fails instead of the
      // test hanging.
      if (leaves.size() > blocks) break;
    }
    EXPECT_EQ(leaves.size(), hiLeaf);
    return leaves;
  }
  uint16_t Levels(const std::string& file) const { return U16(file, 22); }

  // Output of both merges, so it holds names first and nodes after the second merge.
  static constexpr const char* kWork = "C:\\TMP\\$ME$.$1";
  static constexpr const char* kSysop = "C:\\V7\\SYSOP.NDX";
  static constexpr const char* kNodex = "C:\\V7\\NODEX.NDX";
  // Records left after the merges have dropped duplicates, not the number of entries passed in.
  int32_t nameCount = 0;
  int32_t nodeCount = 0;
};

TEST_F(V7IndexTest, OneEntryIsOneLeafThatIsTheRoot) {
  Build({{2, 201, 330, 0, "Smith, John", 1232}});
  std::string ndx = File("NODEX.NDX");
  ASSERT_EQ(ndx.size(), 1024u);
  CheckTree(ndx);
  EXPECT_EQ(U32(ndx, 2), 1u);   // CtlRoot
  EXPECT_EQ(U32(ndx, 14), 1u);  // CtlHiLeaf
  // The leaf level counts as one, so a lone leaf gives 1.
  EXPECT_EQ(Levels(ndx), 1);
  // 512 ^ 1 ^ 1 ^ 1 ^ 1 ^ 1 as words: CtlRoot, CtlHiBlk, CtlLoLeaf, CtlHiLeaf low words and CtlLvls.
  EXPECT_EQ(U16(ndx, 24), 512 ^ 1 ^ 1 ^ 1 ^ 1 ^ 1);
  Block leaf = BlockOf(ndx, 1);
  EXPECT_EQ(leaf.First(), 0xFFFFFFFFu);
  EXPECT_EQ(leaf.BLink(), 0u);
  EXPECT_EQ(leaf.FLink(), 0u);
  EXPECT_EQ(leaf.Count(), 1);
  // The 6-byte key ends at the block's end: 512 - 6 = 506.
  EXPECT_EQ(leaf.Str(), 506);
  EXPECT_EQ(leaf.KeyOfs(0), 506);
  EXPECT_EQ(leaf.KeyLen(0), 6);
  EXPECT_EQ(leaf.Data(0), 1232u);
  EXPECT_EQ(leaf.Key(0), AddressKey(2, 201, 330, 0));
  // The single reference ends at 16 + 8 = 24, and the gap up to the key text must be zero-filled.
  EXPECT_EQ(leaf.Bytes.substr(24, 506 - 24), std::string(506 - 24, '\0'));

  std::string sysop = File("SYSOP.NDX");
  ASSERT_EQ(sysop.size(), 1024u);
  CheckTree(sysop);
  Block names = BlockOf(sysop, 1);
  EXPECT_EQ(names.Count(), 1);
  EXPECT_EQ(names.Key(0), "Smith, John");
  EXPECT_EQ(names.Str(), 512 - 11);
  // The level work files are gone; the merged nodes are the compiler's to delete.
  EXPECT_EQ(WorkFiles(), std::vector<std::string>{"$ME$.$1"});
}

TEST_F(V7IndexTest, NodeAndPointAreDifferentKeysAndTheNodeComesFirst) {
  // The point is passed in first, so the order found in the leaf comes from the sort and not from
  // the input.
  Build({{2, 201, 330, 1, "Point, Peter", 2000}, {2, 201, 330, 0, "Node, Nora", 1232}});
  Block leaf = BlockOf(File("NODEX.NDX"), 1);
  ASSERT_EQ(leaf.Count(), 2);
  EXPECT_EQ(leaf.Key(0), AddressKey(2, 201, 330, 0));
  EXPECT_EQ(leaf.KeyLen(0), 6);
  EXPECT_EQ(leaf.Data(0), 1232u);
  EXPECT_EQ(leaf.Key(1), AddressKey(2, 201, 330, 1));
  EXPECT_EQ(leaf.KeyLen(1), 8);
  EXPECT_EQ(leaf.Data(1), 2000u);
  // The first key lies highest in the block.
  EXPECT_EQ(leaf.KeyOfs(0), 506);
  EXPECT_EQ(leaf.KeyOfs(1), 498);
  EXPECT_EQ(leaf.Str(), 498);

  EXPECT_EQ(tx::FindV7Node(kNodex, 2, 201, 330, 0).DataOffset, 1232u);
  EXPECT_EQ(tx::FindV7Node(kNodex, 2, 201, 330, 1).DataOffset, 2000u);
  // Neither an absent point of a known node nor an absent node may be answered with a neighbouring
  // key.
  EXPECT_FALSE(tx::FindV7Node(kNodex, 2, 201, 330, 2).Found);
  EXPECT_FALSE(tx::FindV7Node(kNodex, 2, 201, 331, 0).Found);
}

TEST_F(V7IndexTest, SysopOfThreeNodesHasThreeReferencesToOneText) {
  Build({{2, 201, 330, 0, "Smith, John", 1232}, {1, 5, 7, 0, "Smith, John", 1300}, {3, 1, 1, 0, "Smith, John", 1400},
         {2, 1, 1, 0, "Adams, Ann", 1500}});
  Block leaf = BlockOf(File("SYSOP.NDX"), 1);
  ASSERT_EQ(leaf.Count(), 4);
  EXPECT_EQ(leaf.Key(0), "Adams, Ann");
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(leaf.Key(i), "Smith, John");
    // Equal offsets prove that the text is stored once and shared, which equal key strings alone
    // would not show.
    EXPECT_EQ(leaf.KeyOfs(i), leaf.KeyOfs(1));
  }
  // In address order within the name.
  EXPECT_EQ(leaf.Data(1), 1300u);
  EXPECT_EQ(leaf.Data(2), 1232u);
  EXPECT_EQ(leaf.Data(3), 1400u);
  // One copy of each text: 10 bytes for Adams, Ann and 11 for Smith, John.
  EXPECT_EQ(leaf.Str(), 512 - 10 - 11);
  EXPECT_EQ(nameCount, 4);
}

TEST_F(V7IndexTest, SharedNameTextNeedsRoomOnlyForItsReference) {
  // One 31-character name for 100 nodes: after the text, a leaf has room for
  // 58 references (16 + 8 * 58 < 512 - 31), and the next leaf stores the
  // text again.
  const std::string name(31, 'S');
  std::vector<Entry> entries;
  for (uint16_t i = 0; i < 100; ++i) entries.push_back({2, 5, i, 0, name, 1232u + i});
  Build(entries);
  std::string sysop = File("SYSOP.NDX");
  std::vector<Block> leaves = CheckTree(sysop);
  ASSERT_EQ(leaves.size(), 2u);
  EXPECT_EQ(leaves[0].Count(), 58);
  // The 58 references of the first leaf end at 480, below the text at 481; a 59th would end at
  // 488. The other 42 go to the second leaf.
  EXPECT_EQ(leaves[1].Count(), 42);
  for (const Block& leaf : leaves) {
    EXPECT_EQ(leaf.Str(), 512 - 31);
    for (int i = 0; i < leaf.Count(); ++i) ASSERT_EQ(leaf.KeyOfs(i), 512 - 31);
  }
  EXPECT_EQ(leaves[1].Data(0), 1232u + 58);
  // The root's one key is the second leaf's first name.
  Block root = BlockOf(sysop, 3);
  EXPECT_EQ(root.First(), 1u);
  ASSERT_EQ(root.Count(), 1);
  EXPECT_EQ(root.Ptr(0), 2u);
  EXPECT_EQ(root.Key(0), name);
  EXPECT_TRUE(tx::FindV7Name(kSysop, name).Found);
}

TEST_F(V7IndexTest, DuplicatesOfNameAndAddressAreDroppedBothWays) {
  // The same entry in two lists, and one address under two names.
  Build({{2, 1, 1, 0, "Adams, Ann", 1232}, {2, 1, 1, 0, "Adams, Ann", 1300}, {2, 1, 1, 0, "Baker, Bob", 1400}});
  // The two Adams records agree in name and address and become one, although their offsets differ.
  // Baker has the same address but another name, so it stays in the name index, while the node
  // index keeps one record for the address.
  EXPECT_EQ(nameCount, 2);
  EXPECT_EQ(nodeCount, 1);
  EXPECT_TRUE(tx::FindV7Name(kSysop, "Baker, Bob").Found);
  EXPECT_TRUE(tx::FindV7Node(kNodex, 2, 1, 1, 0).Found);
}

TEST_F(V7IndexTest, EmptyNamesHaveNoKey) {
  Build({{2, 1, 1, 0, "", 1232}, {2, 1, 2, 0, "Adams, Ann", 1300}});
  Block leaf = BlockOf(File("SYSOP.NDX"), 1);
  // An empty name sorts before Adams, so it would be key 0 here if it were stored.
  ASSERT_EQ(leaf.Count(), 1);
  EXPECT_EQ(leaf.Key(0), "Adams, Ann");
  // The node index still holds both.
  EXPECT_EQ(BlockOf(File("NODEX.NDX"), 1).Count(), 2);
}

TEST_F(V7IndexTest, ThousandsOfEntriesMakeSeveralLevelsAndEveryKeyIsFound) {
  std::vector<Entry> entries;
  // The fixed seed gives the same names on each run.
  std::mt19937 random(7);
  for (uint32_t i = 0; i < 20000; ++i) {
    // One entry in five is a point, numbered 1 to 7: i = 5 gives point 6.
    uint16_t point = i % 5 == 0 ? static_cast<uint16_t>(1 + i % 7) : 0;
    // At most 9 + 2 + 20 = 31 characters, just the length a record can hold, so no name is cut and
    // lookups can use the full text. Names may repeat between entries.
    std::string name = "Sysop" + std::to_string(random() % 3000) + ", " + std::string(1 + random() % 20, 'x');
    // Node is i itself, which stays below 65536, so no two addresses are equal and the node merge
    // has nothing to drop.
    entries.push_back({static_cast<uint16_t>(1 + i % 4), static_cast<uint16_t>(i / 4 % 700), static_cast<uint16_t>(i),
                       point, name, 1232 + 40 * i});
  }
  // Small runs, so that the merge takes several passes on the way.
  Build(entries, 1000 * tx::kV7NameRecordSize);
  ASSERT_EQ(nodeCount, 20000);

  std::string ndx = File("NODEX.NDX");
  std::vector<Block> leaves = CheckTree(ndx);
  // A leaf holds at most 35 addresses and an index block has at most 28 children with such keys,
  // so two levels reach 980 entries at most.
  EXPECT_GE(Levels(ndx), 3);
  // The leaves hold every address once, in order.
  std::vector<std::string> keys;
  for (const Block& leaf : leaves)
    for (int i = 0; i < leaf.Count(); ++i) keys.push_back(leaf.Key(i));
  ASSERT_EQ(keys.size(), 20000u);
  for (const Entry& e : entries) {
    tx::V7LookupResult found = tx::FindV7Node(kNodex, e.Zone, e.Net, e.Node, e.Point);
    ASSERT_TRUE(found.Found) << e.Zone << ":" << e.Net << "/" << e.Node << "." << e.Point;
    EXPECT_EQ(found.DataOffset, e.Offset);
  }

  std::string sysop = File("SYSOP.NDX");
  CheckTree(sysop);
  EXPECT_GE(Levels(sysop), 3);
  std::map<std::string, std::vector<uint32_t>> offsetsByName;
  for (const Entry& e : entries) offsetsByName[e.Name].push_back(e.Offset);
  for (const auto& [name, offsets] : offsetsByName) {
    tx::V7LookupResult found = tx::FindV7Name(kSysop, name);
    ASSERT_TRUE(found.Found) << name;
    // A name can belong to several entries, and the lookup may return the offset of any one of
    // them.
    EXPECT_NE(std::find(offsets.begin(), offsets.end(), found.DataOffset), offsets.end()) << name;
  }
  EXPECT_FALSE(tx::FindV7Name(kSysop, "Nobody, Nemo").Found);
  EXPECT_FALSE(tx::FindV7Name(kSysop, "").Found);
}

TEST_F(V7IndexTest, LastLowerBlockAloneIsItsIndexBlocksFirstKey) {
  // 35 node keys fill a leaf and 28 leaves fill an index block, so 981
  // nodes leave leaf 29 alone on the first index level.
  std::vector<Entry> entries;
  for (uint16_t i = 0; i < 981; ++i) entries.push_back({2, 100, i, 0, "N", 1232u + i});
  Build(entries);
  std::string ndx = File("NODEX.NDX");
  // One control block, 29 leaves, two blocks on the first index level and the root make 33.
  ASSERT_EQ(ndx.size(), 33u * 512);
  CheckTree(ndx);
  EXPECT_EQ(U32(ndx, 14), 29u);  // CtlHiLeaf
  EXPECT_EQ(Levels(ndx), 3);
  EXPECT_EQ(BlockOf(ndx, 1).Count(), 35);
  EXPECT_EQ(BlockOf(ndx, 29).Count(), 1);

  Block full = BlockOf(ndx, 30);
  EXPECT_EQ(full.First(), 1u);
  // 28 children need 27 keys, since the first child is reached through First.
  EXPECT_EQ(full.Count(), 27);
  EXPECT_EQ(full.Ptr(0), 2u);
  // A separator is the first key of the child it points to: leaf 2 starts with node 35. It carries
  // that entry's data offset too.
  EXPECT_EQ(full.Key(0), AddressKey(2, 100, 35, 0));
  EXPECT_EQ(full.Data(0), 1232u + 35);
  EXPECT_EQ(full.FLink(), 31u);

  Block alone = BlockOf(ndx, 31);
  EXPECT_EQ(alone.First(), 29u);
  ASSERT_EQ(alone.Count(), 1);
  // Leaf 29 is both First and the child of the only key, so even a block with one child has a key
  // to search by.
  EXPECT_EQ(alone.Ptr(0), 29u);
  EXPECT_EQ(alone.Key(0), AddressKey(2, 100, 980, 0));
  EXPECT_EQ(alone.BLink(), 30u);
  EXPECT_EQ(alone.FLink(), 0u);

  Block root = BlockOf(ndx, 32);
  EXPECT_EQ(root.First(), 30u);
  ASSERT_EQ(root.Count(), 1);
  EXPECT_EQ(root.Ptr(0), 31u);
  // The root separates blocks 30 and 31 by the first key below block 31, again node 980.
  EXPECT_EQ(root.Key(0), AddressKey(2, 100, 980, 0));
  for (uint16_t i = 0; i < 981; ++i) ASSERT_EQ(tx::FindV7Node(kNodex, 2, 100, i, 0).DataOffset, 1232u + i);
}

TEST_F(V7IndexTest, IndexWithoutEntriesStillHasALeaf) {
  // Only zone 0 entries: names, but no node at all.
  Build({{0, 0, 0, 0, "User, Una", 1232}});
  std::string ndx = File("NODEX.NDX");
  ASSERT_EQ(ndx.size(), 1024u);
  CheckTree(ndx);
  EXPECT_EQ(U32(ndx, 2), 1u);
  // Zone 0 entries are left out by the node pass, so the leaf exists but has no references, and a
  // lookup has to cope with a count of 0.
  EXPECT_EQ(BlockOf(ndx, 1).Count(), 0);
  EXPECT_EQ(BlockOf(ndx, 1).Str(), 512);
  EXPECT_FALSE(tx::FindV7Node(kNodex, 0, 0, 0, 0).Found);
  EXPECT_TRUE(tx::FindV7Name(kSysop, "User, Una").Found);
}

TEST_F(V7IndexTest, LookupOfACorruptTreeEndsWithNotFound) {
  Build({{2, 1, 1, 0, "A", 1232}, {2, 1, 2, 0, "B", 1300}});
  std::string ndx = File("NODEX.NDX");
  struct Corruption {
    const char* Name;
    size_t At;
    std::string Bytes;
  };
  // The lengths are given explicitly because the byte strings contain zeros. Offset 2 is the root
  // number in the control block; 512 starts block 1, the only leaf. Key offset 0x01FF is 511, so a
  // 6-byte key would run past the block's end. Writing 1 over the leaf mark turns the leaf into an
  // index block whose first child is itself.
  const std::vector<Corruption> cases = {
      {"root beyond the file", 2, std::string("\x09\0\0\0", 4)},
      {"root is the control block", 2, std::string("\0\0\0\0", 4)},
      {"too many keys", 512 + 12, std::string("\xFF\x7F", 2)},
      {"key outside the block", 512 + 16, std::string("\xFF\x01", 2)},
      // An index block that points at itself for ever.
      {"loop", 512, std::string("\x01\0\0\0", 4)},
  };
  for (const Corruption& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case damages a fresh copy. Address 2:1/2 is present in the undamaged index, so a failed
    // lookup comes from the changed bytes.
    std::string bad = ndx;
    bad.replace(c.At, c.Bytes.size(), c.Bytes);
    scratch.WriteFile("V7/BAD.NDX", bad);
    EXPECT_FALSE(tx::FindV7Node("C:\\V7\\BAD.NDX", 2, 1, 2, 0).Found);
  }
  // A file that cannot be opened is reported through Error as well, while a file shorter than one
  // block is checked just for Found.
  EXPECT_EQ(tx::FindV7Node("C:\\V7\\NONE.NDX", 2, 1, 1, 0).Error, 2);
  scratch.WriteFile("V7/SHORT.NDX", "abc");
  EXPECT_FALSE(tx::FindV7Node("C:\\V7\\SHORT.NDX", 2, 1, 1, 0).Found);
}

}  // namespace
