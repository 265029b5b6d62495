// A FidoNet address as the sysop writes it: zone:net/node, optionally .point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tx::query {

struct Address {
  uint16_t Zone = 0, Net = 0, Node = 0, Point = 0;

  friend bool operator==(const Address&, const Address&) = default;
  friend auto operator<=>(const Address&, const Address&) = default;  // zone, net, node, point
};

// "2:280/1" or "2:280/1.5": every part decimal, at most 65535; nothing else.
bool ParseAddress(std::string_view text, Address& out);

// "2:280/1", with ".5" only for a point.
std::string FormatAddress(const Address& a);

}  // namespace tx::query
