/*
 * Compiles the editor's flag list into lookup entries and rebuilds the flag names from the same
 * data. Sources are trimmed, upper-cased and merged under their flag hash, which leaves the merged
 * list in the order the table needs. A second pass turns bit numbers into masks and files each
 * name under its bits. A conflict stops the merging, but the second pass still runs on what was
 * gathered.
 */
#include <cstdio>
#include <string>

#include "common/crc16.h"
#include "common/fileops.h"
#include "config/entry_lists.h"
#include "config/keyed_merge.h"
#include "config/table_compilers.h"
#include "config/text_fields.h"

namespace tx {
namespace {

constexpr size_t kFlagNameLength = 47;
constexpr uint8_t kCmNodeBit = 5;

struct ModemItem {
  std::string Name;
  uint8_t NodeBit = 0;   // 1..16
  uint8_t ModemBit = 0;  // 1..8
  uint32_t Baud = 0;
};

// Padding to four digits makes text order equal numeric order: 0x0A3F gives "0A3F", which sorts
// before "1000", while "A3F" would not.
std::string HashKey(uint16_t hash) {
  char text[5];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(hash));
  return text;
}

bool MergeModemItem(ModemItem& present, const ModemItem& incoming) {
  return MergeNumber(present.NodeBit, incoming.NodeBit) && MergeNumber(present.ModemBit, incoming.ModemBit) &&
         MergeNumber(present.Baud, incoming.Baud);
}

bool HasCm(const std::vector<ModemSource>& sources) {
  for (const auto& s : sources)
    if (UpperCase(cfgtext::TrimBlanks(s.Name)) == "CM") return true;
  return false;
}

}  // namespace

void AddFlagName(std::string& entry, const std::string& name) {
  if (entry.empty()) {
    entry = name.substr(0, kFlagNameLength);
    return;
  }
  // A name joining others loses its leading U: "CM" followed by "UV34" gives "CM/V34".
  std::string shown = name;
  if (!shown.empty() && (shown[0] == 'U' || shown[0] == 'u')) shown.erase(0, 1);
  if (UpperCase(entry).find(UpperCase(shown)) == std::string::npos) entry += "/" + shown;
  if (entry.size() > kFlagNameLength) entry.resize(kFlagNameLength);
}

std::vector<ModemEntry> CompileModemTable(const std::vector<ModemSource>& sources,
                                          std::array<std::string, 24>& flagNames, ConfigPrompts& ui) {
  std::vector<ModemSource> all = sources;
  if (!HasCm(all)) {
    ModemSource cm;
    cm.Name = "CM";
    cm.NodeBit = kCmNodeBit;
    InsertModem(all, cm);
  }

  KeyedMerge<ModemItem> items;
  for (const auto& s : all) {
    ModemItem item;
    item.Name = UpperCase(cfgtext::TrimBlanks(s.Name));
    if (item.Name.empty()) continue;
    // A bit number outside the word names no bit.
    item.NodeBit = (s.NodeBit >= 1 && s.NodeBit <= 16) ? s.NodeBit : 0;
    item.ModemBit = (s.ModemBit >= 1 && s.ModemBit <= 8) ? s.ModemBit : 0;
    item.Baud = s.Baud;
    // Copied because the item is moved away in the call below, while the hash and the conflict
    // message still need the name.
    const std::string name = item.Name;
    if (!items.Add(HashKey(FlagHash(name)), std::move(item), MergeModemItem)) {
      ui.TableConflict("Flags:", ConfigPrompts::Conflict::Different, name);
      break;
    }
  }

  // The names describe the flags of this table only, so a flag moved to
  // another bit or removed leaves no stale name behind.
  for (auto& entry : flagNames) entry.clear();
  std::vector<ModemEntry> table;
  for (const auto& [key, item] : items.Items()) {
    ModemEntry e;
    e.FlagHash = FlagHash(item.Name);
    e.NodeFlags = item.NodeBit ? static_cast<uint16_t>(1u << (item.NodeBit - 1)) : 0;
    e.ModemBits = item.ModemBit ? static_cast<uint16_t>(1u << (item.ModemBit - 1)) : 0;
    e.Baud = item.Baud;
    table.push_back(e);
    // Node bits 1..16 fill entries 8..23 and modem bits 1..8 fill entries 0..7, so node bit 5 has
    // mask 0x10 and entry 12.
    if (item.NodeBit) AddFlagName(flagNames[7 + item.NodeBit], item.Name);
    if (item.ModemBit) AddFlagName(flagNames[item.ModemBit - 1], item.Name);
  }
  return table;
}

}  // namespace tx
