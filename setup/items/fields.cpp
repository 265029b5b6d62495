/*
 * Maps each FieldId to one row of a constant table and, through it, reads, checks and writes the
 * value an item edits. A row holds function pointers that find the member in whichever record
 * EditTarget points at, so the edit functions need no knowledge of the record types. They take the
 * raw Target of an item, turn it into a FieldId only after IsField agrees, and store a value last,
 * so that a refused one leaves the field as it was. Nothing is remembered here between calls: the
 * values live in the records the caller has bound into the target.
 */
#include "setup/items/fields.h"

#include <array>
#include <type_traits>

#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/reader/value_forms.h"

namespace tx {

namespace {

using TextAccess = std::string* (*)(EditTarget&);
using NumberGet = uint16_t (*)(const EditTarget&);
using NumberSet = void (*)(EditTarget&, uint16_t);

// A row has either Text or the pair Get and Set; the other pointers are null. The accessors below
// test these pointers, not Info.IsText, so the two have to agree in each row.
struct FieldRow {
  FieldId Id;
  FieldInfo Info;
  TextAccess Text;
  NumberGet Get;
  NumberSet Set;
};

// A text or number member of the record one pointer of the target holds.
template <auto Object, auto Member>
std::string* TextOf(EditTarget& t) {
  // Object selects one of the pointers inside EditTarget, so this step yields the address of the
  // record, or null while no such record is bound.
  auto* record = t.*Object;
  return record ? &(record->*Member) : nullptr;
}

// One signature serves the number rows, whatever number type the member has. An unbound record
// reads as 0, which the caller can't tell from a stored 0; Holds answers that question.
template <auto Object, auto Member>
uint16_t NumberOf(const EditTarget& t) {
  auto* record = t.*Object;
  return record ? static_cast<uint16_t>(record->*Member) : 0;
}

template <auto Object, auto Member>
void SetNumberOf(EditTarget& t, uint16_t value) {
  auto* record = t.*Object;
  if (!record) return;
  using Stored = std::remove_reference_t<decltype(record->*Member)>;
  // The decltype of this expression is a reference, hence the plain type taken above for the cast.
  // A member narrower than 16 bits keeps only what fits it, so the limits of an item must suit the
  // type of its member.
  record->*Member = static_cast<Stored>(value);
}

// Shares its name with the language lookup Text(kTableGeneral, ...) called further down. Object
// and Member can't be deduced from call arguments, so a call without angle brackets picks the
// lookup.
template <auto Object, auto Member>
constexpr FieldRow Text(FieldId id, Record record, TextForm form = TextForm::AsTyped) {
  return {id, {record, true, form}, &TextOf<Object, Member>, nullptr, nullptr};
}

// Get and Set come from the same Object and Member here, so a row can't read one member and write
// another. The archiver rows name both functions by hand and must keep them on the same side
// themselves.
template <auto Object, auto Member>
constexpr FieldRow Number(FieldId id, Record record) {
  return {id, {record, false, TextForm::AsTyped}, nullptr, &NumberOf<Object, Member>, &SetNumberOf<Object, Member>};
}

// The archiver's two records sit one level deeper.
template <auto Side, auto Member>
std::string* ArchiverText(EditTarget& t) {
  // Side picks Pack or Unpack inside the pair and Member the text in it. TextOf can't do this,
  // because it follows only one member pointer behind the record.
  return t.Archiver ? &((t.Archiver->*Side).*Member) : nullptr;
}
template <auto Side>
uint16_t ArchiverSwap(const EditTarget& t) {
  return t.Archiver ? (t.Archiver->*Side).Swap : 0;
}
template <auto Side>
void SetArchiverSwap(EditTarget& t, uint16_t value) {
  if (t.Archiver) (t.Archiver->*Side).Swap = value;
}

constexpr auto B = &EditTarget::Blocks;
constexpr auto D = &EditTarget::Definition;
using C = Configuration;
using N = NodelistDef;
constexpr Record kCfg = Record::Configuration;
constexpr Record kDef = Record::Definition;
constexpr TextForm kDir = TextForm::Directory;

// Indexed directly by the number of the FieldId: LogType is the twelfth enumerator, so its row
// must be kFields[11]. A new field needs its enumerator and its row at the same position in both
// lists.
constexpr FieldRow kFields[] = {
    Text<B, &C::LstPath>(FieldId::LstPath, kCfg, kDir),
    Text<B, &C::Inbound>(FieldId::Inbound, kCfg, kDir),
    Text<B, &C::Inbound2>(FieldId::Inbound2, kCfg, kDir),
    Text<B, &C::BbsPath>(FieldId::BbsPath, kCfg, kDir),
    Text<B, &C::OldPath>(FieldId::OldPath, kCfg, kDir),
    Text<B, &C::SemPath>(FieldId::SemPath, kCfg, kDir),
    Text<B, &C::TmpPath>(FieldId::TmpPath, kCfg, kDir),
    Text<B, &C::V7Path>(FieldId::V7Path, kCfg, kDir),
    Text<B, &C::TerPath>(FieldId::TerPath, kCfg, kDir),
    Text<B, &C::PopPath>(FieldId::PopPath, kCfg, kDir),
    Text<B, &C::LogFile>(FieldId::LogFile, kCfg, TextForm::FullFileName),
    Number<B, &C::LogType>(FieldId::LogType, kCfg),
    Number<B, &C::LogLevel>(FieldId::LogLevel, kCfg),
    Number<B, &C::ExeSwap>(FieldId::ExeSwap, kCfg),
    Number<B, &C::QuitNoFind>(FieldId::QuitNoFind, kCfg),
    Number<B, &C::AddInternet>(FieldId::AddInternet, kCfg),
    Number<B, &C::Points24Host>(FieldId::Points24Host, kCfg),
    Number<B, &C::PointsDkHost>(FieldId::PointsDkHost, kCfg),
    Number<B, &C::MaxBaud>(FieldId::MaxBaud, kCfg),
    Number<B, &C::StripDash>(FieldId::StripDash, kCfg),
    Number<B, &C::ClearPoints>(FieldId::ClearPoints, kCfg),
    Number<B, &C::UseRouting>(FieldId::UseRouting, kCfg),
    Number<B, &C::FidoUser>(FieldId::FidoUser, kCfg),
    Number<B, &C::SysopNdx>(FieldId::SysopNdx, kCfg),
    Number<B, &C::OldGolded>(FieldId::OldGolded, kCfg),
    Number<B, &C::SwePulse>(FieldId::SwePulse, kCfg),
    Number<B, &C::MailerType>(FieldId::MailerType, kCfg),
    Number<B, &C::Country>(FieldId::Country, kCfg),
    Text<B, &C::DialDomestic>(FieldId::DialDomestic, kCfg),
    Text<B, &C::DialInternational>(FieldId::DialInternational, kCfg),
    Number<B, &C::CostDomestic>(FieldId::CostDomestic, kCfg),
    Number<B, &C::FeeDomestic>(FieldId::FeeDomestic, kCfg),
    Number<B, &C::CostInternational>(FieldId::CostInternational, kCfg),
    Number<B, &C::FeeInternational>(FieldId::FeeInternational, kCfg),
    {FieldId::PackProgram, {Record::Archiver, true, TextForm::AsTyped}, &ArchiverText<&ArchiverPair::Pack, &ArchiverDef::Program>, nullptr, nullptr},
    {FieldId::PackArguments, {Record::Archiver, true, TextForm::AsTyped}, &ArchiverText<&ArchiverPair::Pack, &ArchiverDef::Arguments>, nullptr, nullptr},
    {FieldId::PackSwap, {Record::Archiver, false, TextForm::AsTyped}, nullptr, &ArchiverSwap<&ArchiverPair::Pack>, &SetArchiverSwap<&ArchiverPair::Pack>},
    {FieldId::UnpackProgram, {Record::Archiver, true, TextForm::AsTyped}, &ArchiverText<&ArchiverPair::Unpack, &ArchiverDef::Program>, nullptr, nullptr},
    {FieldId::UnpackArguments, {Record::Archiver, true, TextForm::AsTyped}, &ArchiverText<&ArchiverPair::Unpack, &ArchiverDef::Arguments>, nullptr, nullptr},
    {FieldId::UnpackSwap, {Record::Archiver, false, TextForm::AsTyped}, nullptr, &ArchiverSwap<&ArchiverPair::Unpack>, &SetArchiverSwap<&ArchiverPair::Unpack>},
    Text<&EditTarget::Dial, &DialSource::Pattern>(FieldId::DialPattern, Record::Dial),
    Text<&EditTarget::Dial, &DialSource::Replacement>(FieldId::DialReplacement, Record::Dial),
    Text<&EditTarget::Cost, &CostSource::Pattern>(FieldId::CostPattern, Record::Cost),
    Text<&EditTarget::Cost, &CostSource::Comment>(FieldId::CostComment, Record::Cost),
    Text<&EditTarget::Cost, &CostSource::Cost>(FieldId::CostCost, Record::Cost),
    Text<&EditTarget::Cost, &CostSource::Fee>(FieldId::CostFee, Record::Cost),
    Text<&EditTarget::Cost, &CostSource::Code>(FieldId::CostCode, Record::Cost),
    Text<&EditTarget::Override, &NodeOverrideSource::Address>(FieldId::OverrideAddress, Record::Override),
    Text<&EditTarget::Override, &NodeOverrideSource::Phone>(FieldId::OverridePhone, Record::Override),
    Text<&EditTarget::Override, &NodeOverrideSource::Password>(FieldId::OverridePassword, Record::Override),
    Text<&EditTarget::Override, &NodeOverrideSource::FlagList>(FieldId::OverrideFlagList, Record::Override),
    Text<&EditTarget::Flag, &ModemSource::Name>(FieldId::FlagName, Record::Flag),
    Number<&EditTarget::Flag, &ModemSource::Baud>(FieldId::FlagBaud, Record::Flag),
    Number<&EditTarget::Flag, &ModemSource::NodeBit>(FieldId::FlagNodeBit, Record::Flag),
    Number<&EditTarget::Flag, &ModemSource::ModemBit>(FieldId::FlagModemBit, Record::Flag),
    Number<&EditTarget::InclExcl, &NodeInclExclSource::Exclude>(FieldId::InclExclKind, Record::InclExcl),
    Text<&EditTarget::InclExcl, &NodeInclExclSource::Address>(FieldId::InclExclAddress, Record::InclExcl),
    Number<&EditTarget::InclExcl, &NodeInclExclSource::Targets>(FieldId::InclExclTargets, Record::InclExcl),
    Text<&EditTarget::Xlat, &Translation::Char>(FieldId::TranslationChar, Record::Translation),
    Text<&EditTarget::Xlat, &Translation::Replacement>(FieldId::TranslationReplacement, Record::Translation),
    Text<&EditTarget::Exec, &ExecEntry::Ordinal>(FieldId::ExecOrdinal, Record::Exec),
    Text<&EditTarget::Exec, &ExecEntry::Command>(FieldId::ExecCommand, Record::Exec),
    Number<&EditTarget::Exec, &ExecEntry::Phase>(FieldId::ExecPhase, Record::Exec),
    Number<&EditTarget::Exec, &ExecEntry::Swap>(FieldId::ExecSwap, Record::Exec),
    Text<&EditTarget::Magic, &MagicEntry::File>(FieldId::MagicFile, Record::Magic, TextForm::FullFileName),
    Number<&EditTarget::Magic, &MagicEntry::At>(FieldId::MagicAt, Record::Magic),
    Text<D, &N::DefName>(FieldId::DefName, kDef),
    Number<D, &N::UpdateFlags>(FieldId::UpdateFlags, kDef),
    Number<D, &N::Options>(FieldId::Options, kDef),
    Number<D, &N::ListKind>(FieldId::ListKind, kDef),
    Number<D, &N::Zone>(FieldId::Zone, kDef),
    Number<D, &N::DescFlags>(FieldId::DescFlags, kDef),
    Number<D, &N::RaAttr>(FieldId::RaAttr, kDef),
    Number<D, &N::ArchiveFlags>(FieldId::ArchiveFlags, kDef),
    Text<D, &N::ListName>(FieldId::ListName, kDef),
    Text<D, &N::ListArcName>(FieldId::ListArcName, kDef),
    Number<D, &N::KeepNode>(FieldId::KeepNode, kDef),
    Number<D, &N::ListArchiver>(FieldId::ListArchiver, kDef),
    Text<D, &N::DiffName>(FieldId::DiffName, kDef),
    Text<D, &N::DiffArcName>(FieldId::DiffArcName, kDef),
    Number<D, &N::KeepDiff>(FieldId::KeepDiff, kDef),
    Number<D, &N::DiffArchiver>(FieldId::DiffArchiver, kDef),
    Text<D, &N::OwnLstPath>(FieldId::OwnLstPath, kDef, kDir),
    Text<D, &N::OwnBbsPath>(FieldId::OwnBbsPath, kDef, kDir),
    Text<D, &N::ListDescTemplate>(FieldId::ListDescTemplate, kDef),
    Text<D, &N::DiffDescTemplate>(FieldId::DiffDescTemplate, kDef),
    Text<D, &N::PreApplyCommand>(FieldId::PreApplyCommand, kDef),
    Text<D, &N::PostUpdateCommand>(FieldId::PostUpdateCommand, kDef),
};
// The array takes its size from its rows, so a forgotten row would otherwise only show as a read
// past the end.
static_assert(std::size(kFields) == kFieldCount, "one row per field");

// The count alone would not notice two swapped rows, which would send the edits of one field into
// another. Comparing each row's own Id with its index at compile time does.
constexpr bool RowsInOrder() {
  for (size_t i = 0; i < std::size(kFields); ++i)
    if (static_cast<size_t>(kFields[i].Id) != i) return false;
  return true;
}
static_assert(RowsInOrder(), "field rows must stand in the order of FieldId");

// There is no range check: the argument must be a real field, not FieldId::Count. Code that starts
// from an item's raw number calls IsField first.
const FieldRow& Row(FieldId field) { return kFields[static_cast<size_t>(field)]; }

bool HasCharacters(const std::string& text) { return !text.empty(); }

// The typed text in the field's form; false when it has none.
bool InForm(TextForm form, std::string& text) {
  if (!HasCharacters(text)) return true;  // an empty setting stays empty
  // The form is built in a separate string, so on failure the text is still what was typed, and
  // AcceptText can quote it in its message.
  std::string formed;
  switch (form) {
    // Returning here, not breaking, matters: formed is still empty and would replace the text
    // below.
    case TextForm::AsTyped: return true;
    case TextForm::Directory:
      if (!MakeDirectory(text, formed)) return false;
      break;
    case TextForm::FullFileName:
      if (!MakeFullFileName(text, formed)) return false;
      break;
  }
  text = formed;
  return true;
}

}  // namespace

FieldInfo InfoOf(FieldId field) { return Row(field).Info; }

// FieldId::Count itself is not a field, so the comparison is strict.
bool IsField(uint32_t target) { return target < kFieldCount; }

// Null has two causes, a field that is a number and a record that is not bound; AcceptText treats
// both as nothing to change.
std::string* TextField(EditTarget& target, FieldId field) {
  const FieldRow& row = Row(field);
  return row.Text ? row.Text(target) : nullptr;
}

uint16_t NumberField(const EditTarget& target, FieldId field) {
  const FieldRow& row = Row(field);
  return row.Get ? row.Get(target) : 0;
}

// A text field or an unbound record makes this a silent no-op.
void SetNumberField(EditTarget& target, FieldId field, uint16_t value) {
  const FieldRow& row = Row(field);
  if (row.Set) row.Set(target, value);
}

// Lets a caller tell an unbound record from an empty or zero value. A new Record enumerator needs
// its case here, or it falls through to false.
bool Holds(const EditTarget& t, Record record) {
  switch (record) {
    case Record::Configuration: return t.Blocks != nullptr;
    case Record::Archiver: return t.Archiver != nullptr;
    case Record::Dial: return t.Dial != nullptr;
    case Record::Cost: return t.Cost != nullptr;
    case Record::Override: return t.Override != nullptr;
    case Record::Flag: return t.Flag != nullptr;
    case Record::InclExcl: return t.InclExcl != nullptr;
    case Record::Translation: return t.Xlat != nullptr;
    case Record::Exec: return t.Exec != nullptr;
    case Record::Magic: return t.Magic != nullptr;
    case Record::Definition: return t.Definition != nullptr;
  }
  return false;
}

// A field of 9 bytes holds 8 characters. Size 0 is handled apart, because 0 - 1 would wrap to a
// huge unsigned capacity and nothing would be cut.
size_t TextCapacity(const Item& item) {
  uint32_t size = item.FieldSize();
  return size > 0 ? size - 1 : 0;
}

std::string ValueNotInMessage(const Item& item) {
  return "Value not in " + std::to_string(item.Minimum()) + ".." + std::to_string(item.Maximum());
}

// Works in a fixed order: cut, bring into form, measure again, compare, store. The parameter is a
// copy, so cutting and forming don't touch the caller's string. An unknown field or an unbound
// record gives Unchanged without a message.
EditResult AcceptText(EditTarget& target, const Item& item, std::string typed) {
  if (!IsField(item.Target)) return {};
  FieldId field = static_cast<FieldId>(item.Target);
  std::string* value = TextField(target, field);
  if (!value) return {};
  // Cut before forming, so the form is made from what the field could hold: with a capacity of 8,
  // twelve typed characters go on as the first 8.
  if (typed.size() > TextCapacity(item)) typed.resize(TextCapacity(item));
  TextForm form = InfoOf(field).Form;
  if (!InForm(form, typed)) {
    int text = form == TextForm::Directory ? kTxtNotADirectory : kTxtNotAFileName;
    return {EditResult::Refused, Text(kTableGeneral, text) + ";;" + typed};
  }
  // A formed value can grow (a drive and a backslash are added).
  if (typed.size() > TextCapacity(item)) {
    // Here the value is refused, not cut as above, since cutting a formed directory would take off
    // its closing backslash. The message quotes the formed value, while the one above quotes the
    // text as typed.
    int text = form == TextForm::Directory ? kTxtNotADirectory : kTxtNotAFileName;
    return {EditResult::Refused, Text(kTableGeneral, text) + ";;" + typed};
  }
  // The comparison uses the formed text, so typing a stored directory again in another spelling
  // that leads to the same form counts as no change.
  if (*value == typed) return {};
  *value = typed;
  return {EditResult::Changed, {}};
}

// Text that is no number gets the same message as a number outside the limits.
EditResult AcceptNumber(EditTarget& target, const Item& item, std::string_view typed) {
  if (!IsField(item.Target)) return {};
  FieldId field = static_cast<FieldId>(item.Target);
  uint32_t number = 0;
  // The limits are tested on the 32-bit number, before it is narrowed. With limits 1..10, a typed
  // 65537 is refused here; narrowed first, it would have become 1 and passed. The parse stands
  // first because number means nothing when it fails.
  if (!ParseNumber(typed, number) || number < item.Minimum() || number > item.Maximum())
    return {EditResult::Refused, ValueNotInMessage(item)};
  uint16_t value = static_cast<uint16_t>(number);
  if (NumberField(target, field) == value) return {};
  SetNumberField(target, field, value);
  return {EditResult::Changed, {}};
}

// Tests no limits, so the caller has to pass a value that belongs to the item's list.
EditResult AcceptChoice(EditTarget& target, const Item& item, uint16_t value) {
  if (!IsField(item.Target)) return {};
  FieldId field = static_cast<FieldId>(item.Target);
  if (NumberField(target, field) == value) return {};
  SetNumberField(target, field, value);
  return {EditResult::Changed, {}};
}

// Parameter is the bit mask of the check box. A mask of 0 would flip nothing, so it is answered
// with Unchanged instead of a false Changed.
EditResult ToggleCheck(EditTarget& target, const Item& item) {
  if (!IsField(item.Target) || item.Parameter == 0) return {};
  FieldId field = static_cast<FieldId>(item.Target);
  // Exclusive or leaves the other bits of a shared flag field alone: with mask 4, a field of 5
  // becomes 1, and the next toggle makes it 5 again.
  SetNumberField(target, field, static_cast<uint16_t>(NumberField(target, field) ^ item.Parameter));
  return {EditResult::Changed, {}};
}

}  // namespace tx
