// A list line after the steps that need nothing but the line itself.
//
// Lexing cleans the line, splits it into its fields and flags, builds the
// sysop forms and finds the flag codes; it reads no parser state, so lines
// can be lexed ahead of time and on other threads. Resolving (the keyword
// row, the address words, the node table, the dial table, the context of the
// lines above, the format's record) stays with the parser and runs line by
// line in list order.
#pragma once

#include <array>
#include <cstdint>

#include "nodelist/node_record.h"

namespace tx {

inline constexpr size_t kLineBufferLength = 511;

// How far lexing got with a line.
enum class LexStage : uint8_t {
  Empty,      // nothing left after cleaning: no entry, no message
  UserLine,   // a user-list line; it is read when it is resolved
  Keyword,    // only the keyword is known (no comma, unknown, or an ignored line)
  Boss,       // a Boss line; Status 0 or the status of its malformed address
  Number,     // field 2 is malformed (Status)
  Fields,     // field 2 read; Status is 0 or the status of the first bad field
};

// Characters of short flags and their codes, for one thread.
class FlagCodeCache {
 public:
  uint16_t Code(const FlagText& flag);

 private:
  struct Slot {
    uint64_t Key = 0;  // the flag's characters, zero-padded; 0 = empty slot
    uint16_t Code = 0;
  };
  static constexpr size_t kSlots = 1024;
  std::array<Slot, kSlots> slots_{};
};

// What lexing leaves of the record, packed: lexed lines are handed from one
// thread to another, and the few bytes a line uses cross over instead of
// the whole record.
struct LexedTexts {
  static constexpr int kTexts = 6;  // SortName, SystemName, Location, Sysop, Phone, DialString
  uint8_t TextLength[kTexts] = {};
  uint8_t FlagSlots = 0;
  uint8_t SysopIsAddress = 0;
  uint8_t SystemIsAddress = 0;
  char TimeFlag[2] = {};
  uint16_t Baud = 9600;
  uint16_t UserFlagsSeen = 0;
  uint16_t Cost = 0;
  uint16_t MsgFee = 0;
  uint8_t FlagLength[kFlagSlots] = {};
  // With room behind the last text for copies of a fixed size.
  static constexpr size_t kCopySlack = kEntryTextLength + 1;
  // The texts and flags one after the other, each with its terminator.
  char Bytes[kTexts * (kEntryTextLength + 1) + kFlagSlots * (kFlagTextLength + 1) + kCopySlack];
  static_assert(sizeof(Bytes) >= kLineBufferLength);

  // Returns the bytes of Bytes it used.
  size_t Pack(const NodeRecord& record);
  // Into `record`, whose other fields are left as they are.
  void UnpackInto(NodeRecord& record) const;
};

struct LexedLine {
  // What resolving reads first.
  LexStage Stage = LexStage::Empty;
  uint8_t Status = 0;
  uint16_t KeywordCode = 0;
  uint16_t Number = 0;  // field 2
  // The address of a Boss line (zone, net, node) or of a POINTS24 Host line.
  bool AddressRead = false;  // of a POINTS24 Host line
  bool AddressHasZone = false;
  uint16_t AddressWords[4] = {};
  uint32_t SystemFieldOffset = 0;  // in the line as handed over
  // The dial string, cost and fee of the line's own phone are in Texts.
  bool DialReady = false;
  // The codes of the line's own flags, when they could be found here, zero
  // after the last.
  bool LineCodesValid = false;
  uint8_t LineCodeCount = 0;
  std::array<uint16_t, kFlagSlots> LineCodes{};
  // What the format's entry step prepared from the lexed fields.
  uint8_t PreparedLength = 0;
  uint8_t Prepared[160];
  // The texts, flags, baud rate and the time and user flags read; Kind,
  // Level and the address words are the resolver's.
  LexedTexts Texts;
  // A user-list line is read when it is resolved: its cleaned text is kept
  // in Texts.Bytes, behind the (empty) texts.
  uint16_t UserLineOffset = 0;
  uint16_t UserLineLength = 0;
};

// A line as cleaned, and where its commas are.
struct CleanedLine {
  // With room for stores of sixteen characters at a time and for copies of
  // a whole record text from anywhere in the line.
  char Line[kLineBufferLength + 1 + kEntryTextLength + 1] = {};
  uint32_t Length = 0;
  uint32_t LeadingSkipped = 0;  // characters dropped in front of the cleaned line
  // Bit i set: the cleaned line holds a comma at offset i.
  uint64_t Commas[(kLineBufferLength + 1) / 64 + 1] = {};
};

// What one lexing thread keeps from line to line: the lines it lexes are
// cleaned and taken apart here, and only what resolving needs goes into the
// lexed line.
struct LexWorkspace {
  FlagCodeCache Codes;
  CleanedLine Clean;
  NodeRecord Record;  // the record of the line being lexed
};

}  // namespace tx
