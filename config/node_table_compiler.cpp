/*
 * Builds the per-node table from two source lists that share one merged list keyed by address.
 * Include and exclude entries go in first, then the overrides, so an address named in both ends up
 * as a single entry with combined flags. A bad address or a conflict ends the gathering, and in
 * the first list it also keeps the overrides out. Whatever was gathered is then sorted again by
 * address plus flags and returned.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "common/crc16.h"
#include "common/fileops.h"
#include "config/address.h"
#include "config/keyed_merge.h"
#include "config/table_compilers.h"
#include "config/text_fields.h"

namespace tx {
namespace {

// Include and exclude entries carry these target bits only; the higher bits
// of the flags word tell the kinds of entry apart.
constexpr uint16_t kEntryTargets = kTargetV7 | kTargetFd | kTargetGe | kTargetMd;

struct NodeItem {
  int32_t Flags = 0;
  std::string Phone;
  std::string Password;
  std::string FlagList;
};

// Texts fill gaps and must otherwise agree, while flags accumulate. A failure may leave `present`
// half merged, which is harmless because KeyedMerge passes a copy and discards it.
bool MergeNodeItem(NodeItem& present, const NodeItem& incoming) {
  if (!MergeText(present.Phone, incoming.Phone)) return false;
  if (!MergeText(present.Password, incoming.Password)) return false;
  if (!MergeText(present.FlagList, incoming.FlagList)) return false;
  present.Flags |= incoming.Flags;
  return true;
}

// A target whose bit is clear keeps its byte, so among several "*" entries the last one naming a
// target decides it.
void SetDefaultExclusion(Configuration& blocks, uint16_t targets, uint8_t value) {
  if (targets & kTargetV7) blocks.V7Default = value;
  if (targets & kTargetFd) blocks.FdDefault = value;
  if (targets & kTargetGe) blocks.GoldedDefault = value;
  if (targets & kTargetMd) blocks.MaindoorDefault = value;
}

std::vector<uint16_t> FlagHashes(const std::string& flagList) {
  std::vector<uint16_t> hashes;
  size_t start = 0;
  // Empty items are skipped: "CM,, xa" gives the hashes of "CM" and "XA". The last item sets start
  // to size + 1, which ends the loop.
  while (start <= flagList.size()) {
    size_t end = flagList.find(',', start);
    if (end == std::string::npos) end = flagList.size();
    const std::string item = UpperCase(cfgtext::TrimBlanks(std::string_view(flagList).substr(start, end - start)));
    if (!item.empty()) hashes.push_back(FlagHash(item));
    start = end + 1;
  }
  return hashes;
}

// Zero padding keeps the flags in numeric order as text: 37 becomes "0037". Just the last four
// decimal digits count, so 12345 becomes "2345".
std::string SortKey(const std::string& address, int32_t flags) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(flags % 10000));
  return address + digits;
}

}  // namespace

std::vector<NodeEntry> CompileNodeTable(const std::vector<NodeInclExclSource>& inclExcl,
                                        const std::vector<NodeOverrideSource>& overrides, Configuration& blocks,
                                        ConfigPrompts& ui) {
  // The defaults follow the "*" entries of this save alone: removing the entry
  // must bring the nodes back.
  SetDefaultExclusion(blocks, kEntryTargets, 0);

  KeyedMerge<NodeItem> items;
  bool building = true;
  for (size_t i = 0; building && i < inclExcl.size(); ++i) {
    const NodeInclExclSource& s = inclExcl[i];
    std::string key;
    if (!MakeAddressKey(s.Address, true, key)) {
      ui.TableConflict("Incl/Excl:", ConfigPrompts::Conflict::InvalidAddress, s.Address);
      building = false;
      break;
    }
    // Masked so that stray high bits in the source cannot pass for an entry kind when the kind is
    // added below.
    const uint16_t targets = s.Targets & kEntryTargets;
    if (key.empty()) {
      SetDefaultExclusion(blocks, targets, s.Exclude ? 1 : 0);
      continue;
    }
    NodeItem item;
    item.Flags = (s.Exclude ? kNodeExclude : kNodeInclude) | targets;
    if (!items.Add(key, item, MergeNodeItem)) {
      ui.TableConflict("Incl/Excl:", ConfigPrompts::Conflict::Different, s.Address);
      building = false;
    }
  }
  for (size_t i = 0; building && i < overrides.size(); ++i) {
    const NodeOverrideSource& s = overrides[i];
    std::string key;
    if (!MakeAddressKey(s.Address, true, key)) {
      ui.TableConflict("Passwords:", ConfigPrompts::Conflict::InvalidAddress, s.Address);
      break;
    }
    NodeItem item;
    item.Flags = kNodeOverride;
    item.Phone = s.Phone;
    item.Password = s.Password;
    item.FlagList = s.FlagList;
    if (!items.Add(key, item, MergeNodeItem)) {
      ui.TableConflict("Passwords:", ConfigPrompts::Conflict::Different, s.Address);
      break;
    }
  }

  // Key order alone is not enough once flags are appended: "12" with flags 5 gives "120005", which
  // sorts after "120" with flags 1, "1200001".
  std::vector<std::pair<std::string, NodeEntry>> sorted;
  for (const auto& [key, item] : items.Items()) {
    NodeEntry e;
    e.Flags = item.Flags;
    e.Address = key;
    e.Phone = item.Phone;
    e.Password = item.Password;
    e.FlagHashes = FlagHashes(item.FlagList);
    sorted.emplace_back(SortKey(key, item.Flags), std::move(e));
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<NodeEntry> table;
  table.reserve(sorted.size());
  for (auto& [key, entry] : sorted) table.push_back(std::move(entry));
  return table;
}

}  // namespace tx
