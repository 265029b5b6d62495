/*
 * Adds entries to the editable lists of the configuration, keeping them in order and free of
 * duplicates. The insert functions take the entry by value, tidy its texts where the list calls
 * for it, decide whether it is valid and hand it to InsertByRule with two rules of their own: a
 * sort key and a test for equality. The two often look at different fields, so entries with equal
 * keys can stand side by side while entries with different keys can be duplicates. The list is
 * changed only when the result is Inserted.
 */
#include "config/entry_lists.h"

#include <algorithm>
#include <string>

#include "common/fileops.h"
#include "config/text_fields.h"

namespace tx {
namespace {

using cfgtext::PadRight;

bool HasWildcard(const std::string& name) { return name.find_first_of("?*") != std::string::npos; }

// "050" becomes "50"; a text of zeros alone becomes empty.
std::string LeadingZerosRemoved(const std::string& text) {
  const size_t first = text.find_first_not_of('0');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// The one insertion rule of every list: normalised first by the caller;
// dropped when invalid or equal to an entry present; otherwise before the
// first entry with a greater key.
template <class Entry, class KeyOf, class Equal>
InsertResult InsertByRule(std::vector<Entry>& list, Entry entry, bool valid, KeyOf keyOf, Equal equal) {
  if (!valid) return InsertResult::Invalid;
  // The whole list is searched, since a duplicate need not stand near the place the key would
  // give: commands are ordered by Ordinal but compared by Command.
  for (const Entry& present : list)
    if (equal(present, entry)) return InsertResult::Duplicate;
  // Taken before entry is moved into the list.
  const std::string key = keyOf(entry);
  // Strictly greater, so an entry goes after those with the same key and equal ordinals keep the
  // order in which they were added. The place is right only if the list is already in key order;
  // with no greater key the entry is appended.
  auto at = std::find_if(list.begin(), list.end(), [&](const Entry& present) { return keyOf(present) > key; });
  list.insert(at, std::move(entry));
  return InsertResult::Inserted;
}

// The fields are padded to their file widths so that they compare column by column; joined without
// padding, "AB" + "C" and "A" + "BC" would give the same key. DefName alone keeps its case.
std::string DefinitionKey(const NodelistDef& d) {
  return PadRight(UpperCase(d.ListName), 13) + PadRight(UpperCase(d.ListArcName), 13) + PadRight(UpperCase(d.DiffName), 13) +
         PadRight(UpperCase(d.DiffArcName), 13) + PadRight(d.DefName, 32);
}

// Reports the first problem found. An empty DiffName passes the last test, because ListName is
// known to be filled by then.
DefinitionProblem CheckDefinition(const NodelistDef& d) {
  if (d.DefName.empty()) return DefinitionProblem::NoDefName;
  if (d.ListName.empty()) return DefinitionProblem::NoListName;
  if (EqualNoCase(d.ListName, d.DiffName)) return DefinitionProblem::ListEqualsDiff;
  return DefinitionProblem::None;
}

}  // namespace

void NormaliseDefinition(NodelistDef& d) {
  d.ListName = UpperCase(d.ListName);
  d.ListArcName = UpperCase(d.ListArcName);
  d.DiffName = UpperCase(d.DiffName);
  d.DiffArcName = UpperCase(d.DiffArcName);
  d.OwnLstPath = UpperCase(d.OwnLstPath);
  d.OwnBbsPath = UpperCase(d.OwnBbsPath);
  if (!d.DefName.empty()) d.DefName[0] = cfgtext::UpperChar(d.DefName[0]);
  // An archive name is kept only when it differs from the name of its list. The plain comparison
  // ignores case because both were put in upper case above.
  if (d.ListName.empty() || d.ListArcName == d.ListName) d.ListArcName.clear();
  if (d.DiffName.empty() || d.DiffArcName == d.DiffName) d.DiffArcName.clear();
  // A name pattern cannot be packed into an archive of its own name.
  if (HasWildcard(d.ListName) || HasWildcard(d.ListArcName)) d.ArchiveFlags &= static_cast<uint16_t>(~(1u | 2u));
  // The difference file has its own pair of bits: flags of 15 with a wildcard only in DiffName
  // become 3.
  if (HasWildcard(d.DiffName) || HasWildcard(d.DiffArcName)) d.ArchiveFlags &= static_cast<uint16_t>(~(4u | 8u));
}

// The problem, when asked for, is written on every call; a Duplicate result therefore comes with
// None.
InsertResult InsertDefinition(std::vector<NodelistDef>& list, NodelistDef entry, DefinitionProblem* problem) {
  NormaliseDefinition(entry);
  const DefinitionProblem found = CheckDefinition(entry);
  if (problem) *problem = found;
  return InsertByRule(list, std::move(entry), found == DefinitionProblem::None, DefinitionKey,
                      [](const NodelistDef& a, const NodelistDef& b) { return EqualNoCase(a.ListName, b.ListName); });
}

// Ordinals sort as text, so "10" comes before "9". The same command is refused a second time even
// with another ordinal or phase.
InsertResult InsertExec(std::vector<ExecEntry>& list, ExecEntry entry) {
  entry.Command = cfgtext::TrimRightBlanks(entry.Command);
  // Worked out before the call, because arguments are evaluated in no fixed order and one of them
  // moves entry away. The functions below do the same.
  const bool valid = !entry.Command.empty();
  return InsertByRule(
      list, std::move(entry), valid, [](const ExecEntry& e) { return PadRight(e.Ordinal, 6); },
      [](const ExecEntry& a, const ExecEntry& b) { return EqualNoCase(a.Command, b.Command); });
}

// At plays no part in the comparison, so a file can be listed with or without it, not both.
InsertResult InsertMagic(std::vector<MagicEntry>& list, MagicEntry entry) {
  entry.File = UpperCase(entry.File);
  const bool valid = !entry.File.empty();
  return InsertByRule(
      list, std::move(entry), valid, [](const MagicEntry& e) { return PadRight(UpperCase(e.File), 80); },
      [](const MagicEntry& a, const MagicEntry& b) { return EqualNoCase(a.File, b.File); });
}

// Char keeps its case in the list but is compared without it: after "a", an entry for "A" is a
// duplicate.
InsertResult InsertTranslation(std::vector<Translation>& list, Translation entry) {
  entry.Replacement = UpperCase(entry.Replacement);
  const bool valid = !entry.Char.empty() && !entry.Replacement.empty();
  return InsertByRule(
      list, std::move(entry), valid, [](const Translation& e) { return PadRight(e.Char, 2); },
      [](const Translation& a, const Translation& b) { return EqualNoCase(a.Char, b.Char); });
}

InsertResult InsertModem(std::vector<ModemSource>& list, ModemSource entry) {
  entry.Name = UpperCase(entry.Name);
  const bool valid = !entry.Name.empty();
  return InsertByRule(
      list, std::move(entry), valid, [](const ModemSource& e) { return PadRight(UpperCase(e.Name), 12); },
      [](const ModemSource& a, const ModemSource& b) { return EqualNoCase(a.Name, b.Name); });
}

// The pattern is stored as given, neither trimmed nor put in upper case; a second replacement for
// it is refused, not merged.
InsertResult InsertDial(std::vector<DialSource>& list, DialSource entry) {
  const bool valid = !entry.Pattern.empty();
  return InsertByRule(
      list, std::move(entry), valid, [](const DialSource& e) { return PadRight(UpperCase(e.Pattern), 32); },
      [](const DialSource& a, const DialSource& b) { return EqualNoCase(a.Pattern, b.Pattern); });
}

InsertResult InsertCost(std::vector<CostSource>& list, CostSource entry) {
  entry.Pattern = cfgtext::TrimRightBlanks(entry.Pattern);
  // Blanks go first, then zeros. A cost of "0" thus ends up empty, which CompileDialTable reads as
  // not given and replaces with the default cost.
  entry.Cost = LeadingZerosRemoved(cfgtext::TrimRightBlanks(entry.Cost));
  entry.Fee = LeadingZerosRemoved(cfgtext::TrimRightBlanks(entry.Fee));
  entry.Comment = cfgtext::TrimRightBlanks(entry.Comment);
  entry.Code = cfgtext::TrimRightBlanks(entry.Code);
  const bool valid = !entry.Pattern.empty();
  return InsertByRule(
      list, std::move(entry), valid, [](const CostSource& e) { return PadRight(UpperCase(e.Pattern), 32); },
      [](const CostSource& a, const CostSource& b) { return EqualNoCase(a.Pattern, b.Pattern); });
}

InsertResult InsertOverride(std::vector<NodeOverrideSource>& list, NodeOverrideSource entry) {
  entry.FlagList = UpperCase(entry.FlagList);
  entry.Password = cfgtext::TrimRightBlanks(entry.Password);
  const bool valid = !entry.Address.empty();
  return InsertByRule(
      list, std::move(entry), valid, [](const NodeOverrideSource& e) { return PadRight(UpperCase(e.Address), 32); },
      [](const NodeOverrideSource& a, const NodeOverrideSource& b) { return EqualNoCase(a.Address, b.Address); });
}

// Exclude is part of the key but not of the comparison, so an address already included cannot be
// added again as excluded, nor the other way round.
InsertResult InsertInclExcl(std::vector<NodeInclExclSource>& list, NodeInclExclSource entry) {
  const bool valid = !entry.Address.empty();
  return InsertByRule(
      list, std::move(entry), valid,
      [](const NodeInclExclSource& e) { return PadRight(e.Address, 32) + std::to_string(e.Exclude % 10); },
      [](const NodeInclExclSource& a, const NodeInclExclSource& b) { return EqualNoCase(a.Address, b.Address); });
}

}  // namespace tx
