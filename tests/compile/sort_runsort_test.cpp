// RunSort against std::sort over the same records, for every form of
// comparison a SortSpec can have.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "compile/sort.h"
#include "tests/support/sort_fixture.h"

namespace {

using tx::SortSpec;

// Little-endian 32-bit number in bytes 4..7: a comparison of the function form.
int CompareWord(const uint8_t* a, const uint8_t* b) {
  uint32_t x, y;
  std::memcpy(&x, a + 4, 4);
  std::memcpy(&y, b + 4, 4);
  return (x > y) - (x < y);
}

struct OrderCase {
  const char* Name;
  SortSpec Order;
};

std::vector<OrderCase> Orders() {
  return {
      {"names 48: bytes 16-47 then 8-15", SortSpec::ByBytes(48, {16, 48}, {8, 16})},
      {"nodes 16: bytes 8-15", SortSpec::ByBytes(16, {8, 16})},
      {"32: bytes 2-5 (short range)", SortSpec::ByBytes(32, {2, 5})},
      {"64: bytes 0-64", SortSpec::ByBytes(64, {0, 64})},
      {"20: bytes 4-8 (size without fixed swap)", SortSpec::ByBytes(20, {4, 8})},
      {"48: function on bytes 4-7", SortSpec::ByFunction(48, CompareWord)},
  };
}

// The record sequences of the table, built from a pool of random records.
struct InputCase {
  const char* Name;
  std::vector<size_t> Order;  // indexes into the pool; equal index = equal record
};

std::vector<InputCase> Inputs(size_t poolSize, const std::vector<size_t>& sortedPool) {
  std::vector<InputCase> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"one", {0}});
  cases.push_back({"two in order", {sortedPool[0], sortedPool[1]}});
  cases.push_back({"two reversed", {sortedPool[1], sortedPool[0]}});
  std::array<size_t, 3> p = {0, 1, 2};
  do cases.push_back({"three, one of the six orders", {sortedPool[p[0]], sortedPool[p[1]], sortedPool[p[2]]}});
  while (std::next_permutation(p.begin(), p.end()));
  cases.push_back({"all equal", std::vector<size_t>(500, 7)});
  cases.push_back({"sorted", sortedPool});
  cases.push_back({"reversed", {sortedPool.rbegin(), sortedPool.rend()}});
  std::mt19937 random(48);
  std::vector<size_t> duplicates(3000);
  for (auto& i : duplicates) i = random() % 5;
  cases.push_back({"many duplicates of five records", duplicates});
  std::vector<size_t> shuffled(poolSize);
  std::iota(shuffled.begin(), shuffled.end(), 0);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  cases.push_back({"random", shuffled});
  // Sorted with the equal records of a pivot scattered through both ends.
  std::vector<size_t> organ;
  for (size_t i = 0; i < 200; ++i) organ.push_back(sortedPool[i % 2 ? i : 199 - i]);
  cases.push_back({"organ pipe", organ});
  return cases;
}

