// Point lists in their three forms, with bosses chosen from a nodelist: each
// boss gets a section line (a POINTS24 Host line with the boss's address, a
// Boss line, or a DK-POINT Host line whose flags name the boss) and its points.
#include <algorithm>

#include "bench/nlgen/list_rules.h"
#include "bench/nlgen/node_scan.h"

namespace nlgen {
namespace {

// Flags a DK-POINT host-line scan takes as markers: a boss's own flags that
// look like them are left out, so that only the markers written on purpose act.
bool LooksLikeDkMarker(std::string_view flag) {
  auto test = [](std::string_view f) {
    // The prefixes match in any letter case, so "Hub1" counts as a marker. DOWN has to match as a
    // whole, so "DOWNLOAD" is kept.
    std::string u = Upper(f);
    for (std::string_view m : {"NC", "HUB", "PVT", "SRV", "CHG", "BBS", "HOLD", "BOSS:"})
      if (u.rfind(m, 0) == 0) return true;
    return u == "DOWN";
  };
  // "UNC" is read as a user flag "U" and then "NC".
  return test(flag) || ((flag.size() > 1 && (flag[0] == 'U' || flag[0] == 'u') && flag[1] != ':') && test(flag.substr(1)));
}

// True for a lone "U" and for a flag glued to it, such as "UXYZ", but not for "U:" with text after
// it.
bool IsUserFlagStart(std::string_view flag) {
  return !flag.empty() && (flag[0] == 'U' || flag[0] == 'u') && (flag.size() == 1 || flag[1] != ':');
}

std::string_view Or(std::string_view text, std::string_view otherwise) { return text.empty() ? otherwise : text; }

// Writes one section for each chosen boss in nodelist order. A single random stream serves the
// choice of bosses, the shares and the text, so one extra draw anywhere changes all that follows
// it.
class PointlistWriter {
 public:
  PointlistWriter(const PointlistOptions& options, OutputFile& out)
      : options_(options), out_(out), pools_(options.Seed), rng_(options.Seed, FormName()) {}

  void Write() {
    // Indexed by the value of the form, so the order must match the PointForm enumerators.
    static constexpr std::string_view kTitles[] = {"POINTS24", "DK-POINT", "Boss"};
    out_.PutLine(";A");
    out_.PutLine(";A " + options_.NetName + " Pointlist, " + std::string(kTitles[static_cast<int>(options_.Form)]) + " format.");
    out_.PutLine(";A  One section per boss node, its points below it.");
    out_.PutLine(";A");
    // The nodelist is read twice: first to count the candidates, then to walk through them.
    // Selection needs the total beforehand, and the count must agree with what BossScanner yields.
    const uint64_t candidates = CountBossNodes(options_.NodelistPath);
    const uint64_t bosses = BossCount(options_.Entries, candidates, options_.NodelistPath);
    Selection chosen(bosses, candidates);
    PointShares shares(options_.Entries, bosses);
    BossScanner scan(options_.NodelistPath);
    BossNode boss;
    while (scan.Next(boss))
      if (chosen.Take(rng_)) Section(boss, shares.Next(rng_));
    out_.PutLine(";");
    out_.PutLine(";S  End of list: " + std::to_string(options_.Entries) + " points.");
  }

  ListStats stats;

 private:
  const char* FormName() const {
    switch (options_.Form) {
      case PointForm::DkPoint: return "points:dkpoint";
      case PointForm::Boss: return "points:boss";
      default: return "points:points24";
    }
  }

