// Next week's nodelist and its nodediff, made in one pass over the old list:
// the list is taken net by net (from one Zone, Region or Host line to the
// next), some entries are changed, some nodes removed and new nodes added with
// numbers the net does not use yet; the new list and the nodediff are written
// as the nets go by.
#include <algorithm>
#include <cmath>

#include "bench/nlgen/diff_writer.h"
#include "bench/nlgen/list_rules.h"
#include "bench/nlgen/node_scan.h"

namespace nlgen {
namespace {

constexpr std::string_view kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The old header with the new date, day number and CRC: the text in front of
// its weekday is kept.
std::string NextHeader(const std::string& old, const Date& date, uint16_t crc) {
  std::string upper = Upper(old);
  size_t at = std::string::npos;
  // npos is the largest size_t, so a weekday that is not found leaves the minimum alone, and the
  // earliest one found wins.
  for (auto day : kWeekdays) at = std::min(at, upper.find(Upper(day)));
  if (at == std::string::npos) throw Error("the header line names no weekday: " + old);
  // The one-letter names give a prefix of known length, which is cut off below so that the old
  // text in front of the weekday can take its place.
  std::string generated = HeaderText("X", "X", date, crc);  // ";A X X for <date> -- Day number ..."
  std::string text = old.substr(0, at) + generated.substr(std::string(";A X X for ").size());
  if (text.size() > 99) throw Error("the new header line would be longer than 99 characters");
  return text;
}

// A share of all entries, capped by the lines it can be drawn from. A fraction above 0 gives at
// least one: 0.003 of 1000 entries is 3, while 0.003 of 100 rounds to 0 and is raised to 1.
uint64_t HowMany(double fraction, uint64_t available, uint64_t entries) {
  if (fraction <= 0 || available == 0) return 0;
  auto n = static_cast<uint64_t>(std::llround(fraction * static_cast<double>(entries)));
  return std::min(available, std::max<uint64_t>(1, n));
}

// Groups of digits joined by single hyphens, at least two groups: "7-495-1234567" passes,
// "-Unpublished-" and "1--2" do not. The check of the last character is what keeps s[i + 1] inside
// the view.
bool IsPhone(std::string_view s) {
  if (s.empty() || s.front() == '-' || s.back() == '-' || s.find('-') == std::string_view::npos) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (!(s[i] >= '0' && s[i] <= '9') && !(s[i] == '-' && s[i + 1] != '-')) return false;
  return true;
}

bool IsUserFlag(std::string_view flag) { return !flag.empty() && (flag[0] == 'U' || flag[0] == 'u'); }

// The line with one realistic edit: phone, flags, baud rate, status, sysop,
// system name or place (one of `places`, those of nearby entries).
std::string ChangeLine(Rng& rng, const Pools& pools, std::string_view line, bool leaf,
                       const std::vector<std::string>& places) {
  auto views = SplitFields(line);
  std::vector<std::string> f(views.begin(), views.end());
  const size_t given = f.size();
  // Short lines are padded so that f[3] to f[6] can be indexed below; join drops padding left
  // empty at the end.
  if (f.size() < 7) f.resize(7);
  static constexpr std::string_view kWhat[] = {"phone", "phone", "flags", "flags", "flags", "baud",
                                               "sysop", "system", "place", "status", "status", "status"};
  // The last three choices are "status", so drawing below 9 keeps zone, region, host and hub lines
  // from losing their keyword.
  std::string_view what = kWhat[rng.Below(leaf ? 12 : 9)];
  if (what == "status") {
    if (Upper(f[0]).empty()) {
      static constexpr std::string_view kTo[] = {"Down", "Down", "Hold", "Pvt"};
      f[0] = std::string(kTo[rng.Below(4)]);
      // A private node gets no phone number, and 300 as its baud rate to go with it.
      if (f[0] == "Pvt") f[5] = "-Unpublished-", f[6] = "300";
    } else {
      f[0].clear();
    }
  } else if (what == "phone" && IsPhone(f[5])) {
    size_t dash = f[5].rfind('-');
    std::string last = f[5].substr(dash + 1), number = last;
    // Redrawn as a whole until it differs; the last group keeps its length, and the country and
    // area groups stay.
    while (number == last)
      for (char& c : number) c = static_cast<char>('0' + rng.Below(10));
    f[5] = f[5].substr(0, dash + 1) + number;
  } else if (what == "baud" && IsNumber(f[6]) && f[6] != "300") {
    static constexpr std::string_view kBauds[] = {"9600", "14400", "19200", "28800", "33600"};
    std::string baud = f[6];
    while (baud == f[6]) baud = std::string(kBauds[rng.Below(5)]);
    f[6] = baud;
  } else if (what == "sysop") {
    f[4] = std::string(pools.DrawSysop(rng));
  } else if (what == "system") {
    f[2] = std::string(pools.DrawSystem(rng));
  } else if (what == "place") {
    std::vector<std::string> other;
    for (const auto& p : places)
      if (!p.empty() && p != f[3]) other.push_back(p);
    f[3] = other.empty() ? std::string(pools.MakeNet(rng, static_cast<int>(rng.Below(6))).City)
                         : other[rng.Below(static_cast<uint32_t>(other.size()))];
  }
  auto join = [&] {
    // Stops at the field count the line came with, so its own trailing commas survive. Empty
    // padding in front of a filled field is kept too, which holds the later fields in their
    // positions.
    size_t n = f.size();
    while (n > given && n > 0 && f[n - 1].empty()) --n;  // no commas that were not there
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (i ? "," : "") + f[i];
    return s;
  };
  // Also the fallback for an edit that did nothing, such as "phone" on an unpublished number or
  // "baud" on a line with 300.
  if (what == "flags" || join() == line) {
    // User flags are left out, so a removal cannot take the U that starts their part of the line.
    std::vector<size_t> removable;
    for (size_t i = 7; i < f.size(); ++i)
      if (!f[i].empty() && !IsUserFlag(f[i])) removable.push_back(i);
    if (!removable.empty() && rng.Percent(50)) {
      f.erase(f.begin() + static_cast<long>(removable[rng.Below(static_cast<uint32_t>(removable.size()))]));
    } else {
      std::vector<std::string> candidates;
      for (std::string c : {"IBN", "PING", "ITN", "IFC", "V34", "XA", "MO", "IVM", "IMI", "IFT"}) {
        bool present = false;
        for (size_t i = 7; i < f.size(); ++i) present = present || Upper(f[i]) == c;
        if (!present) candidates.push_back(c);
      }
      if (candidates.empty()) candidates.push_back("INA:" + std::string(pools.DrawHost(rng)));
      // The padding to 7 fields makes index 7 at most the end of f, so the insert position is
      // valid even for a line without flags.
      size_t at = 7;
      while (at < f.size() && !IsUserFlag(f[at])) ++at;  // before the user flags
      f.insert(f.begin() + static_cast<long>(at), candidates[rng.Below(static_cast<uint32_t>(candidates.size()))]);
    }
  }
  std::string changed = join();
  // A changed line goes into the nodediff as a delete and an add, so the result must differ from
  // the old line.
  return changed != line ? changed : changed + ",PING";
}

// One old line with the edits decided for it. Removed and Changed exclude each other, but Added
// can be filled on either, as the lines in it are written whatever happens to the line itself.
struct BlockLine {
  std::string Text;  // with its line end
  EntryLine Entry;
  bool Removed = false;
  bool Changed = false;
  std::string NewText;
  std::vector<std::string> Added;  // lines after this one, with line ends
};

// Buffers one net at a time, edits it and writes it to the list and the nodediff together. Line
// takes the old lines in order without the header; Finish must follow once to write the last net.
// The draws depend on the entry and leaf counts given to the constructor, which must match the
// lines passed in.
class WeekWriter {
 public:
  WeekWriter(const WeekOptions& options, const Date& newDate, uint64_t entries, uint64_t leaves, OutputFile& list,
             OutputFile& diff)
      : pools_(options.Seed), rng_(options.Seed, "week:" + DateText(newDate)), list_(list), diff_(diff) {
    uint64_t removes = HowMany(options.Remove, leaves, entries);
    // Each Selection is sized by the number of Take calls Edit will make on it, which makes the
    // totals drawn exact. With 1000 entries, 800 leaves and the default fractions: 3 of 800 leaves
    // are removed, 10 of the 997 entries left are changed, and 3 of 800 leaves draw an addition.
    remove_ = Selection(removes, leaves);
    change_ = Selection(HowMany(options.Change, entries - removes, entries), entries - removes);
    add_ = Selection(HowMany(options.Add, leaves, entries), leaves);
    used_.assign(65536, false);
  }

