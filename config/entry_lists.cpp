#include "config/entry_lists.h"

#include <algorithm>
#include <unordered_set>
#include <string>

#include "common/fileops.h"
#include "config/text_fields.h"

namespace tx {
namespace {

using cfgtext::PadRight;

bool HasWildcard(const std::string& name) { return name.find_first_of("?*") != std::string::npos; }

std::string LeadingZerosRemoved(const std::string& text) {
  const size_t first = text.find_first_not_of('0');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// What makes one list's rule: the normalisation, the validity, the order key
// and the key of equality (the upper-case text of the field compared).
template <class Entry>
struct Rule;

// The one insertion rule of every list: normalised first; dropped when
// invalid or equal to an entry present; otherwise before the first entry
// with a greater key. Every list the rule built is in key order, so the
// place is found by binary search; a list loaded in another order (TARNIX.BIN
// is appended without the rule) is searched from its start.
template <class Entry>
class RuleIndex {
 public:
  explicit RuleIndex(const std::vector<Entry>& list) {
    keys_.reserve(list.size());
    for (const Entry& e : list) {
      keys_.push_back(Rule<Entry>::Key(e));
      same_.insert(Rule<Entry>::Same(e));
    }
    sorted_ = std::is_sorted(keys_.begin(), keys_.end());
  }

  bool Present(const Entry& e) const { return same_.count(Rule<Entry>::Same(e)) != 0; }

  // Where the entry goes, and the list of keys kept up to date.
  size_t Place(const Entry& e) {
    std::string key = Rule<Entry>::Key(e);
    size_t at = sorted_ ? static_cast<size_t>(std::upper_bound(keys_.begin(), keys_.end(), key) - keys_.begin())
                        : static_cast<size_t>(std::find_if(keys_.begin(), keys_.end(),
                                                           [&](const std::string& k) { return k > key; }) -
                                              keys_.begin());
    same_.insert(Rule<Entry>::Same(e));
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), std::move(key));
    return at;
  }

 private:
  std::vector<std::string> keys_;
  std::unordered_set<std::string> same_;
  bool sorted_ = true;
};

template <class Entry>
InsertResult InsertByRule(std::vector<Entry>& list, Entry entry, bool valid) {
  if (!valid) return InsertResult::Invalid;
  RuleIndex<Entry> index(list);
  if (index.Present(entry)) return InsertResult::Duplicate;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index.Place(entry)), std::move(entry));
  return InsertResult::Inserted;
}

// Many entries in a row, as one after the other would go, in n log n: the
// accepted ones are placed among themselves by their keys (in the order
// given where keys are equal) and then merged with the list, an entry of
// the list before a new one of the same key.
template <class Entry>
std::vector<InsertResult> InsertAllByRule(std::vector<Entry>& list, std::vector<Entry> entries,
                                          const std::vector<bool>& valid) {
  std::vector<InsertResult> results(entries.size(), InsertResult::Inserted);
  RuleIndex<Entry> index(list);
  std::vector<std::string> listKeys;
  listKeys.reserve(list.size());
  for (const Entry& e : list) listKeys.push_back(Rule<Entry>::Key(e));
  if (!std::is_sorted(listKeys.begin(), listKeys.end())) {
    // Only a list loaded in another order: one at a time, as the rule says.
    for (size_t i = 0; i < entries.size(); ++i) results[i] = InsertByRule(list, std::move(entries[i]), valid[i]);
    return results;
  }
  struct Accepted {
    std::string Key;
    size_t Given;
  };
  std::vector<Accepted> accepted;
  std::unordered_set<std::string> same;
  for (const Entry& e : list) same.insert(Rule<Entry>::Same(e));
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!valid[i]) {
      results[i] = InsertResult::Invalid;
    } else if (!same.insert(Rule<Entry>::Same(entries[i])).second) {
      results[i] = InsertResult::Duplicate;
    } else {
      accepted.push_back({Rule<Entry>::Key(entries[i]), i});
    }
  }
  std::stable_sort(accepted.begin(), accepted.end(), [](const Accepted& a, const Accepted& b) { return a.Key < b.Key; });
  std::vector<Entry> merged;
  merged.reserve(list.size() + accepted.size());
  size_t kept = 0, fresh = 0;
  while (kept < list.size() || fresh < accepted.size()) {
    if (fresh == accepted.size() || (kept < list.size() && listKeys[kept] <= accepted[fresh].Key))
      merged.push_back(std::move(list[kept++]));
    else
      merged.push_back(std::move(entries[accepted[fresh++].Given]));
  }
  list = std::move(merged);
  return results;
}

