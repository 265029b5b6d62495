// A nodelist of exactly the asked number of entries: zones, each with a few
// nodes of its own and its regions; regions with a few nodes and their nets;
// nets with nodes and hubs at round numbers, every hub followed by its nodes.
#include <algorithm>

#include "bench/nlgen/list_io.h"
#include "bench/nlgen/list_rules.h"
#include "bench/nlgen/nlgen.h"
#include "bench/nlgen/pools.h"

namespace nlgen {
namespace {

// Increasing numbers with small gaps that skip one reserved number.
class Numbers {
 public:
  // The regions and nets of a zone draw from one Numbers object, so no two of them share a number.
  // The reserved value is the zone's own number, which they must not take either.
  Numbers(uint32_t start, uint32_t reserved, int zone) : next_(start), reserved_(reserved), zone_(zone) {}
  uint32_t Take(Rng& rng, uint32_t gapMax) {
    uint32_t n = next_;
    // One step is enough, because the numbers only grow: with next_ and reserved_ both 12, the
    // caller gets 13 and 12 never comes up again.
    if (n == reserved_) ++n;
    if (n > 65535) throw Error("the net numbers of zone " + std::to_string(zone_) + " ran out: use more zones");
    next_ = n + 1 + rng.Below(gapMax);
    return n;
  }

 private:
  uint32_t next_, reserved_;
  int zone_;
};

// `total` split into `parts` positive shares with random weights.
std::vector<uint64_t> SplitBudget(Rng& rng, uint64_t total, uint64_t parts) {
  std::vector<uint64_t> weights(parts);
  unsigned __int128 sum = 0;
  for (auto& w : weights) sum += (w = static_cast<uint64_t>(rng.Between(40, 160)));
  std::vector<uint64_t> out(parts);
  uint64_t given = 0;
  for (uint64_t i = 0; i < parts; ++i) {
    // The 128-bit product keeps total times weight from overflowing. Shares round down and a zero
    // is raised to 1: a total of 10 with weights 40, 160 and 100 gives 1, 5 and 3, and the missing
    // 1 goes to the last share, making it 4.
    out[i] = std::max<uint64_t>(1, static_cast<uint64_t>(total * static_cast<unsigned __int128>(weights[i]) / sum));
    given += out[i];
  }
  // Rounding: the shares add up to total again, none below 1.
  while (given > total) {
    // Raised zeros can push the sum past total. Taking from the largest share keeps the others at
    // 1 or more, which needs total >= parts; Write sees to that by never making more zones than
    // entries.
    auto largest = std::max_element(out.begin(), out.end());
    --*largest;
    --given;
  }
  out.back() += total - given;
  return out;
}

class NodelistWriter {
 public:
  // plan_ draws how many entries go where, lines_ what the lines say and the gaps between leaf
  // numbers. With separate streams, a change to the line text leaves the sizes of zones, regions
  // and nets as they were for the same seed.
  NodelistWriter(const NodelistOptions& options, OutputFile& out)
      : options_(options), out_(out), pools_(options.Seed), plan_(options.Seed, "plan"), lines_(options.Seed, "lines") {}

  void Write() {
    uint64_t zones = std::min<uint64_t>({static_cast<uint64_t>(options_.Zones), options_.Entries, 65535});
    static constexpr const char* kProlog[] = {
        ";A",
        ";A The %N Nodelist, a list of the systems within %N.",
        ";A",
        ";A  Put together at 1:1/0 from the segments of %Z zone(s).",
        ";A",
        ";A  .. The segments of this list come from the coordinators of the",
        ";A     zones, regions and nets it holds.",
        ";A",
        ";S",
        ";S      +--------------------------------------------------+",
        ";S      |  Segments for the next issue are due on Thursday  |",
        ";S      |  at 18:00 UTC.  Late segments wait one week.      |",
        ";S      +--------------------------------------------------+",
        ";S",
    };
    for (const char* line : kProlog) {
      std::string text = line;
      for (size_t at; (at = text.find("%N")) != std::string::npos;) text.replace(at, 2, options_.NetName);
      for (size_t at; (at = text.find("%Z")) != std::string::npos;) text.replace(at, 2, std::to_string(zones));
      out_.PutLine(text);
    }
    perZone_ = options_.Entries / zones;
    // An average net grows with the zone but never falls below 20: 1,000,000 entries per zone give
    // 50, 100,000 still give 20.
    avgNet_ = std::max<uint64_t>(20, perZone_ / 20000);
    auto budgets = SplitBudget(plan_, options_.Entries, zones);
    for (uint64_t zi = 0; zi < zones; ++zi) Zone(static_cast<int>(zi), budgets[zi]);
    // The totals are read from the counters, so these lines must come after the last zone is
    // written.
    const KindCounts& k = stats.Kinds;
    out_.PutLine(";S");
    out_.PutLine(";S  Totals: " + std::to_string(k[kZone]) + " zones, " + std::to_string(k[kRegion]) + " regions, " +
                 std::to_string(k[kHost]) + " nets, " + std::to_string(k[kHub]) + " hubs, " +
                 std::to_string(k[kNode] + k[kPvt] + k[kHold] + k[kDown]) + " nodes.");
    out_.PutLine(";S  Private " + std::to_string(k[kPvt]) + ", on hold " + std::to_string(k[kHold]) + ", down " +
                 std::to_string(k[kDown]) + ".");
    out_.PutLine(";S");
  }

