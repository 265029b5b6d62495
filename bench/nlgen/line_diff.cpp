// The nodediff between any two lists. Lines that occur once in both lists
// anchor the match (a patience diff); the stretches between anchors are
// matched the same way, small ones without anchors by their longest common
// subsequence. Both lists are held in memory.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "bench/nlgen/diff_writer.h"
#include "bench/nlgen/list_rules.h"

namespace nlgen {
namespace {

// Joins the lines with their own line ends, so the text is the file without its closing
// end-of-file characters.
std::string ReadWhole(const std::string& path) {
  LineReader in(path);  // leaves out the end-of-file characters
  std::string text;
  std::string_view line;
  while (in.Next(line)) text += line;
  return text;
}

// Line holds views into Text, so Text must not change and the object must not be copied or moved
// while they are in use. Line[i] and Hash[i] belong together.
struct Lines {
  std::string Text;
  std::vector<std::string_view> Line;
  std::vector<uint64_t> Hash;
  explicit Lines(const std::string& path) : Text(ReadWhole(path)) {
    size_t start = 0;
    while (start < Text.size()) {
      size_t lf = Text.find('\n', start);
      size_t end = lf == std::string::npos ? Text.size() : lf + 1;
      std::string_view l(Text.data() + start, end - start);
      // The 64-bit FNV-1a hash of the line with its line end, so the same words ended by LF and by
      // CR LF count as different lines.
      uint64_t h = 0xcbf29ce484222325ull;
      for (char c : l) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
      Line.push_back(l);
      Hash.push_back(h);
      start = end;
    }
  }
};

class PatienceDiff {
 public:
  PatienceDiff(const Lines& a, const Lines& b, DiffWriter& out) : a_(a), b_(b), out_(out) {}
  void Run() { Match(0, a_.Line.size(), 0, b_.Line.size(), 0); }

 private:
  // The hash settles most unequal pairs cheaply; the text comparison keeps two different lines
  // with one hash from being taken as equal.
  bool Equal(size_t i, size_t j) const { return a_.Hash[i] == b_.Hash[j] && a_.Line[i] == b_.Line[j]; }

  void Change(size_t alo, size_t ahi, size_t blo, size_t bhi) {
    out_.Delete(ahi - alo);
    for (size_t j = blo; j < bhi; ++j) out_.Add(b_.Line[j]);
  }

  // Sends the edits for a[alo, ahi) and b[blo, bhi) to the writer strictly in list order. Each
  // line of both ranges must be accounted for exactly once, since the writer only counts and
  // cannot go back.
  void Match(size_t alo, size_t ahi, size_t blo, size_t bhi, int depth) {
    size_t head = 0;
    while (alo + head < ahi && blo + head < bhi && Equal(alo + head, blo + head)) ++head;
    out_.Copy(head);
    alo += head;
    blo += head;
    // The tail is measured in what the head left over, so no line is counted twice: for "x x"
    // against "x" the head takes one line, the tail none, and one x is deleted.
    size_t tail = 0;
    while (alo < ahi - tail && blo < bhi - tail && Equal(ahi - 1 - tail, bhi - 1 - tail)) ++tail;
    ahi -= tail;
    bhi -= tail;
    // With one side used up, what remains is a pure insertion or deletion, or nothing.
    if (alo == ahi || blo == bhi) {
      Change(alo, ahi, blo, bhi);
    } else {
      // Beyond depth 40 no anchors are sought, which bounds the recursion; the stretch then goes
      // to the table or is replaced whole.
      auto anchors = depth < 40 ? Anchors(alo, ahi, blo, bhi) : std::vector<std::pair<size_t, size_t>>{};
      if (!anchors.empty()) {
        size_t ai = alo, bj = blo;
        // Anchors (5,7), (6,8), (9,10) make a block of two and a block of one. The stretch before
        // each block is matched first, then the block is copied.
        for (size_t k = 0; k < anchors.size();) {
          size_t run = 1;  // anchors next to each other in both lists form one block
          while (k + run < anchors.size() && anchors[k + run].first == anchors[k].first + run &&
                 anchors[k + run].second == anchors[k].second + run)
            ++run;
          Match(ai, anchors[k].first, bj, anchors[k].second, depth + 1);
          out_.Copy(run);
          ai = anchors[k].first + run;
          bj = anchors[k].second + run;
          k += run;
        }
        // The stretch after the last anchor, which the loop does not reach.
        Match(ai, ahi, bj, bhi, depth + 1);
      } else if ((ahi - alo) * (bhi - blo) <= 4'000'000) {
        Common(alo, ahi, blo, bhi);
      } else {
        // Deletes the old stretch and adds the new one. The nodediff stays correct but may be
        // longer than needed.
        Change(alo, ahi, blo, bhi);
      }
    }
    out_.Copy(tail);
  }

