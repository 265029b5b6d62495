// The fields the editor's items change: what each target of the item table
// names, how its value is shown, and the rules by which a typed value is
// taken or refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/configuration.h"
#include "setup/items/item_table.h"

namespace tx {

// The records a field can belong to. A window edits one record of its kind
// (the configuration's blocks for the settings windows, a copy of one entry
// for an entry dialog).
enum class Record : uint8_t {
  Configuration,
  Archiver,
  Dial,
  Cost,
  Override,
  Flag,
  InclExcl,
  Translation,
  Exec,
  Magic,
  Definition,
};

// The two records of one archiver of one platform, as its dialog edits them.
struct ArchiverPair {
  ArchiverDef Pack;
  ArchiverDef Unpack;
};

// The records the open windows edit now.
struct EditTarget {
  Configuration* Blocks = nullptr;
  ArchiverPair* Archiver = nullptr;
  DialSource* Dial = nullptr;
  CostSource* Cost = nullptr;
  NodeOverrideSource* Override = nullptr;
  ModemSource* Flag = nullptr;
  NodeInclExclSource* InclExcl = nullptr;
  Translation* Xlat = nullptr;
  ExecEntry* Exec = nullptr;
  MagicEntry* Magic = nullptr;
  NodelistDef* Definition = nullptr;
};

enum class FieldId : uint32_t {
  // The settings.
  LstPath,
  Inbound,
  Inbound2,
  BbsPath,
  OldPath,
  SemPath,
  TmpPath,
  V7Path,
  TerPath,
  PopPath,
  LogFile,
  LogType,
  LogLevel,
  ExeSwap,
  QuitNoFind,
  AddInternet,
  Points24Host,
  PointsDkHost,
  MaxBaud,
  StripDash,
  ClearPoints,
  UseRouting,
  FidoUser,
  SysopNdx,
  OldGolded,
  SwePulse,
  MailerType,
  Country,
  DialDomestic,
  DialInternational,
  CostDomestic,
  FeeDomestic,
  CostInternational,
  FeeInternational,
  // One archiver.
  PackProgram,
  PackArguments,
  PackSwap,
  UnpackProgram,
  UnpackArguments,
  UnpackSwap,
  // Entries of the lists.
  DialPattern,
  DialReplacement,
  CostPattern,
  CostComment,
  CostCost,
  CostFee,
  CostCode,
  OverrideAddress,
  OverridePhone,
  OverridePassword,
  OverrideFlagList,
  FlagName,
  FlagBaud,
  FlagNodeBit,
  FlagModemBit,
  InclExclKind,
  InclExclAddress,
  InclExclTargets,
  TranslationChar,
  TranslationReplacement,
  ExecOrdinal,
  ExecCommand,
  ExecPhase,
  ExecSwap,
  MagicFile,
  MagicAt,
  // A nodelist definition (or the template).
  DefName,
  UpdateFlags,
  Options,
  ListKind,
  Zone,
  DescFlags,
  RaAttr,
  ArchiveFlags,
  ListName,
  ListArcName,
  KeepNode,
  ListArchiver,
  DiffName,
  DiffArcName,
  KeepDiff,
  DiffArchiver,
  OwnLstPath,
  OwnBbsPath,
  ListDescTemplate,
  DiffDescTemplate,
  PreApplyCommand,
  PostUpdateCommand,
  Count
};
inline constexpr size_t kFieldCount = static_cast<size_t>(FieldId::Count);

// How a typed text is stored: as typed, or in the form TARNIX.BIN holds a
// directory (drive-qualified, upper case, with its backslash) or a full
// file name.
enum class TextForm : uint8_t { AsTyped, Directory, FullFileName };

struct FieldInfo {
  Record Of;
  bool IsText;
  TextForm Form;
};
FieldInfo InfoOf(FieldId field);
bool IsField(uint32_t target);

// The field's value; nullptr / 0 when its record is not being edited.
std::string* TextField(EditTarget& target, FieldId field);
uint16_t NumberField(const EditTarget& target, FieldId field);
void SetNumberField(EditTarget& target, FieldId field, uint16_t value);
// Whether the window's target holds the record of this field.
bool Holds(const EditTarget& target, Record record);

// The outcome of an edit; Refused carries the message for the message box.
struct EditResult {
  enum Kind { Unchanged, Changed, Refused } Outcome = Unchanged;
  std::string Message;
};

// Characters a text field of the item can hold (its char[n] less the zero).
size_t TextCapacity(const Item& item);

// E, F, P: the typed text cut at the field's capacity and brought into the
// field's form; a text that has no such form is refused.
EditResult AcceptText(EditTarget& target, const Item& item, std::string typed);
// N: a decimal number within the item's limits, else "Value not in " with
// the limits, and the field keeps its value.
EditResult AcceptNumber(EditTarget& target, const Item& item, std::string_view typed);
// C: the value at that position of the item's list.
EditResult AcceptChoice(EditTarget& target, const Item& item, uint16_t value);
// B: toggles the item's bits.
EditResult ToggleCheck(EditTarget& target, const Item& item);

// "Value not in " + minimum + ".." + maximum.
std::string ValueNotInMessage(const Item& item);

}  // namespace tx
