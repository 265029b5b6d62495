// Resolving the fields of nodelist and point-list lines: the keyword row in
// the context of the lines above, the address words, and the host flags of
// DK-POINT lists.
#include <cstring>

#include "nodelist/address_scan.h"
#include "nodelist/parser.h"

namespace tx {

namespace {

// Only the text is folded to upper case, so the prefix must be given in capitals: "Hub1" matches
// "HUB", but nothing in lower case matches "hub".
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool NodelistParser::ResolveFields(LexedLine& lexed) {
  // A line without a comma has no keyword.
  if (lexed.Stage == LexStage::Keyword && lexed.Status == kInvalidKeyword) return Fail(kInvalidKeyword);
  // Depends on the lines above through InBoss, so it has to come before that is reset below:
  // "HOLD,5" is point 5 inside a Boss section of a nodelist, but node 5 outside one.
  const KeywordRow* row = LookUpKeyword(lexed.KeywordCode);
  if (row == nullptr) return Fail(kInvalidKeyword);
  // A copy, because ScanHostFlags rewrites kind, context and level for this one line while the
  // shared table must stay as built.
  row_ = *row;
  if (row_.Kind == kEntryIgnored) return false;
  if (row_.Kind == kEntryBoss) return ResolveBossLine(lexed);
  // A node-level line ends the Boss section; point lines leave it open.
  if (row_.Kind >= kEntryNode && row_.Kind <= kEntryDown) state_.InBoss = false;

  // An unreadable number leaves the lexer at an earlier stage. Failures in later fields keep the
  // stage Fields and are reported only after the address has been set.
  if (lexed.Stage != LexStage::Fields) return Fail(kInvalidAddress);
  const uint16_t number = lexed.Number;
  switch (row_.Number) {
    // "ZONE,2" gives 2:2/0.0: the zone's number is its net as well.
    case Sets::ZoneAndNet:
      record_.Zone = record_.Net = number;
      record_.Node = record_.Point = 0;
      break;
    case Sets::Net:
      record_.Net = number;
      record_.Node = record_.Point = 0;
      break;
    case Sets::Node:
    case Sets::NodeThenAddress:
    case Sets::NodeThenHostFlags:
      record_.Node = number;
      record_.Point = 0;
      break;
    case Sets::Point: record_.Point = number; break;
    case Sets::Nothing:
    case Sets::BossAddress: break;
  }
  record_.Kind = row_.Kind;
  record_.Level = row_.Level;
  state_.SystemFieldOffset = lexed.SystemFieldOffset;

  if (row_.Number == Sets::NodeThenAddress) {
    // The boss address, unless the lexer stopped at it.
    if (!lexed.AddressRead) return Fail(kInvalidAddress);
    // An address without a zone keeps the zone already in the record.
    if (lexed.AddressHasZone) record_.Zone = lexed.AddressWords[0];
    record_.Net = lexed.AddressWords[1];
    record_.Node = lexed.AddressWords[2];
    record_.Point = lexed.AddressWords[3];
    if (cfg_->Points24Host != 1) ++state_.ExcludeMark;
  }
  if (lexed.Status != kParseFine) return Fail(lexed.Status);

  if (listKind_ == kListDkPoint && record_.Kind < kEntryPoint) {
    if (row_.Number == Sets::NodeThenHostFlags && !ScanHostFlags()) return false;
    if (cfg_->PointsDkHost != 1) ++state_.ExcludeMark;
  }

  // Counted after the host-flag scan, so that a Host line flagged HUB counts as a hub.
  ++counters_->Kind[record_.Kind];
  return true;
}

// Returns false even on success: the line only sets the context for its points and goes no further
// as an entry. A bad address leaves InBoss as it was.
bool NodelistParser::ResolveBossLine(const LexedLine& lexed) {
  if (lexed.Status != kParseFine) return Fail(lexed.Status);
  record_.Zone = lexed.AddressWords[0];
  record_.Net = lexed.AddressWords[1];
  record_.Node = lexed.AddressWords[2];
  record_.Point = 0;
  record_.Kind = kEntryBoss;
  record_.Level = row_.Level;
  state_.InBoss = true;
  // The boss is the parent of the points that follow.
  state_.Context[0].AssignFrom(record_);
  return false;
}

// Markers are cleared in place, which leaves gaps between the remaining flags. Of several kind
// markers the last one wins: "HUB,PVT" ends as kEntryPvt with level 1.
bool NodelistParser::ScanHostFlags() {
  int used = 0;
  while (used < kFlagSlots && !record_.Flags[used].Empty()) ++used;

  for (int i = 0; i < used; ++i) {
    FlagText& flag = record_.Flags[i];
    std::string_view text = flag.View();
    if (StartsWithNoCase(text, "BOSS:")) {
      address_scan::Address boss;
      // Starts behind the five characters of "BOSS:"; the address must reach the end of the flag,
      // or the line fails.
      size_t pos = 5;
      if (!address_scan::ScanBossAddress(text.data(), pos, text.size(), '\0', boss) || pos != text.size()) {
        return Fail(kInvalidAddress);
      }
      if (boss.ZoneGiven) record_.Zone = boss.Zone;
      record_.Net = boss.Net;
      record_.Node = boss.Node;
      record_.Point = boss.Point;
      if (cfg_->PointsDkHost != 1) ++state_.ExcludeMark;
    } else if (StartsWithNoCase(text, "HUB")) {
      row_.Kind = kEntryHub, row_.Context = Action::HubThis, row_.Level = 2;
    } else if (StartsWithNoCase(text, "NC")) {
      row_.Kind = kEntryHost, row_.Context = Action::HubClear, row_.Level = 3;
    } else if (StartsWithNoCase(text, "PVT")) {
      row_.Kind = kEntryPvt, row_.Context = Action::Strip, row_.Level = 1;
    } else if (StartsWithNoCase(text, "HOLD")) {
      row_.Kind = kEntryHold, row_.Context = Action::Strip, row_.Level = 1;
    } else if (text.size() == 4 && StartsWithNoCase(text, "DOWN")) {
      // Unlike the prefixes above, this must be the whole flag: "DOWNX" stays an ordinary flag.
      row_.Kind = kEntryDown, row_.Context = Action::Strip, row_.Level = 1;
    } else if (!StartsWithNoCase(text, "SRV") && !StartsWithNoCase(text, "CHG") && !StartsWithNoCase(text, "BBS")) {
      // SRV, CHG and BBS are dropped without changing the kind; unknown flags stay.
      continue;
    }
    flag.Clear();
  }
  // ResolveFields filled these before the scan, so they are set again from the changed row.
  record_.Kind = row_.Kind;
  record_.Level = row_.Level;

  // A lone "U" that is now the last flag announced user flags of which none
  // are left once the markers are out.
  for (int i = used - 1; i >= 0; --i) {
    if (record_.Flags[i].Empty()) continue;
    if (record_.Flags[i].View() == "U") {
      record_.Flags[i].Clear();
      record_.UserFlagsSeen = 0;
    }
    break;
  }
  return true;
}

}  // namespace tx
