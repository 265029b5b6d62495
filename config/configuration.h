// The configuration as both programs hold it in memory.
//
// TARNIX.BIN is read and written field by field into these records; texts are
// held as strings here and bounded by their field widths only in the file.
// tarnix loads one Configuration once and hands it to its phases read-only;
// what a run finds out lives in the run's own records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tx {

// Index targets: one bit per index type.
enum IndexTargetBits : uint16_t {
  kTargetV7 = 0x001,
  kTargetFd = 0x002,
  kTargetGe = 0x004,
  kTargetMd = 0x008,
  kTargetMc = 0x010,
  kTargetRa = 0x020,
  kTargetTm = 0x040,
  kTargetXe = 0x200,
  kTargetV8 = 0x400,
};

enum ListKinds : uint16_t { kListNodelist = 0, kListUserlist = 1, kListPoints24 = 2, kListDkPoint = 3 };

// One archiver record of the Archivers block (181 bytes in the file).
struct ArchiverDef {
  std::string Extension;  // char[4]
  char ArchiverId = 0;
  int32_t SigOffset = 0;
  std::string Signature;  // char[8], raw bytes
  uint16_t Swap = 0;
  std::string Program;    // char[80]
  std::string Arguments;  // char[80]

  friend bool operator==(const ArchiverDef&, const ArchiverDef&) = default;
};

enum ArchiverSet { kDosUnpack = 0, kDosPack = 1, kOwnUnpack = 2, kOwnPack = 3 };

// One nodelist definition (611 bytes in the file).
struct NodelistDef {
  std::string DefName;      // char[32]
  std::string ListName;     // char[13]
  std::string ListArcName;  // char[13]
  uint16_t KeepNode = 0;
  uint16_t ListArchiver = 0;
  std::string DiffName;     // char[13]
  std::string DiffArcName;  // char[13]
  uint16_t KeepDiff = 0;
  uint16_t DiffArchiver = 0;
  std::string OwnLstPath;         // char[80]
  std::string OwnBbsPath;         // char[80]
  std::string ListDescTemplate;   // char[80]
  std::string DiffDescTemplate;   // char[80]
  std::string PreApplyCommand;    // char[80]
  std::string PostUpdateCommand;  // char[80]
  uint16_t Options = 0;
  uint16_t ListKind = 0;
  uint16_t ArchiveFlags = 0;
  uint16_t UpdateFlags = 0;
  uint16_t DescFlags = 0;
  uint16_t RaAttr = 0;
  uint16_t Zone = 0;

  friend bool operator==(const NodelistDef&, const NodelistDef&) = default;
};

// One EXECUTE entry (90 bytes).
struct ExecEntry {
  std::string Command;  // char[80]
  std::string Ordinal;  // char[6]
  uint16_t Phase = 0;   // 0 after the update phase, 1 after the compile phase
  uint16_t Swap = 0;

  friend bool operator==(const ExecEntry&, const ExecEntry&) = default;
};

// One MAGICFILE entry (82 bytes).
struct MagicEntry {
  std::string File;  // char[80]
  uint16_t At = 0;   // 1 when the line carried "@"

  friend bool operator==(const MagicEntry&, const MagicEntry&) = default;
};

// The compiled dial and cost table.
struct DialEntry {
  int32_t Flags = 0;  // 1 dial, 2 cost, 4 fee, 8 domestic default, 0x10 international default
  std::string Pattern;
  std::string Replacement;
  int32_t Cost = 0;
  int32_t Fee = 0;

  friend bool operator==(const DialEntry&, const DialEntry&) = default;
};
enum DialFlags : int32_t { kDialDial = 1, kDialCost = 2, kDialFee = 4, kDialDomestic = 8, kDialInternational = 0x10 };
struct DialTableData {
  // [0] international default, [1] domestic default, [2] first entry whose
  // pattern does not begin with a digit, [3 + d] the first whose pattern begins
  // with digit d; as positions in Entries, -1 when the table is empty.
  std::array<int32_t, 13> Index{};
  std::vector<DialEntry> Entries;

  friend bool operator==(const DialTableData&, const DialTableData&) = default;
};

// The compiled flag table, ascending by FlagHash.
struct ModemEntry {
  uint16_t FlagHash = 0;
  uint16_t NodeFlags = 0;
  uint16_t ModemBits = 0;
  uint32_t Baud = 0;

  friend bool operator==(const ModemEntry&, const ModemEntry&) = default;
};

// The compiled per-node table, ascending by AddressKey + flags.
struct NodeEntry {
  int32_t Flags = 0;  // 0x40 + targets include, 0x20 + targets exclude, 0x10 override
  std::string Address;  // AddressKey
  std::string Phone;
  std::vector<uint16_t> FlagHashes;  // without the ending 0
  std::string Password;

  friend bool operator==(const NodeEntry&, const NodeEntry&) = default;
};
enum NodeEntryFlags : int32_t { kNodeOverride = 0x10, kNodeExclude = 0x20, kNodeInclude = 0x40 };

