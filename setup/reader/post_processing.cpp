// After the last line: the template's fixed defaults, the definitions, and
// the entries of the text turned into nlsetup's lists.
#include <bit>

#include "common/fileops.h"
#include "config/address.h"
#include "config/entry_lists.h"
#include "config/v7_translations.h"
#include "setup/reader/reader_steps.h"

namespace tx {

namespace {

constexpr size_t kFlagNameLength = 47;
constexpr uint16_t kExcludeFlag = 0x20;
constexpr uint16_t kTargetBits = 0x0F;

// Numbers bits from 1 so that 0 can mean no bit: 1 gives 1 and 16 gives 5.
uint8_t BitNumber(uint16_t value) {
  return value == 0 ? 0 : static_cast<uint8_t>(std::countr_zero(value) + 1);
}

// Every list is filled by the insertion rule, all of a list's entries at once.
void MakeExecEntries(ReaderContext& c) {
  // Ordinals start at 1 and follow the order of the EXECUTE entries in their list.
  int ordinal = 0;
  std::vector<ExecEntry> entries;
  for (const ExecuteLine& line : c.entries.Executes.Items()) {
    ExecEntry entry;
    entry.Command = line.Command;
    entry.Ordinal = std::to_string(++ordinal);
    entry.Phase = 0;
    // Taken after the last line has been read, so each entry gets the final swap setting wherever
    // it stood in the text.
    entry.Swap = c.Cfg().ExeSwap;
    entries.push_back(entry);
  }
  InsertAll(c.Cfg().ExecTable, std::move(entries));
}

void MakeModemEntries(ReaderContext& c) {
  std::vector<ModemSource> entries;
  for (const FlagLine& line : c.entries.Flags.Items()) {
    ModemSource entry;
    entry.Name = line.Name;
    entry.Baud = static_cast<uint16_t>(line.Baud);
    entry.NodeBit = BitNumber(line.NodeValue);
    entry.ModemBit = BitNumber(line.ModemValue);
    entries.push_back(entry);
    // FlagNames has 24 places: modem bits 1 to 8 use 0 to 7 and node bits 1 to 16 use 8 to 23. The
    // value 16 of CM is bit 5 and goes to place 12.
    if (entry.NodeBit) RecordFlagName(c.Cfg().FlagNames, 7u + entry.NodeBit, entry.Name);
    if (entry.ModemBit) RecordFlagName(c.Cfg().FlagNames, entry.ModemBit - 1u, entry.Name);
  }
  InsertAll(c.setup.Modems, std::move(entries));
}

// An address can carry both an include/exclude part and an override part;
// each goes to its own list, so neither is lost.
void MakeNodeEntries(ReaderContext& c) {
  std::vector<NodeInclExclSource> inclExcl;
  std::vector<NodeOverrideSource> overrides;
  for (const NodeLine& line : c.entries.Nodes.Items()) {
    std::string address = AddressKeyToText(line.Key);
    // A key whose text is empty is written as "*".
    if (address.empty()) address = "*";
    if (line.InclExclFlags != 0) {
      NodeInclExclSource entry;
      entry.Exclude = (line.InclExclFlags & kExcludeFlag) ? 1 : 0;
      entry.Address = address;
      // Drops the kind bits, which Exclude now expresses.
      entry.Targets = line.InclExclFlags & kTargetBits;
      inclExcl.push_back(entry);
    }
    if (line.Override) overrides.push_back(NodeOverrideSource{address, line.Phone, line.Password, line.FlagList});
  }
  InsertAll(c.setup.InclExcl, std::move(inclExcl));
  InsertAll(c.setup.Overrides, std::move(overrides));
}

void MakeMagicEntries(ReaderContext& c) {
  std::vector<MagicEntry> entries;
  for (const MagicLine& line : c.entries.MagicFiles.Items()) entries.push_back(MagicEntry{line.File, line.At});
  InsertAll(c.Cfg().MagicTable, std::move(entries));
}

// Derives the list afresh from the table, so the old contents are cleared first. Codes without a
// translation and the alphabet's own characters are left out.
void RebuildTranslations(ReaderContext& c) {
  c.setup.Translations.clear();
  std::vector<Translation> entries;
  for (unsigned code = 0; code < 256; ++code) {
    uint16_t value = c.Cfg().V7XlatTable[code];
    if (value == 0 || IsAlphabetCharacter(static_cast<uint8_t>(code))) continue;
    Translation entry;
    entry.Char = std::string(1, static_cast<char>(code));
    // The first character is in the low byte and the second in the high one: "AE" is held as
    // 0x4541. A high byte of 0 means a single character.
    entry.Replacement = std::string(1, static_cast<char>(value & 0xFF));
    if (value >> 8) entry.Replacement.push_back(static_cast<char>(value >> 8));
    entries.push_back(entry);
  }
  InsertAll(c.setup.Translations, std::move(entries));
}

}  // namespace

// Gathers the names of all flags that share a bit into one text, separated by "/". An index
// outside the array is ignored.
void RecordFlagName(std::array<std::string, 24>& flagNames, size_t index, const std::string& name) {
  if (index >= flagNames.size()) return;
  std::string& entry = flagNames[index];
  if (entry.empty()) {
    entry = name.substr(0, kFlagNameLength);
    return;
  }
  // Names after the first lose a leading "U": "UISDN" added to "V32B" gives "V32B/ISDN". The first
  // name is kept as it is.
  std::string shown = (!name.empty() && (name[0] == 'U' || name[0] == 'u')) ? name.substr(1) : name;
  // This looks for any part of the text, not whole names, so "V32" is not added after "V32B". A
  // lone "U" leaves nothing to search for, which always matches, and is dropped as well.
  if (UpperCase(entry).find(UpperCase(shown)) != std::string::npos) return;
  entry = (entry + "/" + shown).substr(0, kFlagNameLength);
}

// Runs once all lines are read, since it relies on final settings and complete entry lists. The
// template is completed before BuildDefinitions is called.
void PostProcess(ReaderContext& c, ReaderPrompts& prompts) {
  NodelistDef& tmpl = c.Template();
  tmpl.Options |= 0x80;
  tmpl.ListDescTemplate = "%NET nodelist for day %DAY (%Arc)";
  tmpl.DiffDescTemplate = "%NET editfile for day %DAY (%Arc)";
  // The dial and cost entries are moved out, so c.entries no longer holds them for the steps that
  // follow.
  InsertAll(c.setup.Dials, std::move(c.entries.Dials));
  InsertAll(c.setup.Costs, std::move(c.entries.Costs));
  BuildDefinitions(c, prompts);
  MakeExecEntries(c);
  MakeModemEntries(c);
  MakeNodeEntries(c);
  MakeMagicEntries(c);
  RebuildTranslations(c);
  // Gives every archiver in every set the one swap setting, replacing what each had.
  for (auto& set : c.Cfg().Archivers)
    for (ArchiverDef& def : set) def.Swap = c.Cfg().ArcSwap;
}

}  // namespace tx