  // Lines once in each range, as (a, b) positions along a longest chain
  // increasing in both.
  std::vector<std::pair<size_t, size_t>> Anchors(size_t alo, size_t ahi, size_t blo, size_t bhi) const {
    // Sorting (hash, position) pairs brings equal lines together, so one pass over both arrays
    // finds the hashes they share.
    std::vector<std::pair<uint64_t, size_t>> ha, hb;
    for (size_t i = alo; i < ahi; ++i) ha.emplace_back(a_.Hash[i], i);
    for (size_t j = blo; j < bhi; ++j) hb.emplace_back(b_.Hash[j], j);
    std::sort(ha.begin(), ha.end());
    std::sort(hb.begin(), hb.end());
    std::vector<std::pair<size_t, size_t>> pairs;
    size_t i = 0, j = 0;
    while (i < ha.size() && j < hb.size()) {
      if (ha[i].first < hb[j].first) {
        ++i;
      } else if (hb[j].first < ha[i].first) {
        ++j;
      } else {
        uint64_t h = ha[i].first;
        size_t ei = i, ej = j;
        while (ei < ha.size() && ha[ei].first == h) ++ei;
        while (ej < hb.size() && hb[ej].first == h) ++ej;
        // Uniqueness is judged within the current ranges and not the whole lists, which is why a
        // smaller stretch can yield anchors the larger one did not have.
        if (ei - i == 1 && ej - j == 1 && Equal(ha[i].second, hb[j].second)) pairs.emplace_back(ha[i].second, hb[j].second);
        i = ei;
        j = ej;
      }
    }
    // Puts the pairs in order of a, so a chain only has to increase in b.
    std::sort(pairs.begin(), pairs.end());
    // Longest increasing subsequence of the b positions (patience sorting).
    std::vector<size_t> tails, prev(pairs.size(), SIZE_MAX);
    // tails[x] is the pair with the smallest b that ends a chain of x + 1 pairs, and prev links
    // each pair to the one before it. For b positions 3, 1, 2 the 1 replaces the 3, the 2 extends
    // it, and the chain is 1, 2.
    for (size_t k = 0; k < pairs.size(); ++k) {
      auto it = std::lower_bound(tails.begin(), tails.end(), pairs[k].second,
                                 [&](size_t t, size_t value) { return pairs[t].second < value; });
      if (it != tails.begin()) prev[k] = *(it - 1);
      if (it == tails.end())
        tails.push_back(k);
      else
        *it = k;
    }
    std::vector<std::pair<size_t, size_t>> chain;
    // The links lead from the last pair back to the first, hence the reverse below.
    for (size_t k = tails.empty() ? SIZE_MAX : tails.back(); k != SIZE_MAX; k = prev[k]) chain.push_back(pairs[k]);
    std::reverse(chain.begin(), chain.end());
    return chain;
  }

  // A small stretch by its longest common subsequence.
  void Common(size_t alo, size_t ahi, size_t blo, size_t bhi) {
    const size_t n = ahi - alo, m = bhi - blo;
    // The extra row and column stay 0 and stand for an exhausted side, so the fill needs no edge
    // cases.
    std::vector<uint32_t> len((n + 1) * (m + 1), 0);  // len[i][j]: of a[i..], b[j..]
    auto at = [&](size_t i, size_t j) -> uint32_t& { return len[i * (m + 1) + j]; };
    // Filled from the end, as each cell needs the ones below and to the right. The walk afterwards
    // can then go forwards and emit edits in list order.
    for (size_t i = n; i-- > 0;)
      for (size_t j = m; j-- > 0;)
        at(i, j) = Equal(alo + i, blo + j) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    size_t i = 0, j = 0;
    while (i < n && j < m) {
      if (Equal(alo + i, blo + j)) {
        out_.Copy(1);
        ++i, ++j;
      } else if (at(i + 1, j) >= at(i, j + 1)) {
        out_.Delete(1);
        ++i;
      } else {
        out_.Add(b_.Line[blo + j]);
        ++j;
      }
    }
    // At most one side still has lines here.
    Change(alo + i, ahi, blo + j, bhi);
  }

  const Lines& a_;
  const Lines& b_;
  DiffWriter& out_;
};

}  // namespace

DiffCounts WriteDiff(const std::string& oldPath, const std::string& newPath, const std::string& outPath) {
  Lines a(oldPath), b(newPath);
  // Checked before the output is created, and before a.Line[0] is read below.
  if (a.Line.empty()) throw Error(oldPath + " is empty: a nodediff starts with its header line");
  OutputFile out(outPath);
  out.PutLine(Chomp(a.Line[0]));
  DiffWriter diff(out);
  PatienceDiff(a, b, diff).Run();
  // Writes the last pending run; it has to come before the end-of-file character.
  diff.Finish();
  out.Put(std::string_view(&kEof, 1));
  out.Commit();
  return diff.Counts();
}

}  // namespace nlgen
