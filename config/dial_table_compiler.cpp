/*
 * Builds the sorted dial and cost table from the country settings and two source lists.
 * CompileDialTable gathers the domestic and international defaults, then the dial patterns, then
 * the costs, under keys from DialKey, so that a dial and a cost with the same pattern become one
 * item. The merged items are then turned into entries with their cost and fee filled in, and
 * FillIndex records where a search may start. The first conflict is reported and ends the
 * gathering, but what was gathered until then is still compiled.
 */
#include <string>

#include "config/keyed_merge.h"
#include "config/table_compilers.h"

namespace tx {
namespace {

// Cost and fee stay texts until the entries are made, because an empty text means "not given" and
// a number could not tell that from zero.
struct DialItem {
  int32_t Flags = 0;
  std::string Pattern;
  std::string Replacement;
  std::string CostText;
  std::string FeeText;
};

// Entries sort by the first character of their pattern, then longer patterns
// first, then by the pattern itself.
std::string DialKey(char first, char second, const std::string& pattern) {
  // The length is turned round so that a longer pattern gets a smaller rank: "31-" gives
  // "03.96.31-" and "31-20" gives "03.94.31-20", which sorts first. Lengths of 99 and more share
  // rank 00.
  int rank = 99 - static_cast<int>(pattern.size());
  if (rank < 0) rank = 0;
  std::string key{first, second, '.'};
  key += static_cast<char>('0' + rank / 10);
  key += static_cast<char>('0' + rank % 10);
  key += '.';
  key += pattern;
  return key;
}

// False refuses the merge, which CompileDialTable reports as a conflict; the flags are joined once
// all three texts agree.
bool MergeDialItem(DialItem& present, const DialItem& incoming) {
  if (!MergeText(present.Replacement, incoming.Replacement)) return false;
  if (!MergeText(present.CostText, incoming.CostText)) return false;
  if (!MergeText(present.FeeText, incoming.FeeText)) return false;
  present.Flags |= incoming.Flags;
  return true;
}

int32_t TextNumber(const std::string& text) {
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    if (value > 99999999) break;  // the texts hold four digits; never overflow on others
    value = value * 10 + (c - '0');
  }
  return value;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void FillIndex(DialTableData& table) {
  auto& index = table.Index;
  index.fill(-1);
  const auto& entries = table.Entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].Flags & kDialInternational) index[0] = static_cast<int32_t>(i);
    if (entries[i].Flags & kDialDomestic) index[1] = static_cast<int32_t>(i);
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const DialEntry& e = entries[i];
    if (e.Flags & kDialInternational) continue;
    const bool digit = !e.Pattern.empty() && IsDigit(e.Pattern[0]);
    const size_t slot = digit ? 3 + static_cast<size_t>(e.Pattern[0] - '0') : 2;
    if (index[slot] < 0) index[slot] = static_cast<int32_t>(i);
  }
  if (entries.empty()) return;
  // A digit without patterns of its own falls back to the international entry: with none beginning
  // with 7, slot 10 takes index[0].
  for (size_t slot = 2; slot < index.size(); ++slot)
    if (index[slot] < 0) index[slot] = index[0];
}

}  // namespace

DialTableData CompileDialTable(const Configuration& c, const std::vector<DialSource>& dials,
                               const std::vector<CostSource>& costs, ConfigPrompts& ui) {
  DialTableData table;
  table.Index.fill(-1);
  if (c.Country == 0) return table;
  const std::string prefix = std::to_string(c.Country) + "-";

  KeyedMerge<DialItem> items;
  auto add = [&](std::string key, DialItem item, const char* title) {
    // Copied first, because item is moved away before a conflict can be reported.
    const std::string pattern = item.Pattern;
    if (items.Add(std::move(key), std::move(item), MergeDialItem)) return true;
    ui.TableConflict(title, ConfigPrompts::Conflict::Different, pattern);
    return false;
  };

  bool building = true;
  {
    DialItem domestic;
    domestic.Pattern = prefix;
    domestic.Flags = kDialDomestic | kDialDial | (c.CostDomestic > 0 ? kDialCost : 0) |
                     (c.FeeDomestic > 0 ? kDialFee : 0);
    domestic.Replacement = c.DialDomestic;
    building = add(DialKey('0', prefix[0], prefix), domestic, "Domestic: ");
  }
  if (building) {
    DialItem international;
    international.Flags = kDialInternational | kDialDial | (c.CostInternational > 0 ? kDialCost : 0) |
                          (c.FeeInternational > 0 ? kDialFee : 0);
    international.Replacement = c.DialInternational;
    // "IN" sorts after the '0' of the other keys, so this entry comes last and cannot share a key
    // with a pattern.
    building = add(DialKey('I', 'N', ""), international, "International: ");
  }
  for (size_t i = 0; building && i < dials.size(); ++i) {
    const DialSource& d = dials[i];
    // The domestic item already stands for the bare country prefix, with its replacement taken
    // from the settings.
    if (d.Pattern.empty() || d.Pattern == prefix) continue;
    DialItem item;
    item.Flags = kDialDial;
    item.Pattern = d.Pattern;
    item.Replacement = d.Replacement;
    building = add(DialKey('0', d.Pattern[0], d.Pattern), item, "Dial:");
  }
  for (size_t i = 0; building && i < costs.size(); ++i) {
    const CostSource& s = costs[i];
    if (s.Pattern.empty() || s.Pattern == prefix) continue;
    DialItem item;
    item.Flags = (s.Cost.empty() ? 0 : kDialCost) | (s.Fee.empty() ? 0 : kDialFee);
    item.Pattern = s.Pattern;
    item.CostText = s.Cost;
    item.FeeText = s.Fee;
    building = add(DialKey('0', s.Pattern[0], s.Pattern), item, "Cost:");
  }

  for (const auto& [key, item] : items.Items()) {
    // With Country 31, "31-20" falls back to the domestic cost and fee, "32-" and the empty
    // international pattern to the international ones.
    const bool domestic = item.Pattern.compare(0, prefix.size(), prefix) == 0;
    DialEntry e;
    e.Flags = item.Flags | kDialCost | kDialFee;
    e.Pattern = item.Pattern;
    e.Replacement = item.Replacement;
    e.Cost = !item.CostText.empty() ? TextNumber(item.CostText) : (domestic ? c.CostDomestic : c.CostInternational);
    e.Fee = !item.FeeText.empty() ? TextNumber(item.FeeText) : (domestic ? c.FeeDomestic : c.FeeInternational);
    table.Entries.push_back(std::move(e));
  }
  FillIndex(table);
  return table;
}

}  // namespace tx
