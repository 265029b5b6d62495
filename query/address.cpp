#include "query/address.h"

namespace tx::query {
namespace {

// A decimal number of one to five digits up to 65535, ended by `end` or by
// the end of the text when `end` is 0.
bool Number(std::string_view& text, char end, uint16_t& out) {
  size_t i = 0;
  uint32_t value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    if (value > 65535) return false;
    ++i;
  }
  if (i == 0) return false;
  if (end == 0) {
    if (i != text.size()) return false;
  } else if (i == text.size() || text[i] != end) {
    return false;
  } else {
    ++i;
  }
  out = static_cast<uint16_t>(value);
  text.remove_prefix(i);
  return true;
}

}  // namespace

bool ParseAddress(std::string_view text, Address& out) {
  Address a;
  if (!Number(text, ':', a.Zone) || !Number(text, '/', a.Net)) return false;
  size_t dot = text.find('.');
  if (dot == std::string_view::npos) {
    if (!Number(text, 0, a.Node)) return false;
  } else if (!Number(text, '.', a.Node) || !Number(text, 0, a.Point)) {
    return false;
  }
  out = a;
  return true;
}

std::string FormatAddress(const Address& a) {
  std::string text = std::to_string(a.Zone) + ":" + std::to_string(a.Net) + "/" + std::to_string(a.Node);
  if (a.Point != 0) text += "." + std::to_string(a.Point);
  return text;
}

}  // namespace tx::query