TEST(RunSortTest, OrdersEveryInputLikeStdSort) {
  for (const OrderCase& sc : Orders()) {
    const size_t size = static_cast<size_t>(sc.Order.RecordSize);
    const size_t poolSize = 2000;
    // Key bytes from a small alphabet, so that unequal records share keys.
    std::vector<uint8_t> pool = txtest::RandomRecords(poolSize, size, 17);
    for (size_t i = 0; i < poolSize; ++i)
      for (size_t j = 0; j < size; ++j)
        if (j % 3 == 0) pool[i * size + j] = static_cast<uint8_t>(pool[i * size + j] % 4);
    auto less = [&](size_t a, size_t b) { return sc.Order.CompareRecords(&pool[a * size], &pool[b * size]) < 0; };
    std::vector<size_t> sortedPool(poolSize);
    std::iota(sortedPool.begin(), sortedPool.end(), 0);
    std::stable_sort(sortedPool.begin(), sortedPool.end(), less);

    for (const InputCase& ic : Inputs(poolSize, sortedPool)) {
      SCOPED_TRACE(std::string(sc.Name) + " / " + ic.Name);
      std::vector<uint8_t> records;
      for (size_t i : ic.Order) records.insert(records.end(), &pool[i * size], &pool[i * size] + size);
      std::vector<uint8_t> expected = records;

      tx::RunSort(records.data(), static_cast<int32_t>(ic.Order.size()), sc.Order);

      // The keys come out in std::sort's order...
      std::vector<std::string> expectedRecords, gotRecords;
      for (size_t i = 0; i < ic.Order.size(); ++i) {
        expectedRecords.emplace_back(reinterpret_cast<const char*>(&expected[i * size]), size);
        gotRecords.emplace_back(reinterpret_cast<const char*>(&records[i * size]), size);
      }
      auto byKey = [&](const std::string& a, const std::string& b) {
        return sc.Order.CompareRecords(reinterpret_cast<const uint8_t*>(a.data()),
                                      reinterpret_cast<const uint8_t*>(b.data())) < 0;
      };
      std::vector<std::string> sortedExpected = expectedRecords;
      std::sort(sortedExpected.begin(), sortedExpected.end(), byKey);
      for (size_t i = 0; i < gotRecords.size(); ++i)
        ASSERT_EQ(sc.Order.CompareRecords(reinterpret_cast<const uint8_t*>(gotRecords[i].data()),
                                         reinterpret_cast<const uint8_t*>(sortedExpected[i].data())),
                  0)
            << "record " << i;
      // ...and no record is lost, doubled or changed on the way.
      std::sort(gotRecords.begin(), gotRecords.end());
      std::sort(expectedRecords.begin(), expectedRecords.end());
      ASSERT_EQ(gotRecords, expectedRecords);
    }
  }
}

TEST(RunSortTest, EveryLengthUpToFiftyOfRandomRecords) {
  // Small lengths take the special paths (two, three, the median's corner
  // cases) at every depth of the recursion.
  const SortSpec sortSpec = SortSpec::ByBytes(16, {8, 16});
  for (int32_t n = 0; n <= 50; ++n) {
    for (uint32_t seed = 0; seed < 20; ++seed) {
      std::vector<uint8_t> records = txtest::RandomRecords(static_cast<size_t>(n), 16, seed * 100 + n, 3);
      tx::RunSort(records.data(), n, sortSpec);
      for (int32_t i = 1; i < n; ++i)
        ASSERT_LE(std::memcmp(&records[(i - 1) * 16 + 8], &records[i * 16 + 8], 8), 0) << "n " << n << " seed " << seed;
    }
  }
}

TEST(RunSortTest, ByteRangesCompareUnsigned) {
  // 0x80 and above sort after 0x7F, as the index's byte order wants.
  const SortSpec sortSpec = SortSpec::ByBytes(16, {8, 16});
  uint8_t records[3 * 16] = {};
  records[8] = 0x80;
  records[16 + 8] = 0x7F;
  records[32 + 8] = 0xFF;
  tx::RunSort(records, 3, sortSpec);
  EXPECT_EQ(records[8], 0x7F);
  EXPECT_EQ(records[16 + 8], 0x80);
  EXPECT_EQ(records[32 + 8], 0xFF);
}

}  // namespace

