// The nodes of a nodelist that can have points (nodes, hubs, private nodes
// and hosts), with their addresses, read as the list streams by.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bench/nlgen/list_io.h"
#include "bench/nlgen/random.h"

namespace nlgen {

struct BossNode {
  uint16_t Zone = 0, Net = 0, Node = 0, Region = 0;
  std::string Keyword;    // upper case: "", "HUB", "PVT", "HOST"
  std::string_view Line;  // without its line end; valid until the next Next()
  std::string Address() const;
};

class BossScanner {
 public:
  explicit BossScanner(const std::string& path) : in_(path) {}
  bool Next(BossNode& node);

 private:
  LineReader in_;
  uint16_t zone_ = 0, net_ = 0, region_ = 0;
  bool inBoss_ = false;
};

uint64_t CountBossNodes(const std::string& path);

// How many points each of the chosen bosses gets: most a few, some many.
// Draws `bosses` counts adding up to `points`, none above kMaxPointsPerBoss.
class PointShares {
 public:
  static constexpr uint64_t kMaxPointsPerBoss = 30000;
  PointShares(uint64_t points, uint64_t bosses) : left_(points), bossesLeft_(bosses) {}
  uint64_t Next(Rng& rng);

 private:
  uint64_t left_, bossesLeft_;
};

// How many of `candidates` nodes get points for `points` points: about one
// for four points, all of them for many points; throws when they cannot hold
// them all.
uint64_t BossCount(uint64_t points, uint64_t candidates, const std::string& listPath);

// Sequential choice of k of n items in their order, each set equally likely.
class Selection {
 public:
  Selection(uint64_t k, uint64_t n) : k_(k), n_(n) {}
  bool Take(Rng& rng) {
    if (n_ == 0) return false;
    bool take = rng.Below64(n_) < k_;
    --n_;
    if (take) --k_;
    return take;
  }

 private:
  uint64_t k_, n_;
};

}  // namespace nlgen
