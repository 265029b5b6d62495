/*
 * Converts address text to a key of fixed five-character columns and back. Making a key first
 * splits the text at its separators, then turns each part into a column and joins them, stopping
 * at the first fully open column. Going back, a key with fewer than four columns ends in a single
 * "*", which reads in again as the same key.
 */
#include "config/address.h"

#include <array>

namespace tx {
namespace {

// Five characters hold the largest number allowed, 65535.
constexpr size_t kColumnWidth = 5;
constexpr char kSeparators[] = {':', '/', '.'};
constexpr char kWildColumn[] = "?????";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One part of the address as its 5-character column; false when the part is
// not a number of the address.
bool PartToColumn(std::string_view part, bool omitted, bool wildcardsAllowed, std::string& column) {
  if (omitted) {
    column = wildcardsAllowed ? kWildColumn : "0    ";
    return true;
  }
  bool wild = false;
  std::string text;
  for (size_t i = 0; i < part.size(); ++i) {
    const char c = part[i];
    if (c == '*') {
      if (i + 1 != part.size()) return false;
      wild = true;
      // The size test keeps the unsigned subtraction from wrapping: "28*" gains three "?", while
      // "12345*" gains none.
      text.append(kColumnWidth > text.size() ? kColumnWidth - text.size() : 0, '?');
    } else if (c == '?') {
      wild = true;
      text += c;
    } else if (IsDigit(c)) {
      text += c;
    } else {
      return false;
    }
  }
  if (wild) {
    if (!wildcardsAllowed || text.size() > kColumnWidth) return false;
    column = text;
  } else {
    unsigned long value = 0;
    for (char c : text) {
      value = value * 10 + static_cast<unsigned long>(c - '0');
      // Tested at each digit, so a long row of digits cannot overflow the value. Leading zeros
      // vanish: "0280" becomes "280  ".
      if (value > 65535) return false;
    }
    column = std::to_string(value);
  }
  column.append(kColumnWidth - column.size(), ' ');
  return true;
}

}  // namespace

bool MakeAddressKey(std::string_view text, bool wildcardsAllowed, std::string& key) {
  key.clear();
  if (text.empty() && !wildcardsAllowed) return false;

  // Split into the parts actually given; separators in their order only.
  std::array<std::string_view, 4> parts{};
  size_t given = 0;
  size_t start = 0;
  // Runs one step past the end so that the last part is stored like those before it.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size()) {
      const char c = text[i];
      if (IsDigit(c) || c == '*' || c == '?') continue;
      // The count is tested first, since there are only three separators to index.
      if (given >= 3 || c != kSeparators[given]) return false;
    }
    parts[given] = text.substr(start, i - start);
    ++given;
    start = i + 1;
  }
  // Only the last part may be empty (an omitted trailing part).
  for (size_t p = 0; p + 1 < given; ++p)
    if (parts[p].empty()) return false;

  std::string columns;
  for (size_t p = 0; p < 4; ++p) {
    const bool omitted = p >= given || (p + 1 == given && parts[p].empty());
    std::string column;
    if (!PartToColumn(parts[p], omitted, wildcardsAllowed, column)) return false;
    // With wildcards "2:280" gives two columns, "2    280  "; without them two columns of "0"
    // follow.
    if (column[0] == '?') break;
    columns += column;
  }
  // Set only on success; after a failure the key stays empty.
  key = columns;
  return true;
}

std::string AddressKeyToText(std::string_view key) {
  std::array<std::string, 4> numbers;
  size_t count = 0;
  for (size_t at = 0; at < key.size() && count < 4; at += kColumnWidth) {
    std::string_view column = key.substr(at, kColumnWidth);
    while (!column.empty() && column.back() == ' ') column.remove_suffix(1);
    numbers[count++] = std::string(column);
  }
  if (count == 0) return "*";
  std::string text = numbers[0];
  for (size_t p = 1; p < 4; ++p) {
    text += kSeparators[p - 1];
    if (p >= count) return text + "*";
    text += numbers[p];
  }
  return text;
}

}  // namespace tx
