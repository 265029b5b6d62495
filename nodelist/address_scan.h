// The numbers and addresses of list fields, as the parser's steps scan them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tx::address_scan {

// An unsigned decimal number of at least one digit and at most 65535.
inline bool ScanNumber(const char* s, size_t& pos, size_t end, uint16_t& value) {
  uint32_t v = 0;
  size_t start = pos;
  while (pos < end && s[pos] >= '0' && s[pos] <= '9') {
    v = v * 10 + static_cast<uint32_t>(s[pos] - '0');
    if (v > 0xFFFF) return false;
    ++pos;
  }
  value = static_cast<uint16_t>(v);
  return pos > start;
}

struct Address {
  bool ZoneGiven = false;
  uint16_t Zone = 0, Net = 0, Node = 0, Point = 0;
};

// An address with optional zone and point, [zone:]net/node[.point], as point
// lists name their bosses; the node and the point end at `stop` (passed over)
// or at the end.
inline bool ScanBossAddress(const char* s, size_t& pos, size_t end, char stop, Address& a) {
  uint16_t first = 0;
  if (!ScanNumber(s, pos, end, first)) return false;
  if (pos < end && s[pos] == ':') {
    a.ZoneGiven = true;
    a.Zone = first;
    ++pos;
    if (!ScanNumber(s, pos, end, a.Net)) return false;
  } else {
    a.Net = first;
  }
  if (pos >= end || s[pos] != '/') return false;
  ++pos;
  if (!ScanNumber(s, pos, end, a.Node)) return false;
  if (pos < end && s[pos] == '.') {
    ++pos;
    if (!ScanNumber(s, pos, end, a.Point)) return false;
  }
  if (pos < end) {
    if (s[pos] != stop) return false;
    ++pos;
  }
  return true;
}

}  // namespace tx::address_scan