  void Line(std::string_view text) {
    EntryLine e = ClassifyLine(text);
    // The old net is flushed before this line is stored and before zone_ moves on, since Edit uses
    // zone_ for the net it is working on.
    if (e.Kind == EntryLine::kZoneLine || e.Kind == EntryLine::kRegionLine || e.Kind == EntryLine::kHostLine) Flush();
    if (e.Kind == EntryLine::kZoneLine) zone_ = static_cast<int>(e.Number);
    BlockLine& b = block_.emplace_back();
    b.Text = std::string(text);
    b.Entry = std::move(e);
  }

  void Finish() {
    Flush();
    diff_.Finish();
  }

  const DiffCounts& Counts() const { return diff_.Counts(); }
  uint64_t Changed = 0, Removed = 0, Added = 0;

 private:
  void Flush() {
    if (block_.empty()) return;
    Edit();
    for (const BlockLine& b : block_) {
      if (b.Removed) {
        diff_.Delete(1);
      } else if (b.Changed) {
        // The nodediff skips the old line and adds the new one, while the list receives the new
        // text alone. Both outputs have to be fed in step here, or applying the nodediff would not
        // give the list.
        diff_.Delete(1);
        diff_.Add(b.NewText);
        list_.Put(b.NewText);
      } else {
        diff_.Copy(1);
        list_.Put(b.Text);
      }
      for (const auto& a : b.Added) {
        diff_.Add(a);
        list_.Put(a);
      }
    }
    block_.clear();
  }

