// The four keyword tables: what the first field of a line stands for in each
// list form.
#include <iterator>
#include <string_view>

#include "common/crc16.h"
#include "nodelist/parser.h"

namespace tx {

void NodelistParser::BuildKeywordTables() {
  struct RowText {
    std::string_view Keyword;
    uint8_t Kind;
    Sets Number;
    Action Context;
    uint8_t Level;
  };

  static constexpr RowText kNodelistRows[] = {
      {"", kEntryNode, Sets::Node, Action::None, 1},
      {"PVT", kEntryPvt, Sets::Node, Action::Strip, 1},
      {"HOLD", kEntryHold, Sets::Node, Action::Strip, 1},
      {"DOWN", kEntryDown, Sets::Node, Action::Strip, 1},
      {"HUB", kEntryHub, Sets::Node, Action::HubThis, 2},
      {"HOST", kEntryHost, Sets::Net, Action::HubClear, 3},
      {"BOSS", kEntryBoss, Sets::BossAddress, Action::None, 1},
      {"POINT", kEntryPoint, Sets::Point, Action::None, 0},
      {"REGION", kEntryRegion, Sets::Net, Action::HubClear, 4},
      {"ZONE", kEntryZone, Sets::ZoneAndNet, Action::HubClear, 5},
  };
  // Inside a Boss section the lines are the boss's points.
  static constexpr RowText kBossRows[] = {
      {"", kEntryPoint, Sets::Point, Action::None, 0},
      {"HOLD", kEntryHoldPoint, Sets::Point, Action::Strip, 0},
      {"DOWN", kEntryDownPoint, Sets::Point, Action::Strip, 0},
      {"BOSS", kEntryBoss, Sets::BossAddress, Action::None, 1},
  };
  // A POINTS24 Host line names its boss in field 3; Region lines carry nothing
  // a point list needs.
  static constexpr RowText kPoints24Rows[] = {
      {"", kEntryPoint, Sets::Point, Action::None, 0},
      {"HOLD", kEntryHoldPoint, Sets::Point, Action::Strip, 0},
      {"DOWN", kEntryDownPoint, Sets::Point, Action::Strip, 0},
      {"PVT", kEntryPvtPoint, Sets::Point, Action::Strip, 0},
      {"REGION", kEntryIgnored, Sets::Nothing, Action::None, 0},
      {"HOST", kEntryNode, Sets::NodeThenAddress, Action::None, 1},
      {"ZONE", kEntryZone, Sets::ZoneAndNet, Action::HubClear, 5},
  };
  // A DK-POINT Host line says in its flags who its boss is and what kind of
  // node it is.
  static constexpr RowText kDkPointRows[] = {
      {"", kEntryPoint, Sets::Point, Action::None, 0},
      {"HOLD", kEntryHoldPoint, Sets::Point, Action::Strip, 0},
      {"DOWN", kEntryDownPoint, Sets::Point, Action::Strip, 0},
      {"HOST", kEntryNode, Sets::NodeThenHostFlags, Action::None, 1},
      {"REGION", kEntryRegion, Sets::Net, Action::HubClear, 4},
      {"ZONE", kEntryZone, Sets::ZoneAndNet, Action::HubClear, 5},
  };

  static_assert(std::size(kNodelistRows) <= kMaxRows && std::size(kPoints24Rows) <= kMaxRows &&
                std::size(kDkPointRows) <= kMaxRows);
  auto fill = [](KeywordTable& table, const auto& rows) {
    table.Count = 0;
    for (const RowText& text : rows) {
      table.Rows[table.Count++] = {KeywordCode(text.Keyword), text.Kind, text.Number, text.Context, text.Level};
    }
  };
  fill(tables_[kNodelistTable], kNodelistRows);
  fill(tables_[kBossTable], kBossRows);
  fill(tables_[kPoints24Table], kPoints24Rows);
  fill(tables_[kDkPointTable], kDkPointRows);
  bossCode_ = KeywordCode("BOSS");
}

const NodelistParser::KeywordRow* NodelistParser::FindKeyword(int table, uint16_t code) const {
  const KeywordTable& t = tables_[table];
  for (int i = 0; i < t.Count; ++i) {
    if (t.Rows[i].Code == code) return &t.Rows[i];
  }
  return nullptr;
}

const NodelistParser::KeywordRow* NodelistParser::LookUpKeyword(uint16_t code) const {
  if (state_.InBoss || code == bossCode_) {
    if (const KeywordRow* row = FindKeyword(kBossTable, code)) return row;
    // The boss table knows no node-level lines: such a line ends the section
    // and is what the list's own table says it is.
  }
  return FindKeyword(ListTable(), code);
}

int NodelistParser::ListTable() const {
  switch (listKind_) {
    case kListPoints24: return kPoints24Table;
    case kListDkPoint: return kDkPointTable;
    default: return kNodelistTable;
  }
}

}  // namespace tx
