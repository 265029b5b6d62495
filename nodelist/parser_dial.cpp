// Flag codes, zone statistics and the dial translation of the phone.
#include <algorithm>
#include <cstring>

#include "common/crc16.h"
#include "nodelist/parser.h"

namespace tx {

namespace {

bool ValidPosition(int32_t position, const DialTableData& table) {
  return position >= 0 && static_cast<size_t>(position) < table.Entries.size();
}

}  // namespace

void NodelistParser::DialAndFlags(const LexedLine& lexed) {
  // The line's own codes go over the first entries; codes an override supplied
  // beyond them stay. Slots the host-flag scan emptied are passed over, so
  // that the flags after them still count.
  if (lexed.LineCodesValid) {
    if (override_ == nullptr || override_->FlagHashes.empty()) {
      // Nothing beyond them: the codes (zero after the last) in one block,
      // which the reads of the record soon after can take straight from it.
      std::memcpy(record_.FlagCodes.data(), lexed.LineCodes.data(), sizeof record_.FlagCodes);
    } else {
      std::copy_n(lexed.LineCodes.begin(), lexed.LineCodeCount, record_.FlagCodes.begin());
    }
  } else {
    int codes = 0;
    for (int i = 0; i < record_.FlagSlots; ++i) {
      const FlagText& flag = record_.Flags[static_cast<size_t>(i)];
      if (!flag.Empty()) record_.FlagCodes[static_cast<size_t>(codes++)] = own_->Codes.Code(flag);
    }
  }

  if (record_.Zone > zones_.HighestZone) zones_.HighestZone = record_.Zone;
  if (record_.Zone < 256) zones_.ZonesBelow256[record_.Zone / 8] |= static_cast<uint8_t>(1u << (record_.Zone % 8));

  // The dial string of the line's own phone was found when the line was
  // lexed; an override's phone is translated here.
  if (lexed.DialReady && (override_ == nullptr || override_->Phone.empty())) return;
  Dial(record_);
}

void NodelistParser::Dial(NodeRecord& record) const {
  std::string_view phone = record.Phone.View();
  if (phone.empty()) {
    record.DialString.Clear();
    record.Cost = record.MsgFee = 0;
    return;
  }

  const DialTableData& table = cfg_->DialTable;
  const DialEntry* dial = nullptr;
  const DialEntry* cost = nullptr;
  const char first = phone[0];
  const bool digit = first >= '0' && first <= '9';
  const int32_t start = table.Index[digit ? 3 + (first - '0') : 2];
  if (ValidPosition(start, table)) {
    bool groupReached = false;
    for (size_t i = static_cast<size_t>(start); i < table.Entries.size(); ++i) {
      const DialEntry& entry = table.Entries[i];
      if (entry.Pattern.empty() || entry.Pattern[0] != first) {
        // The entries of all other first characters share one group; those of
        // this character lie together somewhere in it.
        if (!digit && !groupReached) continue;
        break;
      }
      groupReached = true;
      if (phone.substr(0, entry.Pattern.size()) != entry.Pattern) continue;
      if (dial == nullptr && (entry.Flags & kDialDial) != 0) dial = &entry;
      if (cost == nullptr && (entry.Flags & kDialCost) != 0) cost = &entry;
      if (dial != nullptr && cost != nullptr) break;
    }
  }
  if (ValidPosition(table.Index[0], table)) {
    const DialEntry& fallback = table.Entries[static_cast<size_t>(table.Index[0])];
    if (dial == nullptr) dial = &fallback;
    if (cost == nullptr) cost = &fallback;
  }

  record.Cost = cost != nullptr ? static_cast<uint16_t>(cost->Cost) : 0;
  record.MsgFee = cost != nullptr ? static_cast<uint16_t>(cost->Fee) : 0;
  record.DialString.Clear();
  if (dial == nullptr) {
    record.DialString.Assign(phone);
    return;
  }
  size_t matched = dial->Pattern.size() <= phone.size() && phone.substr(0, dial->Pattern.size()) == dial->Pattern
                       ? dial->Pattern.size()
                       : 0;
  record.DialString.Assign(dial->Replacement);
  record.DialString.Append(phone.substr(matched));
}

}  // namespace tx
