// The nodelist line parser shared by every index compiler.
//
// One parser object turns the lines of a nodelist, of a point list (POINTS24
// or DK-POINT form) or of a user list into one NodeRecord at a time. It keeps
// the context a nodelist expresses by order (zone, region, net, hub, boss) from
// line to line of one list, and for the full targets (Version7, Frontdoor,
// GoldEd, Maindoor) builds the sort name, applies the node table, the dial
// table and the flag codes, and lets an entry inherit empty fields from the
// entry above it. An index format that keeps a record of its own per entry
// (Version7's NODEX.DAT record) hands the parser an EntryStep that builds it.
//
// Use: BeginCompilation once per index, StartList before the first line of
// each list, ParseLine for every line. A true answer means the entry belongs
// in the index; Record() and State() then describe it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "common/run_report.h"
#include "config/configuration.h"
#include "nodelist/compile_counters.h"

namespace tx {

enum EntryKind : uint8_t {
  kEntryIgnored = 0,  // a Region line of a POINTS24 list
  kEntryNode = 1,
  kEntryZone = 2,
  kEntryRegion = 3,
  kEntryHost = 4,
  kEntryHub = 5,
  kEntryPvt = 6,
  kEntryHold = 7,
  kEntryDown = 8,
  kEntryBoss = 9,  // start of a point section; never an entry of its own
  kEntryPoint = 10,
  kEntryHoldPoint = 11,
  kEntryDownPoint = 12,
  kEntryPvtPoint = 13,
};
inline constexpr int kEntryKinds = 14;

enum ParseStatus : uint8_t {
  kParseFine = 0,  // also: silently skipped
  kInvalidLine = 2,
  kInvalidKeyword = 3,
  kInvalidAddress = 4,
  kInvalidBaudrate = 5,
};

// A text of at most N characters with its length, always zero-terminated.
// Fixed storage: the parser runs over millions of lines without allocating.
template <size_t N>
struct FixedText {
  static constexpr size_t kCapacity = N;
  uint32_t Length = 0;
  char Text[N + 1] = {};

  std::string_view View() const { return {Text, Length}; }
  bool Empty() const { return Length == 0; }
  void Clear() {
    Length = 0;
    Text[0] = 0;
  }
  // Longer texts are cut at N characters.
  void Assign(std::string_view text) {
    Length = 0;
    Append(text);
  }
  void Append(std::string_view text) {
    size_t room = N - Length;
    size_t n = text.size() < room ? text.size() : room;
    if (n != 0) std::memcpy(Text + Length, text.data(), n);
    Length += static_cast<uint32_t>(n);
    Text[Length] = 0;
  }
  // A copy of the text and its terminator; most texts are short, and a copy
  // of a fixed size costs a few moves where a copy of the whole field or of
  // its exact length costs a call.
  void CopyFrom(const FixedText& other) {
    Length = other.Length;
    constexpr size_t kShort = N + 1 < 32 ? N + 1 : 32;
    if (other.Length < kShort)
      std::memcpy(Text, other.Text, kShort);
    else
      std::memcpy(Text, other.Text, N + 1);
  }
};

inline constexpr size_t kEntryTextLength = 63;
inline constexpr size_t kFlagTextLength = 31;
inline constexpr int kFlagSlots = 32;
inline constexpr int kContextLevels = 6;
inline constexpr size_t kLineBufferLength = 511;
inline constexpr size_t kPointLineLength = 255;

using EntryText = FixedText<kEntryTextLength>;
using FlagText = FixedText<kFlagTextLength>;

// Everything of a parsed entry but its flag texts.
struct NodeFields {
  EntryText SortName;    // sysop name as a sort key, last name first
  EntryText DialString;  // phone after dial translation
  EntryText Password;    // from a node-table override
  EntryText SystemName;
  EntryText Location;
  EntryText Sysop;
  EntryText Phone;
  uint16_t Baud = 9600;
  uint16_t Cost = 0;
  uint16_t MsgFee = 0;
  uint16_t BossNet = 0;   // address of the context entry one level up
  uint16_t BossNode = 0;
  uint8_t Kind = kEntryIgnored;
  uint8_t SysopIsAddress = 0;
  uint8_t SystemIsAddress = 0;
  uint8_t Overridden = 0;  // a node-table override replaced the phone or the flags
  char TimeFlag[2] = {};   // the two letters of the last "T" time flag
  uint16_t UserFlagsSeen = 0;
  uint8_t Level = 0;       // 0 point, 1 node, 2 hub, 3 host, 4 region, 5 zone
  std::array<uint16_t, kFlagSlots> FlagCodes{};  // zero-terminated when fewer
  uint16_t Zone = 0;
  uint16_t Net = 0;
  uint16_t Node = 0;
  uint16_t Point = 0;