  ListStats stats;

 private:
  void Zone(int zi, uint64_t budget) {
    const uint32_t z = static_cast<uint32_t>(zi) + 1;
    out_.PutLine(";S");
    out_.PutLine(";S  Zone " + std::to_string(z) + ", " + std::string(pools_.ZoneTitle(zi)));
    out_.PutLine(";S");
    NetContext net = pools_.MakeNet(lines_, zi);
    // ZoneLabel wraps around its table, so later zones would repeat a label; from the seventh on,
    // the label is built from the number, as in Zone_7.
    std::string label = zi < 6 ? std::string(pools_.ZoneLabel(zi)) : "Zone_" + std::to_string(z);
    Coordinator("Zone", kZone, z, net, label);
    // Each entry written is taken off the budget, the zone line included. SplitBudget gives every
    // zone at least 1, so this cannot wrap below zero.
    budget -= 1;
    uint64_t own = std::min<uint64_t>(budget, plan_.Below(5));
    Leaves(net, static_cast<uint32_t>(plan_.Between(1, 5)), own);
    budget -= own;

    Numbers numbers(10, z, static_cast<int>(z));
    const int countries = pools_.CountriesIn(zi);
    for (int k = 0; budget > 0; ++k) {
      uint64_t size = std::min<uint64_t>(budget, avgNet_ * static_cast<uint64_t>(plan_.Between(3, 15)));
      // A rest smaller than an average net joins this region instead of making a tiny one. It also
      // brings the budget to exactly 0, which ends the loop.
      if (budget - size < avgNet_) size = budget;
      budget -= size;
      const uint32_t region = numbers.Take(plan_, 2);
      const int country = k % countries;
      net = pools_.MakeNet(lines_, zi, country);
      out_.PutLine(";");
      Coordinator("Region", kRegion, region, net, pools_.CountryOf(zi, country).Name);
      size -= 1;
      static constexpr uint64_t kRegionNodes[] = {0, 0, 0, 1, 1, 2, 3};
      // Three of the seven equally likely picks give a region no nodes of its own, and the cap by
      // size keeps the subtraction below from wrapping.
      uint64_t regionNodes = std::min(size, kRegionNodes[plan_.Below(7)]);
      static constexpr uint32_t kFirstNumbers[] = {1, 10, 99, 100};
      Leaves(net, kFirstNumbers[plan_.Below(4)], regionNodes);
      size -= regionNodes;
      while (size > 0) {
        uint64_t netSize = std::min<uint64_t>({size, NetSize(), 8000});
        // A rest of 0 or 1 joins this net, so a net can reach 8001 entries. A left-over single
        // entry would otherwise become a host line without nodes.
        if (size - netSize < 2) netSize = size;
        size -= netSize;
        const uint32_t host = numbers.Take(plan_, 3);
        net = pools_.MakeNet(lines_, zi, country);
        out_.PutLine(";");
        if (lines_.PerMille(10)) out_.PutLine(";S  Net " + std::to_string(host) + ": segment received from the net coordinator.");
        std::string system = lines_.Percent(60) ? std::string(net.City) : std::string(lines_.Pick(kNetWords));
        Coordinator("Host", kHost, host, net, system + "_Net");
        if (lines_.PerMille(3)) out_.PutLine(";E Segment for net " + std::to_string(host) + " not received, the previous one is used.");
        // The host line has used one entry of netSize.
        Net(net, netSize - 1);
      }
    }
  }

  // Sizes of nets: many small ones, some large.
  uint64_t NetSize() {
    uint32_t r = plan_.Below(100);
    // Half of the nets reach up to the average size, 40% up to 2.5 times and 10% up to 6 times:
    // with avgNet_ at 20 the upper ends are 20, 50 and 120. The result is at least 1, so the loop
    // in Zone always moves on.
    uint64_t span = r < 50 ? avgNet_ : r < 90 ? avgNet_ * 5 / 2 : avgNet_ * 6;
    return 1 + plan_.Below64(span);
  }