  void Section(const BossNode& boss, uint64_t count) {
    // f holds views into boss.Line, so they are good only until the scanner fills boss again.
    auto f = SplitFields(boss.Line);
    // Short lines are padded with empty fields, so that f[2] to f[6] can be read here, in
    // DkHostLine and in Points; Or then puts in the defaults.
    f.resize(std::max<size_t>(f.size(), 7));
    std::string_view place = Or(f[3], "Somewhere"), sysop = Or(f[4], "Sysop"), phone = Or(f[5], "-Unpublished-"),
                     baud = Or(f[6], "300");
    std::vector<std::string_view> flags;
    for (size_t i = 7; i < f.size(); ++i)
      if (!f[i].empty()) flags.push_back(f[i]);
    std::string line;
    switch (options_.Form) {
      case PointForm::Points24:
        // The zone is compared too, because two zones can use the same region number. Nets without
        // a region keep lastRegion_ at 0, so those that follow each other in a zone share one
        // line, numbered after the first of these nets.
        if (boss.Region != lastRegion_ || boss.Zone != lastZone_) {
          uint16_t region = boss.Region ? boss.Region : boss.Net;
          out_.PutLine(";");
          out_.PutLine("Region," + std::to_string(region) + ",Region_" + std::to_string(region) + "," + std::string(place) +
                       "," + std::string(pools_.DrawSysop(rng_)) + ",-Unpublished-,300");
          lastRegion_ = boss.Region;
        }
        // The number stays between 20000 and 59999: node 20 gives 20020, node 45000 gives 25000.
        // It need not be unique, as the full address stands in the next field.
        line = "Host," + std::to_string(20000 + boss.Node % 40000) + "," + boss.Address() + "," + std::string(place) + "," +
               std::string(sysop) + "," + std::string(phone) + "," + std::string(baud);
        for (auto flag : flags) line += "," + std::string(flag);
        ++stats.Kinds[kNode];
        break;
      case PointForm::Boss:
        line = "Boss," + boss.Address();
        break;
      case PointForm::DkPoint:
        line = DkHostLine(boss, f, flags);
        break;
    }
    out_.PutLine(";");
    out_.PutLine(line);
    // Set only after the section line is built, since both the region test and DkHostLine compare
    // with the zone of the section before.
    lastZone_ = boss.Zone;
    Points(boss, f, count);
  }

  // flags is taken by value, as the marker lookalikes are erased from this copy only.
  std::string DkHostLine(const BossNode& boss, const std::vector<std::string_view>& f,
                         std::vector<std::string_view> flags) {
    std::erase_if(flags, LooksLikeDkMarker);
    // Looked up after the erasing. If the boss's own flags already open the user part, no second
    // "U" is added.
    bool user = std::any_of(flags.begin(), flags.end(), IsUserFlagStart);
    std::vector<std::string> tail;
    if (!user && rng_.Percent(60)) tail.emplace_back("U");
    // The short form net/node is used only if the section before was in the same zone, so the
    // missing zone can be taken from there.
    std::string shown = boss.Zone != lastZone_ || rng_.Percent(80) ? boss.Address()
                                                                  : std::to_string(boss.Net) + "/" + std::to_string(boss.Node);
    // Without a user flag of the boss, 60% of the lines get a separate "U", 4% (10% of the other
    // 40%) the glued "UBOSS:", and the rest a plain "BOSS:".
    tail.push_back((!user && tail.empty() && rng_.Percent(10) ? "UBOSS:" : "BOSS:") + shown);
    std::string marker;
    int kind = kNode;
    if (boss.Keyword == "HUB")
      marker = "HUB", kind = kHub;
    else if (boss.Keyword == "HOST")
      marker = "NC", kind = kHost;
    else if (boss.Keyword == "PVT")
      marker = "PVT", kind = kPvt;
    else if (rng_.Percent(10))
      marker = rng_.Percent(50) ? "BBS" : rng_.Percent(50) ? "SRV" : "CHG";
    if (!marker.empty()) {
      uint32_t form = rng_.Below(4);  // markers in any letter case
      if (form == 2) {
        // The shift works because the markers consist of capital letters only: HUB becomes Hub
        // here and hub in the next branch. Forms 0 and 1 leave it in capitals.
        for (size_t i = 1; i < marker.size(); ++i) marker[i] = static_cast<char>(marker[i] - 'A' + 'a');
      } else if (form == 3) {
        for (char& c : marker) c = static_cast<char>(c - 'A' + 'a');
      }
      if (rng_.Percent(50))
        tail.push_back(marker);
      else
        tail.insert(tail.begin(), marker);
    }
    std::string line = "Host," + std::to_string(boss.Node) + "," + std::string(Or(f[2], "Boss")) + "," +
                       std::string(Or(f[3], "Somewhere")) + "," + std::string(Or(f[4], "Sysop")) + "," +
                       std::string(Or(f[5], "-Unpublished-")) + "," + std::string(Or(f[6], "300"));
    for (auto flag : flags) line += "," + std::string(flag);
    for (const auto& flag : tail) line += "," + flag;
    ++stats.Kinds[kind];
    return line;
  }