  // The same as assigning NodeFields{} or `other`, field by field: the texts
  // are most of the size and mostly short.
  void ClearFields() {
    for (EntryText* t : {&SortName, &DialString, &Password, &SystemName, &Location, &Sysop, &Phone}) t->Clear();
    Baud = 9600;
    Cost = MsgFee = BossNet = BossNode = 0;
    Kind = kEntryIgnored;
    SysopIsAddress = SystemIsAddress = Overridden = 0;
    TimeFlag[0] = TimeFlag[1] = 0;
    UserFlagsSeen = 0;
    Level = 0;
    FlagCodes.fill(0);
    Zone = Net = Node = Point = 0;
  }
  void CopyFieldsFrom(const NodeFields& other) {
    SortName.CopyFrom(other.SortName);
    DialString.CopyFrom(other.DialString);
    Password.CopyFrom(other.Password);
    SystemName.CopyFrom(other.SystemName);
    Location.CopyFrom(other.Location);
    Sysop.CopyFrom(other.Sysop);
    Phone.CopyFrom(other.Phone);
    Baud = other.Baud;
    Cost = other.Cost;
    MsgFee = other.MsgFee;
    BossNet = other.BossNet;
    BossNode = other.BossNode;
    Kind = other.Kind;
    SysopIsAddress = other.SysopIsAddress;
    SystemIsAddress = other.SystemIsAddress;
    Overridden = other.Overridden;
    TimeFlag[0] = other.TimeFlag[0];
    TimeFlag[1] = other.TimeFlag[1];
    UserFlagsSeen = other.UserFlagsSeen;
    Level = other.Level;
    FlagCodes = other.FlagCodes;
    Zone = other.Zone;
    Net = other.Net;
    Node = other.Node;
    Point = other.Point;
  }
};

// The parsed form of one list line, as every index writer reads it.
//
// The flag texts are most of the record's size and most lines use a few of
// them, so copies and clears touch only the slots below FlagSlots; every slot
// from FlagSlots on is empty.
struct NodeRecord : NodeFields {
  std::array<FlagText, kFlagSlots> Flags{};  // in line order; empty slots possible
  uint8_t FlagSlots = 0;

  void ClearFlags() {
    for (int i = 0; i < FlagSlots; ++i) Flags[i].Clear();
    FlagSlots = 0;
  }
  void CopyFlagsFrom(const NodeRecord& other) {
    for (int i = 0; i < other.FlagSlots; ++i) Flags[i].CopyFrom(other.Flags[i]);
    for (int i = other.FlagSlots; i < FlagSlots; ++i) Flags[i].Clear();
    FlagSlots = other.FlagSlots;
  }
  void AssignFrom(const NodeRecord& other) {
    if (&other == this) return;
    CopyFieldsFrom(other);
    CopyFlagsFrom(other);
  }
};

// What the parser keeps beside the record from line to line of one list.
struct ParserState {
  uint8_t Status = kParseFine;  // ParseStatus of the last line
  uint8_t ExcludeMark = 0;      // non-zero: the entry stays out of the index
  // Where the system-name field begins in the line as it was handed over
  // (or in the line RebuildPointLine made last).
  uint32_t SystemFieldOffset = 0;
  bool InBoss = false;
  uint16_t CurrentHub = 0;
  // Zone, net, node and point, each left-aligned in a column of 5.
  char AddressText[21] = {};
  // Context levels 1 to 6 at indexes 0 to 5.
  std::array<NodeRecord, kContextLevels> Context{};
};

// Zones seen while compiling (Frontdoor's NODELIST.FDX header carries them).
struct ZoneStatistics {
  uint16_t HighestZone = 0;
  // Bit z mod 8 of byte z div 8 for every zone z below 256 that occurred.
  std::array<uint8_t, 32> ZonesBelow256{};
  bool Seen(uint16_t zone) const { return zone < 256 && (ZonesBelow256[zone / 8] >> (zone % 8) & 1) != 0; }
};

// The part an index format adds to every parsed entry: the format's own
// record, built from the entry once the parser has done its work. Its answer
// joins the parser's own decision whether the entry goes into the index.
class EntryStep {
 public:
  virtual ~EntryStep() = default;
  // A new line begins: whatever was built for the previous one is void.
  virtual void Reset() = 0;
  // The entry as parsed (the step may raise what its format derives, such as
  // the baud rate); false keeps it out of the index.
  virtual bool Take(NodeRecord& entry, uint16_t currentHub, uint8_t excludeMark) = 0;
};

class NodelistParser {
 public:
  // The configuration supplies the compiled tables and the switches; the
  // counters receive what the lines hold. Both must outlive the parser.
  NodelistParser(const Configuration& config, CompileCounters& counters);

  // At the start of an index compilation: the target bit, the separator of the
  // sort name (at most 3 characters are used) and the default exclusion byte
  // (1: entries stay out unless the node table includes them). Clears the zone
  // statistics.
  void BeginCompilation(uint16_t target, std::string_view separator, uint8_t defaultExclusion);
  // The format's step for every parsed entry (nullptr: none); it must outlive
  // the lines parsed with it.
  void SetEntryStep(EntryStep* step) { step_ = step; }

  // Before the first line of a list: clears the record, the context levels
  // and the parser state.
  void StartList(uint16_t listKind, uint16_t defaultZone);

  // Parses one line as read (zero-terminated, line end already cut). True when
  // the entry belongs in the index; after false, Status tells a malformed line
  // (non-zero) from a skipped one (zero).
  bool ParseLine(const char* line);