namespace {

// McIlroy's adversary for quicksorts: every record starts as "gas", worth
// more than any other; when two gas records are compared, one of them is
// frozen to the next smallest value, chosen so that the pivot candidate stays
// gas. Sorting with it yields the input on which this very sort partitions
// worst; that input, sorted again, costs the same comparisons.
struct Adversary {
  std::vector<int32_t> Value;
  int32_t Gas = 0;
  int32_t Solid = 0;
  int32_t Candidate = 0;
  int64_t Comparisons = 0;
  bool Crafting = false;
};
Adversary adversary;

int32_t IndexOf(const uint8_t* record) {
  int32_t i;
  std::memcpy(&i, record, sizeof i);
  return i;
}

int CompareThroughAdversary(const uint8_t* a, const uint8_t* b) {
  ++adversary.Comparisons;
  const int32_t x = IndexOf(a), y = IndexOf(b);
  auto& v = adversary.Value;
  if (adversary.Crafting) {
    if (v[x] == adversary.Gas && v[y] == adversary.Gas) v[x == adversary.Candidate ? x : y] = adversary.Solid++;
    if (v[x] == adversary.Gas)
      adversary.Candidate = x;
    else if (v[y] == adversary.Gas)
      adversary.Candidate = y;
  }
  return (v[x] > v[y]) - (v[x] < v[y]);
}

// Records of 16 bytes: the record's number, then filler.
std::vector<uint8_t> NumberedRecords(int32_t n) {
  std::vector<uint8_t> records(static_cast<size_t>(n) * 16, 0xAB);
  for (int32_t i = 0; i < n; ++i) std::memcpy(&records[static_cast<size_t>(i) * 16], &i, sizeof i);
  return records;
}

// The adversary's input for the sort with `depthLimit`, as values by record.
std::vector<int32_t> CraftWorstCase(int32_t n, int depthLimit) {
  adversary = Adversary{};
  adversary.Gas = n;
  adversary.Value.assign(static_cast<size_t>(n), n);
  adversary.Crafting = true;
  std::vector<uint8_t> records = NumberedRecords(n);
  tx::RunSortWithDepthLimit(records.data(), n, SortSpec::ByFunction(16, CompareThroughAdversary), depthLimit);
  adversary.Crafting = false;
  // Whatever stayed gas is larger than every frozen record, in any order.
  for (auto& v : adversary.Value)
    if (v == adversary.Gas) v = adversary.Solid++;
  return adversary.Value;
}

// Sorts the crafted values; the comparisons taken, after checking the order.
int64_t ComparisonsToSort(const std::vector<int32_t>& values, int depthLimit) {
  const auto n = static_cast<int32_t>(values.size());
  adversary.Value = values;
  adversary.Comparisons = 0;
  std::vector<uint8_t> records = NumberedRecords(n);
  tx::RunSortWithDepthLimit(records.data(), n, SortSpec::ByFunction(16, CompareThroughAdversary), depthLimit);
  for (int32_t i = 1; i < n; ++i) {
    EXPECT_LE(values[static_cast<size_t>(IndexOf(&records[static_cast<size_t>(i - 1) * 16]))],
              values[static_cast<size_t>(IndexOf(&records[static_cast<size_t>(i) * 16]))])
        << "record " << i;
  }
  return adversary.Comparisons;
}

TEST(RunSortTest, CraftedWorstCaseSortsInNLogNComparisons) {
  const int32_t n = 4000;
  const double nLogN = n * std::log2(static_cast<double>(n));
  // Against the quicksort without a bound the adversary's input is quadratic...
  const std::vector<int32_t> unbounded = CraftWorstCase(n, -1);
  EXPECT_GT(ComparisonsToSort(unbounded, -1), static_cast<int64_t>(n) * n / 8);
  // ...and against RunSort's own bound it costs n log n, as does the
  // quadratic input of the unbounded sort: at most 2 log2(n) levels of
  // partitions of n comparisons each, then a heap sort of 2 n log2(n).
  const std::vector<int32_t> bounded = CraftWorstCase(n, tx::RunSortDepthLimit(n));
  EXPECT_LT(ComparisonsToSort(bounded, tx::RunSortDepthLimit(n)), static_cast<int64_t>(5 * nLogN));
  EXPECT_LT(ComparisonsToSort(unbounded, tx::RunSortDepthLimit(n)), static_cast<int64_t>(5 * nLogN));
}

TEST(RunSortTest, TheBoundChangesNothingWhereItIsNotReached) {
  // Random records with many equal keys: the bounded and the unbounded sort
  // leave them in the same order, equal records included.
  const SortSpec names = SortSpec::ByBytes(48, {16, 48}, {8, 16});
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    std::vector<uint8_t> records = txtest::RandomRecords(20000, 48, seed);
    for (size_t i = 0; i < records.size(); ++i)
      if (i % 48 >= 16 && i % 48 < 24) records[i] %= 3;
    std::vector<uint8_t> unbounded = records;
    tx::RunSort(records.data(), 20000, names);
    tx::RunSortWithDepthLimit(unbounded.data(), 20000, names, -1);
    EXPECT_EQ(records, unbounded) << "seed " << seed;
  }
  EXPECT_EQ(tx::RunSortDepthLimit(87381), 32);
  EXPECT_EQ(tx::RunSortDepthLimit(2), 2);
}

}  // namespace