// Source lists that only nlsetup reads back (the entries as they were given).
struct ModemSource {
  std::string Name;     // char[12]
  uint16_t Baud = 0;
  uint8_t NodeBit = 0;  // 1..16, 0 none
  uint8_t ModemBit = 0; // 1..8, 0 none

  friend bool operator==(const ModemSource&, const ModemSource&) = default;
};
struct DialSource {
  std::string Pattern;      // char[32]
  std::string Replacement;  // char[32]

  friend bool operator==(const DialSource&, const DialSource&) = default;
};
struct CostSource {
  std::string Pattern;  // char[32]
  std::string Cost;     // char[5]
  std::string Fee;      // char[5]
  std::string Comment;  // char[32]
  std::string Code;     // char[5]

  friend bool operator==(const CostSource&, const CostSource&) = default;
};
struct NodeOverrideSource {
  std::string Address;   // char[32]
  std::string Phone;     // char[32]
  std::string Password;  // char[32]
  std::string FlagList;  // char[32]

  friend bool operator==(const NodeOverrideSource&, const NodeOverrideSource&) = default;
};
struct NodeInclExclSource {
  uint8_t Exclude = 0;   // 1 exclude, 0 include
  std::string Address;   // char[32]
  uint16_t Targets = 0;

  friend bool operator==(const NodeInclExclSource&, const NodeInclExclSource&) = default;
};
struct Translation {
  std::string Char;         // one character
  std::string Replacement;  // one or two characters of the alphabet

  friend bool operator==(const Translation&, const Translation&) = default;
};

// Everything TARNIX.BIN holds.
struct Configuration {
  // ListSummary
  uint16_t NodelistOptionsAll = 0;
  uint16_t DescOptionsAll = 0;
  uint8_t V7Default = 0, FdDefault = 0, GoldedDefault = 0, MaindoorDefault = 0;

  std::array<std::string, 24> FlagNames;  // String[47] each
  std::array<std::array<ArchiverDef, 9>, 4> Archivers;  // [ArchiverSet][number - 1]

  // SwapOptions
  uint16_t ArcSwap = 0, ExeSwap = 0;

  // Paths
  std::string LstPath, Inbound, TmpPath, V7Path, RaWorkPath1, RaWorkPath2, SemPath, TerPath, BbsPath,
      Inbound2, BadPath, OldPath, PopPath, LogFile;
  uint16_t LogType = 0;   // 0 Binkley, 1 Frontdoor, 2 Dbridge
  uint16_t LogLevel = 0;  // the level minus one in the file

  // DialOptions
  std::string DialDomestic, DialInternational;  // char[20]
  uint16_t Country = 0, CostDomestic = 0, CostInternational = 0, FeeDomestic = 0, FeeInternational = 0;

  // Switches
  uint16_t QuitNoFind = 0, UnusedSwitch = 0 /* kept as the file has it */, AddInternet = 0, MailerType = 0, Points24Host = 0,
           PointsDkHost = 0, StripDash = 0, ClearPoints = 0, UseRouting = 0, FidoUser = 0,
           SysopNdx = 0, OldGolded = 0, SwePulse = 0, MaxBaud = 0;

  std::array<uint16_t, 256> V7XlatTable{};

  NodelistDef NodelistTemplate;

  // The tables tarnix loads through the section directory.
  DialTableData DialTable;
  std::vector<ModemEntry> ModemTable;
  std::vector<NodeEntry> NodeTable;
  std::vector<ExecEntry> ExecTable;
  std::vector<NodelistDef> NodelistTable;
  std::vector<MagicEntry> MagicTable;

  friend bool operator==(const Configuration&, const Configuration&) = default;
};

// nlsetup's editable copy: the blocks, the definitions, commands and magic
// files, and the source lists from which the compiled tables are made.
struct SetupConfiguration {
  Configuration Blocks;  // its NodelistTable, ExecTable and MagicTable are the editor's lists
  std::vector<ModemSource> Modems;
  std::vector<DialSource> Dials;
  std::vector<CostSource> Costs;
  std::vector<NodeOverrideSource> Overrides;
  std::vector<NodeInclExclSource> InclExcl;
  std::vector<Translation> Translations;

  friend bool operator==(const SetupConfiguration&, const SetupConfiguration&) = default;
};

// The 39 characters of the Version7 alphabet, in packing order.
inline constexpr char kV7Alphabet[] = " EANROSTILCHBDMUGPKYWFVJXZQ-'0123456789";

// The version texts shown by both programs.
inline constexpr char kProgramVersion[] = "Tarnix 2.03i";
inline constexpr char kPlatformName[] = "OS2";
inline constexpr char kVersionText[] = "Tarnix 2.03i OS2";
inline constexpr char kBuildDay[] = "23 Aug";

}  // namespace tx
