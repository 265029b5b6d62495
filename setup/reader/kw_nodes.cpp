// INCLUDE, EXCLUDE, PASSWORD, PHONE and SETFLAGS: the node entries, one per
// address, from which the node table is compiled.
#include "config/address.h"
#include "setup/reader/keyword_handlers.h"
#include "setup/reader/reader_messages.h"
#include "setup/reader/value_forms.h"

namespace tx {

namespace {

// InclExclFlags holds the kind in one of these bits and the targets in the low four, so an EXCLUDE
// with the default targets is stored as 0x2F. Zero means that the address has neither INCLUDE nor
// EXCLUDE.
constexpr uint16_t kIncludeFlag = 0x40, kExcludeFlag = 0x20;
constexpr uint16_t kDefaultTargets = 0x0F;  // Version7, Frontdoor, GoldEd, Maindoor
constexpr size_t kOverrideTextWidth = 31;   // phone, password and flag list are char[32]

bool Reject(ReaderContext& c, int detail) {
  c.detail = detail;
  return false;
}

// After adding, the entry is looked up again so that the reference is to the one in the list and
// not to the local variable.
NodeLine& EntryFor(ReaderContext& c, const std::string& key) {
  if (NodeLine* have = c.entries.Nodes.Find(key)) return *have;
  NodeLine entry;
  entry.Key = key;
  c.entries.Nodes.Add(key, entry);
  return *c.entries.Nodes.Find(key);
}

bool AddInclExcl(ReaderContext& c, const LineWords& w, uint16_t kindFlag, int differentDetail) {
  std::string key;
  if (!MakeAddressKey(w[1], true, key)) return Reject(c, kDetailAddress);
  uint16_t targets = kDefaultTargets;
  if (w.Count() > 2 && !ParseTargets(w[2], targets)) return Reject(c, kDetailTargets);
  // Keeps target bits out of the places where the kind is stored; a stray 0x20 or 0x40 would be
  // read as EXCLUDE or INCLUDE.
  targets &= kDefaultTargets;

  if (NodeLine* have = c.entries.Nodes.Find(key)) {
    // Flags of 0 belong to an entry that so far has only override values, so either kind may still
    // be added to it.
    if (have->InclExclFlags != 0 && (have->InclExclFlags & (kIncludeFlag | kExcludeFlag)) != kindFlag)
      return Reject(c, differentDetail);
    // Repeated lines add up their targets: 0x41 followed by an INCLUDE for target 2 gives 0x43.
    have->InclExclFlags |= static_cast<uint16_t>(kindFlag | targets);
    return true;
  }
  EntryFor(c, key).InclExclFlags = static_cast<uint16_t>(kindFlag | targets);
  return true;
}

// The member pointer picks the text field, so PASSWORD, PHONE and SETFLAGS share one path and can
// fill the same address entry one by one. Address and width are checked before the lookup, so a
// line refused for either creates no entry.
bool AddOverride(ReaderContext& c, const LineWords& w, std::string NodeLine::*item, const std::string& value,
                 int differentDetail) {
  std::string key;
  if (!MakeAddressKey(w[1], false, key)) return Reject(c, kDetailAddress);
  if (value.size() > kOverrideTextWidth) return Reject(c, kDetailValue);
  if (NodeLine* have = c.entries.Nodes.Find(key)) {
    if (!MergeText(have->*item, value)) return Reject(c, differentDetail);
    have->Override = true;
    return true;
  }
  NodeLine& entry = EntryFor(c, key);
  entry.*item = value;
  // MakeNodeEntries puts an address in the override list only when this is set.
  entry.Override = true;
  return true;
}

}  // namespace

bool HandleInclude(ReaderContext& c, const LineWords& w) {
  return AddInclExcl(c, w, kIncludeFlag, kDetailIncludeDifferent);
}

bool HandleExclude(ReaderContext& c, const LineWords& w) {
  return AddInclExcl(c, w, kExcludeFlag, kDetailExcludeDifferent);
}

bool HandlePassword(ReaderContext& c, const LineWords& w) {
  return AddOverride(c, w, &NodeLine::Password, w[2], kDetailPasswordDifferent);
}

bool HandlePhone(ReaderContext& c, const LineWords& w) {
  return AddOverride(c, w, &NodeLine::Phone, w[2], kDetailPhoneDifferent);
}

bool HandleSetFlags(ReaderContext& c, const LineWords& w) {
  // The flags are joined from the third word on, so "CM XA" is kept as "CM,XA". The commas count
  // towards the 31 characters.
  return AddOverride(c, w, &NodeLine::FlagList, w.Join(2, ","), kDetailDuplicateEntry);
}

}  // namespace tx
