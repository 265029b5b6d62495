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
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/run_report.h"
#include "config/configuration.h"
#include "nodelist/compile_counters.h"
#include "nodelist/lexed_line.h"
#include "nodelist/node_record.h"

namespace tx {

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
  // Context levels 1 to 6 at indexes 0 to 5. A level keeps of its entry what
  // the entries below read: the address words and, with UseRouting, the
  // system name, location, phone, dial string, baud rate, cost, fee, flag
  // codes and (when it has a phone) the flags.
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

  // Optional: the part of the step that needs nothing but the line's own
  // fields, done when the line is lexed (possibly on another thread, so it
  // must not change the step). It writes at most kPreparedBytes to `out` and
  // returns how many; they come back to TakePrepared with the same line.
  static constexpr size_t kPreparedBytes = sizeof(LexedLine::Prepared);
  virtual size_t Prepare(const NodeRecord& lexed, uint8_t* out) const { return 0; }
  // Take, with what Prepare gave for this line (nothing for lines it did not
  // see, such as user-list lines).
  virtual bool TakePrepared(NodeRecord& entry, uint16_t currentHub, uint8_t excludeMark,
                            std::span<const uint8_t> prepared) {
    return Take(entry, currentHub, excludeMark);
  }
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

  // ParseLine in its two steps, for readers that lex lines ahead of time or
  // on other threads. LexLine reads nothing but the line, the list kind and
  // the target of the current compilation (and changes nothing of the
  // parser), so any number of threads may call it at once, each with a cache
  // of its own, while no list is started and no compilation begun.
  // ResolveLine then takes the lexed lines in list order and answers as
  // ParseLine does; it may change the lexed line.
  void LexLine(const char* line, LexedLine& lexed, LexWorkspace& workspace) const;
  bool ResolveLine(LexedLine& lexed);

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
  // The keyword table of the list kind in force.
  int ListTable() const;
  void ResetList(uint16_t listKind, uint16_t defaultZone);
  void TakeLexedRecord(const LexedLine& lexed);

  void LexFields(LexedLine& lexed, LexWorkspace& workspace) const;
  void LexFlags(const CleanedLine& clean, NodeRecord& record, size_t pos) const;
  // upperCased: the sysop field was read in upper case already.
  void SysopForms(NodeRecord& record, bool upperCased = false) const;

  bool Fail(uint8_t status);
  bool ResolveFields(LexedLine& lexed);
  bool ResolveBossLine(const LexedLine& lexed);
  bool ScanHostFlags();
  bool ParseUserLine(const LexedLine& lexed);
  void ApplyNodeTable();
  void TakeOverrideFlagCodes();
  void DialAndFlags(const LexedLine& lexed);
  // The dial string, cost and fee of the record's phone.
  void Dial(NodeRecord& record) const;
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

  EntryStep* step_ = nullptr;

  // ParseLine's own lexed line and lexing state, and the flag codes of the
  // lines whose codes are found when they are resolved: some 40 KB, kept off
  // the stack that holds the parser.
  struct OwnLexing {
    LexedLine Lexed;
    LexWorkspace Workspace;
    FlagCodeCache Codes;
  };
  std::unique_ptr<OwnLexing> own_;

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
