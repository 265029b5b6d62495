// What the generators share about list lines: the kinds as the line parser
// counts them, fields, keywords and the checks of a header's net name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bench/nlgen/nlgen.h"
#include "bench/nlgen/pools.h"

namespace nlgen {

enum CountedKind : int {
  kNode = 1,
  kZone = 2,
  kRegion = 3,
  kHost = 4,
  kHub = 5,
  kPvt = 6,
  kHold = 7,
  kDown = 8,
  kPoint = 10,
  kHoldPoint = 11,
  kDownPoint = 12,
  kPvtPoint = 13,
};

inline int LeafKind(Leaf kind) {
  switch (kind) {
    case Leaf::Pvt: return kPvt;
    case Leaf::Hold: return kHold;
    case Leaf::Down: return kDown;
    default: return kNode;
  }
}

// The fields of a line (without its line end) split at every comma.
std::vector<std::string_view> SplitFields(std::string_view line);
std::string Upper(std::string_view text);
bool IsNumber(std::string_view text);  // 1 to 5 digits, at most 65535

// A net name fits a header line of at most 99 characters and holds no comma
// or control character.
void CheckNetName(const std::string& netName, std::string_view what, const Date& date);

// The first line of a file without its line end ("" for an empty file).
std::string FirstLine(const std::string& path);

// What a nodelist line is, as the generators that read nodelists see it.
struct EntryLine {
  enum Type { kOther, kZoneLine, kRegionLine, kHostLine, kHubLine, kLeafLine, kPointish } Kind = kOther;
  std::string Keyword;  // upper case
  uint32_t Number = 0;
};
EntryLine ClassifyLine(std::string_view line);

// True for lines only point lists have: a Boss line, a POINTS24 Host line
// (an address as its third field), a Host line with a "BOSS:" flag.
bool LooksLikePointList(std::string_view line);

}  // namespace nlgen