  static bool IsNodeLevel(const EntryLine& e) { return e.Kind == EntryLine::kLeafLine || e.Kind == EntryLine::kHubLine; }

  void Edit() {
    std::vector<size_t> numbered;
    std::vector<std::string> places;
    for (size_t i = 0; i < block_.size(); ++i) {
      const EntryLine& e = block_[i].Entry;
      // Numbers of lines that are removed later are marked as well, so a new node does not take
      // the number of one that just left.
      if (IsNodeLevel(e)) used_[e.Number] = true, numbered.push_back(i);
      if (e.Kind != EntryLine::kOther && e.Kind != EntryLine::kPointish && places.size() < 5) {
        auto f = SplitFields(Chomp(block_[i].Text));
        if (f.size() > 3) places.emplace_back(f[3]);
      }
    }
    uint32_t highest = 0;
    for (size_t i : numbered) highest = std::max(highest, block_[i].Entry.Number);
    size_t lastEntry = numbered.empty() ? block_.size() - 1 : numbered.back();

    std::vector<std::pair<size_t, uint32_t>> additions;  // after line, number
    for (size_t k = 0; k < block_.size(); ++k) {
      BlockLine& b = block_[k];
      const EntryLine& e = b.Entry;
      // The same filter as in the counting pass of OneWeek; if the two differed, the Selections
      // would run out early or late.
      if (e.Kind == EntryLine::kOther || e.Kind == EntryLine::kPointish) continue;
      bool leaf = e.Kind == EntryLine::kLeafLine;
      if (leaf && remove_.Take(rng_)) {
        b.Removed = true;
        ++Removed;
      }
      // A removed line must not reach change_, which was sized without the removed ones.
      if (!b.Removed && change_.Take(rng_)) {
        std::string_view body = Chomp(b.Text);
        // Chomp takes the line end off for the edit, and the bytes it cut are put back unchanged.
        b.NewText = ChangeLine(rng_, pools_, body, leaf, places) + b.Text.substr(body.size());
        b.Changed = true;
        ++Changed;
      }
      if (leaf && add_.Take(rng_)) {
        // Right after it when the next number is free and keeps the order,
        // else at the end of the net.
        auto next = std::find_if(numbered.begin(), numbered.end(), [&](size_t i) { return i > k; });
        uint32_t want = e.Number + 1;
        // With nodes 10 and 12, an addition at 10 becomes 11 between them. With 10 and 11 it does
        // not fit and goes behind the net's last numbered line, 1 to 5 above the highest number.
        bool fits = want <= 65535 && !used_[want] && (next == numbered.end() || block_[*next].Entry.Number > want);
        size_t after = k;
        if (!fits) {
          after = lastEntry;
          want = highest + static_cast<uint32_t>(rng_.Between(1, 5));
          // Past the top of the range the lowest unused number from 1 is taken; when none is left,
          // the addition is dropped.
          if (want > 65535)
            for (want = 1; want <= 65535 && used_[want]; ++want) {
            }
          if (want > 65535) continue;
          highest = std::max(highest, want);
        }
        // The new line would be glued to it, so the addition is dropped and Added ends up lower
        // than drawn.
        if (!block_[after].Text.ends_with("\n")) continue;  // a last line without its line end
        used_[want] = true;
        additions.emplace_back(after, want);
      }
    }
    if (!additions.empty()) {
      // The net's first line supplies the phone and place for its new nodes; the resize lets a
      // short line give empty ones.
      auto f = SplitFields(Chomp(block_.front().Text));
      f.resize(std::max<size_t>(f.size(), 7));
      // The Zone number is turned into an index from 0; lines before the first Zone line count as
      // index 0.
      NetContext net = pools_.NetFor(rng_, std::max(0, zone_ - 1), f[5], f[3]);
      for (auto [after, number] : additions) {
        Leaf kind = rng_.Percent(85) ? Leaf::Node : Leaf::Pvt;
        std::string line(Pools::kMaxLine, '\0');
        char* end = pools_.LeafLine(line.data(), rng_, net, Pools::Keyword(kind), kind, number);
        line.resize(static_cast<size_t>(end - line.data()));
        block_[after].Added.push_back(line + "\r\n");
        ++Added;
      }
    }
    // Clears just the marks this net set, so the next net starts empty without a sweep over all
    // 65536 entries.
    for (size_t i : numbered) used_[block_[i].Entry.Number] = false;
    for (auto [after, number] : additions) used_[number] = false;
  }