std::string DefinitionKey(const NodelistDef& d) {
  return PadRight(UpperCase(d.ListName), 13) + PadRight(UpperCase(d.ListArcName), 13) + PadRight(UpperCase(d.DiffName), 13) +
         PadRight(UpperCase(d.DiffArcName), 13) + PadRight(d.DefName, 32);
}


}  // namespace

DefinitionProblem CheckDefinition(const NodelistDef& d) {
  if (d.DefName.empty()) return DefinitionProblem::NoDefName;
  if (d.ListName.empty()) return DefinitionProblem::NoListName;
  if (EqualNoCase(d.ListName, d.DiffName)) return DefinitionProblem::ListEqualsDiff;
  return DefinitionProblem::None;
}

void NormaliseDefinition(NodelistDef& d) {
  d.ListName = UpperCase(d.ListName);
  d.ListArcName = UpperCase(d.ListArcName);
  d.DiffName = UpperCase(d.DiffName);
  d.DiffArcName = UpperCase(d.DiffArcName);
  d.OwnLstPath = UpperCase(d.OwnLstPath);
  d.OwnBbsPath = UpperCase(d.OwnBbsPath);
  if (!d.DefName.empty()) d.DefName[0] = cfgtext::UpperChar(d.DefName[0]);
  if (d.ListName.empty() || d.ListArcName == d.ListName) d.ListArcName.clear();
  if (d.DiffName.empty() || d.DiffArcName == d.DiffName) d.DiffArcName.clear();
  // A name pattern cannot be packed into an archive of its own name.
  if (HasWildcard(d.ListName) || HasWildcard(d.ListArcName)) d.ArchiveFlags &= static_cast<uint16_t>(~(1u | 2u));
  if (HasWildcard(d.DiffName) || HasWildcard(d.DiffArcName)) d.ArchiveFlags &= static_cast<uint16_t>(~(4u | 8u));
}

namespace {

template <>
struct Rule<NodelistDef> {
  static void Normalise(NodelistDef& d) { NormaliseDefinition(d); }
  static bool Valid(const NodelistDef& d) { return CheckDefinition(d) == DefinitionProblem::None; }
  static std::string Key(const NodelistDef& d) { return DefinitionKey(d); }
  static std::string Same(const NodelistDef& d) { return UpperCase(d.ListName); }
};

template <>
struct Rule<ExecEntry> {
  static void Normalise(ExecEntry& e) { e.Command = cfgtext::TrimRightBlanks(e.Command); }
  static bool Valid(const ExecEntry& e) { return !e.Command.empty(); }
  static std::string Key(const ExecEntry& e) { return PadRight(e.Ordinal, 6); }
  static std::string Same(const ExecEntry& e) { return UpperCase(e.Command); }
};

template <>
struct Rule<MagicEntry> {
  static void Normalise(MagicEntry& e) { e.File = UpperCase(e.File); }
  static bool Valid(const MagicEntry& e) { return !e.File.empty(); }
  static std::string Key(const MagicEntry& e) { return PadRight(UpperCase(e.File), 80); }
  static std::string Same(const MagicEntry& e) { return UpperCase(e.File); }
};

template <>
struct Rule<Translation> {
  static void Normalise(Translation& e) { e.Replacement = UpperCase(e.Replacement); }
  static bool Valid(const Translation& e) { return !e.Char.empty() && !e.Replacement.empty(); }
  static std::string Key(const Translation& e) { return PadRight(e.Char, 2); }
  static std::string Same(const Translation& e) { return UpperCase(e.Char); }
};

template <>
struct Rule<ModemSource> {
  static void Normalise(ModemSource& e) { e.Name = UpperCase(e.Name); }
  static bool Valid(const ModemSource& e) { return !e.Name.empty(); }
  static std::string Key(const ModemSource& e) { return PadRight(UpperCase(e.Name), 12); }
  static std::string Same(const ModemSource& e) { return UpperCase(e.Name); }
};

template <>
struct Rule<DialSource> {
  static void Normalise(DialSource&) {}
  static bool Valid(const DialSource& e) { return !e.Pattern.empty(); }
  static std::string Key(const DialSource& e) { return PadRight(UpperCase(e.Pattern), 32); }
  static std::string Same(const DialSource& e) { return UpperCase(e.Pattern); }
};

template <>
struct Rule<CostSource> {
  static void Normalise(CostSource& e) {
    e.Pattern = cfgtext::TrimRightBlanks(e.Pattern);
    e.Cost = LeadingZerosRemoved(cfgtext::TrimRightBlanks(e.Cost));
    e.Fee = LeadingZerosRemoved(cfgtext::TrimRightBlanks(e.Fee));
    e.Comment = cfgtext::TrimRightBlanks(e.Comment);
    e.Code = cfgtext::TrimRightBlanks(e.Code);
  }
  static bool Valid(const CostSource& e) { return !e.Pattern.empty(); }
  static std::string Key(const CostSource& e) { return PadRight(UpperCase(e.Pattern), 32); }
  static std::string Same(const CostSource& e) { return UpperCase(e.Pattern); }
};

template <>
struct Rule<NodeOverrideSource> {
  static void Normalise(NodeOverrideSource& e) {
    e.FlagList = UpperCase(e.FlagList);
    e.Password = cfgtext::TrimRightBlanks(e.Password);
  }
  static bool Valid(const NodeOverrideSource& e) { return !e.Address.empty(); }
  static std::string Key(const NodeOverrideSource& e) { return PadRight(UpperCase(e.Address), 32); }
  static std::string Same(const NodeOverrideSource& e) { return UpperCase(e.Address); }
};

template <>
struct Rule<NodeInclExclSource> {
  static void Normalise(NodeInclExclSource&) {}
  static bool Valid(const NodeInclExclSource& e) { return !e.Address.empty(); }
  static std::string Key(const NodeInclExclSource& e) { return PadRight(e.Address, 32) + std::to_string(e.Exclude % 10); }
  static std::string Same(const NodeInclExclSource& e) { return UpperCase(e.Address); }
};

template <class Entry>
InsertResult InsertOne(std::vector<Entry>& list, Entry entry) {
  Rule<Entry>::Normalise(entry);
  const bool valid = Rule<Entry>::Valid(entry);
  return InsertByRule(list, std::move(entry), valid);
}

}  // namespace