  // Fills the record (and through the entry step the format's record) with the fixed entry
  // that a compilation writes when it included nothing, so that no index is
  // ever empty. The counters of the compilation are left as they were.
  void MakePlaceholderEntry();

  // The current point as a point-list line (at most 255 characters, spaces
  // written as "_"); sets SystemFieldOffset to its system-name field. Valid
  // until the next call.
  std::string_view RebuildPointLine();

  const NodeRecord& Record() const { return record_; }
  const ParserState& State() const { return state_; }
  const ZoneStatistics& Zones() const { return zones_; }
  std::string_view AddressText() const { return {state_.AddressText, std::strlen(state_.AddressText)}; }
  uint16_t Target() const { return target_; }
  uint16_t ListKind() const { return listKind_; }

  // The fixed address of the placeholder entry.
  static constexpr uint16_t kPlaceholderZone = 2, kPlaceholderNet = 9999, kPlaceholderNode = 999;

 private:
  // What a keyword stands for: one row of a keyword table.
  enum class Sets : uint8_t { Nothing, BossAddress, ZoneAndNet, Net, Node, NodeThenAddress, NodeThenHostFlags, Point };
  enum class Action : uint8_t { None, Strip, HubClear, HubThis };
  struct KeywordRow {
    uint16_t Code = 0;
    uint8_t Kind = kEntryIgnored;
    Sets Number = Sets::Nothing;
    Action Context = Action::None;
    uint8_t Level = 0;
  };
  static constexpr int kMaxRows = 10;
  struct KeywordTable {
    std::array<KeywordRow, kMaxRows> Rows{};
    int Count = 0;
  };
  enum TableIndex { kNodelistTable, kBossTable, kPoints24Table, kDkPointTable, kTableCount };

  void BuildKeywordTables();
  const KeywordRow* FindKeyword(int table, uint16_t code) const;
  const KeywordRow* LookUpKeyword(uint16_t code) const;
  void ResetList(uint16_t listKind, uint16_t defaultZone);
  void ClearRecordKeepingAddress();

  bool CleanLine(const char* line);
  // The first comma at or after pos in the cleaned line; lineLength_ when none.
  size_t NextComma(size_t pos) const;
  bool ReadTextField(size_t& pos, EntryText& out, bool upper, uint8_t* atSign);
  bool Fail(uint8_t status);
  bool ParseFields();
  bool ParseBossLine(size_t pos);
  void ParseFlags(size_t pos);
  bool ScanHostFlags();
  bool ParseUserLine();
  void SysopForms();
  void ApplyNodeTable();
  void TakeOverrideFlagCodes();
  void DialAndFlags();
  void ApplyContext();
  bool Decide(bool answer);

  const Configuration* cfg_;
  CompileCounters* counters_;
  uint16_t target_ = 0;
  char separator_[4] = {};
  size_t separatorLength_ = 0;
  uint8_t defaultExclusion_ = 0;
  uint16_t listKind_ = kListNodelist;

  std::array<KeywordTable, kTableCount> tables_{};
  uint16_t bossCode_ = 0;
  KeywordRow row_;  // the row of the current line, as host flags may have changed it
  // The node-table override that supplied data for the current line, which
  // stripping keeps.
  const NodeEntry* override_ = nullptr;

  NodeRecord record_;
  ParserState state_;
  ZoneStatistics zones_;

  char line_[kLineBufferLength + 1] = {};
  size_t lineLength_ = 0;
  size_t leadingSkipped_ = 0;  // characters dropped in front of the cleaned line
  // Bit i set: the cleaned line holds a comma at offset i.
  uint64_t commas_[(kLineBufferLength + 1) / 64 + 1] = {};

  EntryStep* step_ = nullptr;

  // The codes of short flags, by their text: most lines repeat the same few
  // dozen flags, whose code would otherwise be summed byte by byte each time.
  struct FlagCodeSlot {
    uint64_t Key = 0;  // the flag's characters, zero-padded; 0 = empty slot
    uint16_t Code = 0;
  };
  static constexpr size_t kFlagCodeSlots = 1024;
  std::array<FlagCodeSlot, kFlagCodeSlots> flagCodes_{};
  uint16_t FlagCode(const FlagText& flag);

  // The numbers AddressText holds now (-1: the column is not written yet).
  std::array<int32_t, 4> addressColumns_ = {-1, -1, -1, -1};

  char pointLine_[kPointLineLength + 1] = {};
};

// Writes the two lines of a malformed line (list name, line number and the
// text of the status, then the line itself) and counts a warning. Statuses 0
// and 1 write nothing.
void ReportLineError(RunReport& report, std::string_view line, std::string_view listName, int32_t lineNumber,
                     uint8_t status);

// A letter that starts a word upper case, every other letter lower case;
// anything but a letter starts a word ("O'NEIL-SMITH" is "O'Neil-Smith").
void CapitaliseWords(char* text, size_t length);

// The text ReportLineError gives a status ("Invalid line" and so on; other
// statuses as their number).
std::string ParseStatusText(uint8_t status);

}  // namespace tx