  void Points(const BossNode& boss, const std::vector<std::string_view>& f, uint64_t count) {
    // The index counts from 0 and zones from 1. The boss's own phone and place go in, so that its
    // points mostly share its prefix and city.
    NetContext net = pools_.NetFor(rng_, boss.Zone - 1, f[5], f[3]);
    std::string_view place = Or(f[3], net.City);
    const bool pvt = options_.Form == PointForm::Points24;  // the other forms know no private points
    uint32_t number = 1;
    for (uint64_t i = 0; i < count; ++i) {
      // Of 64 equal draws, 56 give a plain point, 4 Hold and 2 Down; the last 2 give Pvt, or Down
      // in the forms without private points.
      uint32_t draw = rng_.Below(64);
      std::string_view keyword = "";
      int kind = kPoint;
      if (draw >= 56 && draw < 60) keyword = "Hold", kind = kHoldPoint;
      else if (draw >= 60 && draw < 62) keyword = "Down", kind = kDownPoint;
      else if (draw >= 62) keyword = pvt ? "Pvt" : "Down", kind = pvt ? kPvtPoint : kDownPoint;
      char* p = out_.Room(Pools::kMaxLine);
      p = pools_.PointLine(p, rng_, keyword, number, place, net);
      out_.Advance(Copy(p, kCrLf));
      ++stats.Kinds[kind];
      uint64_t left = count - i;
      // One number in 16 is left out, but only while steps of 2 for all remaining points fit
      // within 65535. The caller must keep count itself at 65535 or less.
      number += number + 2 * left <= 65535 && rng_.Below(16) == 0 ? 2 : 1;
    }
  }

  // The constructor calls FormName to seed rng_, and FormName reads options_, so options_ must
  // stay declared before rng_.
  const PointlistOptions& options_;
  OutputFile& out_;
  Pools pools_;
  Rng rng_;
  uint16_t lastRegion_ = 0, lastZone_ = 0;
};

}  // namespace

// The text must match exactly, in lower case; for anything else form is left untouched.
bool ParsePointForm(std::string_view text, PointForm& form) {
  if (text == "points24") form = PointForm::Points24;
  else if (text == "dkpoint") form = PointForm::DkPoint;
  else if (text == "boss") form = PointForm::Boss;
  else return false;
  return true;
}

ListStats WritePointlist(const PointlistOptions& options, const std::string& path) {
  if (options.Entries < 1) throw Error("the number of points must be at least 1");
  if (options.NodelistPath.empty()) throw Error("a point list needs --nodelist to choose its bosses from");
  Date date = options.ListDate;
  // A date set in the options wins. Otherwise the date in the nodelist's header is used, and if it
  // has none, ListDate stays as it is.
  if (!options.HasDate) {
    HeaderInfo h = HeaderOf(FirstLine(options.NodelistPath));
    if (h.HasDate) date = h.DateStated;
  }
  CheckNetName(options.NetName, "Pointlist", date);
  OutputFile out(path);
  out.PutLine(HeaderText(options.NetName, "Pointlist", date, 0));
  out.StartCrc();
  PointlistWriter writer(options, out);
  writer.Write();
  out.StopCrc();
  out.Put(std::string_view(&kEof, 1));
  ListStats stats = writer.stats;
  stats.Path = path;
  stats.Crc = out.Crc();
  stats.Bytes = out.Offset();
  stats.DayNumber = DayOfYear(date);
  // Taken from the options rather than summed from Kinds, because Kinds also counts the Host lines
  // of the bosses.
  stats.Entries = options.Entries;
  out.Patch(0, HeaderText(options.NetName, "Pointlist", date, stats.Crc));
  out.Commit();
  return stats;
}

}  // namespace nlgen
