// The parsed form of one list line, as every index writer reads it: the kind
// of entry, the address and the texts, flags and numbers of the line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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
    std::memset(FlagCodes.data(), 0, sizeof FlagCodes);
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

}  // namespace tx