  // The nodes of one net: a few of its own, then hubs with their nodes.
  void Net(const NetContext& net, uint64_t count) {
    uint32_t number = static_cast<uint32_t>(plan_.Between(1, 3));
    if (count <= 15) {
      Leaves(net, number, count);
      return;
    }
    uint64_t direct = std::min<uint64_t>(count, plan_.Below(4));
    number = Leaves(net, number, direct);
    count -= direct;
    while (count > 0) {
      uint64_t block = std::min<uint64_t>(count, static_cast<uint64_t>(plan_.Between(8, 40)));
      // A rest below 3 joins this block, so every block holds a hub and at least two leaves.
      if (count - block < 3) block = count;
      count -= block;
      uint32_t step = number < 30000 ? 100 : 10;
      // The result is always above number, even if number is round already: 137 becomes 200, and
      // 200 becomes 300. From 30000 on the steps shrink to 10 to save numbers.
      uint32_t round = (number / step + 1) * step;  // hubs sit at round numbers
      // block + count is all that is left of the net, and 3 is the widest step Leaves takes. If
      // jumping ahead could run past 65535, the hub takes the next free number instead.
      if (round + 3 * (block + count) <= 65535) number = round;
      Coordinator("Hub", kHub, number, net, pools_.DrawSystem(lines_));
      number = Leaves(net, number + 1, block - 1);
    }
  }

  void Coordinator(std::string_view keyword, int kind, uint32_t number, const NetContext& net, std::string_view system) {
    if (number > 65535) throw Error("node numbers of a net ran out");
    // The line is built in place: Room gives the start, CoordLine returns the end, and Advance is
    // told the end after CR LF. kMaxLine must cover the longest possible line with its line end.
    char* p = out_.Room(Pools::kMaxLine);
    p = pools_.CoordLine(p, lines_, keyword, number, net, system);
    out_.Advance(Copy(p, kCrLf));
    ++stats.Kinds[kind];
  }

  // `count` leaf entries numbered upwards from `number`; the next free number.
  uint32_t Leaves(const NetContext& net, uint32_t number, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) {
      if (number > 65535) throw Error("node numbers of a net ran out");
      Leaf kind = Pools::DrawLeaf(lines_);
      std::string_view keyword = Pools::Keyword(kind);
      // Now and then a keyword in another letter case, as hand-made segments have.
      if (kind != Leaf::Node && lines_.Below(4096) == 0) keyword = OtherCase(keyword, lines_.Below(2));
      char* p = out_.Room(Pools::kMaxLine);
      p = pools_.LeafLine(p, lines_, net, keyword, kind, number);
      out_.Advance(Copy(p, kCrLf));
      ++stats.Kinds[LeafKind(kind)];
      static constexpr uint32_t kGaps[] = {1, 1, 2, 3};
      uint64_t left = count - i;
      // left still counts the current entry. Wide gaps are allowed only while steps of 3 for all
      // the remaining entries would stay within 65535; otherwise numbers go up by 1.
      number += number + 3 * left <= 65535 ? kGaps[lines_.Below(4)] : 1;
    }
    return number;
  }

  static std::string_view OtherCase(std::string_view keyword, uint32_t upper) {
    if (keyword == "Pvt") return upper ? "PVT" : "pvt";
    if (keyword == "Hold") return upper ? "HOLD" : "hold";
    return upper ? "DOWN" : "down";
  }

  static constexpr std::string_view kNetWords[] = {"North", "South", "East", "West", "Central", "Metro", "Coast", "Valley"};

  const NodelistOptions& options_;
  OutputFile& out_;
  Pools pools_;
  Rng plan_, lines_;
  uint64_t perZone_ = 0, avgNet_ = 20;
};

}  // namespace

ListStats WriteNodelist(const NodelistOptions& options, const std::string& path) {
  if (options.Entries < 1) throw Error("the number of entries must be at least 1");
  if (options.Zones < 1 || options.Zones > 65535) throw Error("the number of zones must be 1 to 65535");
  CheckNetName(options.NetName, "Nodelist", options.ListDate);
  OutputFile out(path);
  // The checksum is known only once the body is written, so a header with 0 holds the place and
  // Patch writes over it at the end. Both header texts must have the same length, or the patch
  // would damage the body.
  const std::string header = HeaderText(options.NetName, "Nodelist", options.ListDate, 0);
  out.PutLine(header);
  // The checksum covers the body alone: it starts after the header line and stops before the
  // end-of-file byte, while Bytes counts both.
  out.StartCrc();
  NodelistWriter writer(options, out);
  writer.Write();
  out.StopCrc();
  out.Put(std::string_view(&kEof, 1));
  ListStats stats = writer.stats;
  stats.Path = path;
  stats.Crc = out.Crc();
  stats.Bytes = out.Offset();
  stats.DayNumber = DayOfYear(options.ListDate);
  // Summed from the lines really written; as every budget is used up exactly, this equals
  // options.Entries.
  for (uint64_t n : stats.Kinds) stats.Entries += n;
  out.Patch(0, HeaderText(options.NetName, "Nodelist", options.ListDate, stats.Crc));
  out.Commit();
  return stats;
}

}  // namespace nlgen