InsertResult InsertDefinition(std::vector<NodelistDef>& list, NodelistDef entry, DefinitionProblem* problem) {
  NormaliseDefinition(entry);
  const DefinitionProblem found = CheckDefinition(entry);
  if (problem) *problem = found;
  return InsertByRule(list, std::move(entry), found == DefinitionProblem::None);
}

InsertResult InsertExec(std::vector<ExecEntry>& list, ExecEntry entry) { return InsertOne(list, std::move(entry)); }
InsertResult InsertMagic(std::vector<MagicEntry>& list, MagicEntry entry) { return InsertOne(list, std::move(entry)); }
InsertResult InsertTranslation(std::vector<Translation>& list, Translation entry) {
  return InsertOne(list, std::move(entry));
}
InsertResult InsertModem(std::vector<ModemSource>& list, ModemSource entry) { return InsertOne(list, std::move(entry)); }
InsertResult InsertDial(std::vector<DialSource>& list, DialSource entry) { return InsertOne(list, std::move(entry)); }
InsertResult InsertCost(std::vector<CostSource>& list, CostSource entry) { return InsertOne(list, std::move(entry)); }
InsertResult InsertOverride(std::vector<NodeOverrideSource>& list, NodeOverrideSource entry) {
  return InsertOne(list, std::move(entry));
}
InsertResult InsertInclExcl(std::vector<NodeInclExclSource>& list, NodeInclExclSource entry) {
  return InsertOne(list, std::move(entry));
}

template <class Entry>
std::vector<InsertResult> InsertAll(std::vector<Entry>& list, std::vector<Entry> entries) {
  std::vector<bool> valid(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    Rule<Entry>::Normalise(entries[i]);
    valid[i] = Rule<Entry>::Valid(entries[i]);
  }
  return InsertAllByRule(list, std::move(entries), valid);
}

template std::vector<InsertResult> InsertAll(std::vector<NodelistDef>&, std::vector<NodelistDef>);
template std::vector<InsertResult> InsertAll(std::vector<ExecEntry>&, std::vector<ExecEntry>);
template std::vector<InsertResult> InsertAll(std::vector<MagicEntry>&, std::vector<MagicEntry>);
template std::vector<InsertResult> InsertAll(std::vector<Translation>&, std::vector<Translation>);
template std::vector<InsertResult> InsertAll(std::vector<ModemSource>&, std::vector<ModemSource>);
template std::vector<InsertResult> InsertAll(std::vector<DialSource>&, std::vector<DialSource>);
template std::vector<InsertResult> InsertAll(std::vector<CostSource>&, std::vector<CostSource>);
template std::vector<InsertResult> InsertAll(std::vector<NodeOverrideSource>&, std::vector<NodeOverrideSource>);
template std::vector<InsertResult> InsertAll(std::vector<NodeInclExclSource>&, std::vector<NodeInclExclSource>);

}  // namespace tx