  Pools pools_;
  Rng rng_;
  OutputFile& list_;
  DiffWriter diff_;
  Selection remove_{0, 0}, change_{0, 0}, add_{0, 0};
  std::vector<bool> used_;
  std::vector<BlockLine> block_;
  int zone_ = 0;
};

// Reads the old list twice: first to count entries, then to write. The header holds a CRC known
// only after the body, so both outputs start with a placeholder that is patched at the end.
WeekResult OneWeek(const std::string& oldPath, const WeekOptions& options, const std::string& outDir) {
  const std::string oldHeader = FirstLine(oldPath);
  HeaderInfo h = HeaderOf(oldHeader);
  if (!h.IsHeader || !h.HasDate) throw Error(oldPath + " has no header line with a date");
  const Date newDate = AddDays(h.DateStated, 7);
  // Built with CRC 0 and as long as the final header, because the CRC takes five digits whatever
  // its value; that lets Patch overwrite it in place.
  const std::string placeholder = NextHeader(oldHeader, newDate, 0);

  // The numbers of entries and of node-level entries, for exact fractions.
  uint64_t entries = 0, leaves = 0;
  {
    LineReader in(oldPath);
    std::string_view line;
    in.Next(line);
    while (in.Next(line)) {
      // Refused in the counting pass, before either output is opened.
      if (LooksLikePointList(line))
        throw Error(oldPath + " looks like a point list (line " + std::to_string(in.LineNumber()) +
                    "); next week's lists are made of nodelists");
      EntryLine e = ClassifyLine(line);
      if (e.Kind == EntryLine::kOther || e.Kind == EntryLine::kPointish) continue;
      ++entries;
      leaves += e.Kind == EntryLine::kLeafLine;
    }
  }

  WeekResult result;
  result.NewDayNumber = DayOfYear(newDate);
  std::string base = BaseNameOf(oldPath);
  // "NODELIST.016" gives the base "NODELIST", and day 23 then the extension ".023". A name whose
  // one dot comes first is kept whole.
  if (size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.resize(dot);
  char ext[16];
  std::snprintf(ext, sizeof ext, ".%03d", result.NewDayNumber);
  result.ListPath = JoinPath(outDir, base + ext);
  result.DiffPath = JoinPath(outDir, options.DiffName + ext);
  if (result.ListPath == oldPath) throw Error("the new list would replace " + oldPath);

  OutputFile list(result.ListPath), diff(result.DiffPath);
  list.PutLine(placeholder);
  // Started after the header line and stopped before the end-of-file character, as the CRC covers
  // neither.
  list.StartCrc();
  diff.PutLine(oldHeader);
  // Replaces the old header line: skip one line, add one. The offset of the added line is kept for
  // the patch.
  diff.Put("D1\r\nA1\r\n");
  const uint64_t headerAt = diff.Offset();
  diff.PutLine(placeholder);

  WeekWriter writer(options, newDate, entries, leaves, list, diff);
  LineReader in(oldPath);
  std::string_view line;
  in.Next(line);
  while (in.Next(line)) writer.Line(line);
  // Must come before StopCrc, because it writes the last net to the list.
  writer.Finish();
  list.StopCrc();
  list.Put(std::string_view(&kEof, 1));
  diff.Put(std::string_view(&kEof, 1));
  const std::string header = NextHeader(oldHeader, newDate, list.Crc());
  list.Patch(0, header);
  diff.Patch(headerAt, header);
  list.Commit();
  diff.Commit();
  result.Changed = writer.Changed;
  result.Removed = writer.Removed;
  result.Added = writer.Added;
  result.Diff = writer.Counts();
  // These two lines were written straight to the file, past the DiffWriter, so its counts lack
  // them.
  result.Diff.Deleted += 1;  // the header line
  result.Diff.Added += 1;
  return result;
}

}  // namespace

WeekResult WriteNextWeek(const std::string& oldPath, const WeekOptions& options) {
  for (double f : {options.Change, options.Remove, options.Add})
    if (!(f >= 0 && f <= 1)) throw Error("the fractions of changed, removed and added entries must lie between 0 and 1");
  if (options.DiffName.empty() || options.DiffName.find('/') != std::string::npos)
    throw Error("the nodediff name must be a plain file name");
  std::string outDir = options.OutDir.empty() ? DirectoryOf(oldPath) : options.OutDir;
  MakeDirectories(outDir);
  return OneWeek(oldPath, options, outDir);
}

}  // namespace nlgen
