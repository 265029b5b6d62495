// The configuration's include, exclude and override entries.
#include <algorithm>
#include <cstring>

#include "nodelist/parser.h"

namespace tx {

namespace {

// Writes a number left-aligned in a column of five, padded with spaces.
void WriteColumn(char* column, uint16_t value) {
  char digits[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  const int n = value >= 10000 ? 5 : value >= 1000 ? 4 : value >= 100 ? 3 : value >= 10 ? 2 : 1;
  for (int i = n - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value = static_cast<uint16_t>(value / 10);
  }
  std::memcpy(column, digits, 5);
}

// "?" matches any character; "*" or the end of the pattern ends the match.
bool PatternMatches(std::string_view pattern, const char (&address)[21]) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '*') return true;
    if (i >= 20) return false;
    if (c != '?' && c != address[i]) return false;
  }
  return true;
}

}  // namespace

void NodelistParser::ApplyNodeTable() {
  // Zone and net change seldom from line to line: only the columns whose
  // number changed are written again.
  char* text = state_.AddressText;
  const uint16_t address[4] = {record_.Zone, record_.Net, record_.Node, record_.Point};
  for (size_t i = 0; i < 4; ++i) {
    if (addressColumns_[i] == address[i]) continue;
    WriteColumn(text + 5 * i, address[i]);
    addressColumns_[i] = address[i];
  }
  text[20] = 0;

  uint8_t exclude = defaultExclusion_;
  for (const NodeEntry& entry : cfg_->NodeTable) {
    if (!PatternMatches(entry.Address, state_.AddressText)) continue;
    bool carriesData = !entry.Phone.empty() || !entry.FlagHashes.empty() || !entry.Password.empty();
    if ((entry.Flags & kNodeOverride) != 0 && carriesData) {
      override_ = &entry;
      if (!entry.Phone.empty()) record_.Phone.Assign(entry.Phone);
      TakeOverrideFlagCodes();
      if (!entry.Password.empty()) record_.Password.Assign(entry.Password);
      if (!entry.Phone.empty() || !entry.FlagHashes.empty()) record_.Overridden = 1;
      exclude = 0;
      break;
    }
    if ((entry.Flags & kNodeExclude) != 0 && (entry.Flags & target_) != 0) {
      exclude = 1;
      break;
    }
    if ((entry.Flags & kNodeInclude) != 0 && (entry.Flags & target_) != 0) exclude = 0;
  }
  state_.ExcludeMark = static_cast<uint8_t>(state_.ExcludeMark + exclude);
}

void NodelistParser::TakeOverrideFlagCodes() {
  if (override_ == nullptr || override_->FlagHashes.empty()) return;
  size_t n = std::min<size_t>(override_->FlagHashes.size(), kFlagSlots);
  std::memset(record_.FlagCodes.data(), 0, sizeof record_.FlagCodes);
  std::copy_n(override_->FlagHashes.begin(), n, record_.FlagCodes.begin());
}

}  // namespace tx
