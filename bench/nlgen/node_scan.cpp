/*
 * Finds the nodes that can own points and divides a number of points among them. BossScanner
 * streams the list and carries the current zone, net and region from line to line, so the address
 * of a node depends on the lines before it. BossCount settles how many bosses take part, and
 * PointShares then hands out one share per call until none is left.
 */
#include "bench/nlgen/node_scan.h"

#include <algorithm>

#include "bench/nlgen/list_rules.h"

namespace nlgen {

std::string BossNode::Address() const {
  return std::to_string(Zone) + ":" + std::to_string(Net) + "/" + std::to_string(Node);
}

bool BossScanner::Next(BossNode& node) {
  std::string_view line;
  while (in_.Next(line)) {
    EntryLine e = ClassifyLine(line);
    if (e.Kind == EntryLine::kPointish) {
      // A Boss line opens a section; a Point line alone does not.
      inBoss_ = e.Keyword == "BOSS" || inBoss_;
      continue;
    }
    if (e.Kind == EntryLine::kOther) continue;
    if (inBoss_ && e.Kind == EntryLine::kLeafLine) continue;  // a point of a Boss section
    inBoss_ = false;
    const auto n = static_cast<uint16_t>(e.Number);
    switch (e.Kind) {
      // A Zone line also sets net and region, so nodes directly below it use the zone number as
      // their net.
      case EntryLine::kZoneLine: zone_ = net_ = region_ = n; continue;
      case EntryLine::kRegionLine: net_ = region_ = n; break;
      case EntryLine::kHostLine: net_ = n; break;
      default: break;
    }
    // Region lines yield no node themselves but have set net_ for the nodes below them.
    if (zone_ == 0 || e.Kind == EntryLine::kRegionLine) continue;
    // Hold and Down nodes are passed over.
    if (e.Kind == EntryLine::kLeafLine && e.Keyword != "" && e.Keyword != "PVT") continue;
    node.Zone = zone_;
    node.Net = net_;
    node.Node = e.Kind == EntryLine::kHostLine ? 0 : n;
    node.Region = region_;
    node.Keyword = e.Keyword;
    node.Line = Chomp(line);
    return true;
  }
  return false;
}

uint64_t CountBossNodes(const std::string& path) {
  BossScanner scan(path);
  BossNode node;
  uint64_t n = 0;
  while (scan.Next(node)) ++n;
  return n;
}

uint64_t BossCount(uint64_t points, uint64_t candidates, const std::string& listPath) {
  if (candidates == 0) throw Error("no nodes in " + listPath + " that could have points");
  // Rounded up: 10 points ask for 3 bosses, as far as there are candidates.
  uint64_t bosses = std::min(candidates, std::max<uint64_t>(1, (points + 3) / 4));
  uint64_t needed = (points + PointShares::kMaxPointsPerBoss - 1) / PointShares::kMaxPointsPerBoss;
  if (needed > candidates)
    throw Error("too many points for the " + std::to_string(candidates) + " nodes of " + listPath);
  return std::max(bosses, needed);
}

uint64_t PointShares::Next(Rng& rng) {
  if (bossesLeft_ == 0) return 0;
  uint64_t share;
  if (bossesLeft_ == 1) {
    share = left_;
  } else {
    uint64_t mean = left_ / bossesLeft_;
    // Spread evenly around the mean: a mean of 4 draws 1 to 7.
    share = 1 + (mean > 1 ? rng.Below64(2 * (mean - 1) + 1) : 0);
    if (rng.Percent(1)) share += static_cast<uint64_t>(rng.Between(20, 200));
    // Every boss left gets at least one point and at most the most allowed.
    share = std::min(share, left_ - (bossesLeft_ - 1));
    share = std::min(share, kMaxPointsPerBoss);
    uint64_t restMost = (bossesLeft_ - 1) * kMaxPointsPerBoss;
    // Raises the share to what the other bosses cannot hold: with 50000 points for 2 bosses, this
    // one takes at least 20000.
    if (left_ > restMost) share = std::max(share, left_ - restMost);
  }
  left_ -= share;
  --bossesLeft_;
  return share;
}

}  // namespace nlgen
