// What an entry takes from the entries above it, and what it leaves for the
// entries below.
#include <algorithm>

#include "nodelist/parser.h"

namespace tx {

void NodelistParser::ApplyContext() {
  if (row_.Context == Action::HubClear) state_.CurrentHub = 0;
  if (row_.Context == Action::HubThis) state_.CurrentHub = record_.Node;

  // Private, held and down systems are not called directly: the line's phone,
  // speed and flags go, so that routing can fill them in from above. What the
  // node table supplied for such a system is meant to be used and stays.
  if (row_.Context == Action::Strip || (record_.Kind >= kEntryPoint && cfg_->ClearPoints != 0)) {
    if (override_ == nullptr || override_->Phone.empty()) {
      record_.Phone.Clear();
      record_.DialString.Clear();
      record_.Cost = record_.MsgFee = 0;
    }
    record_.Baud = 9600;
    record_.ClearFlags();
    std::memset(record_.FlagCodes.data(), 0, sizeof record_.FlagCodes);
    TakeOverrideFlagCodes();
  }

  const int level = std::min<int>(record_.Level, kContextLevels - 1);
  const NodeRecord& parent = state_.Context[level];
  record_.BossNet = parent.Net;
  record_.BossNode = parent.Node;

  if (cfg_->UseRouting != 0) {
    if (record_.SystemName.Empty() && !parent.SystemName.Empty() && parent.SystemIsAddress == 0) {
      record_.SystemName.Assign("-r-");
      record_.SystemName.Append(parent.SystemName.View());
    }
    if (record_.Location.Empty() && !parent.Location.Empty()) {
      record_.Location.Assign("-r-");
      record_.Location.Append(parent.Location.View());
    }
    if (record_.Phone.Empty() && !parent.Phone.Empty()) {
      record_.Baud = parent.Baud;
      record_.Cost = parent.Cost;
      record_.MsgFee = parent.MsgFee;
      record_.CopyFlagsFrom(parent);
      record_.FlagCodes = parent.FlagCodes;
      record_.Phone.CopyFrom(parent.Phone);
      record_.DialString.CopyFrom(parent.DialString);
    }
  }

  // The entries below read of a level only its address and, with routing,
  // what they may take over: only that is kept, instead of a copy of the
  // whole record.
  for (int l = level; l >= 1; --l) {
    NodeRecord& saved = state_.Context[l - 1];
    saved.Zone = record_.Zone;
    saved.Net = record_.Net;
    saved.Node = record_.Node;
    saved.Point = record_.Point;
    if (cfg_->UseRouting == 0) continue;
    saved.SystemName.CopyFrom(record_.SystemName);
    saved.SystemIsAddress = record_.SystemIsAddress;
    saved.Location.CopyFrom(record_.Location);
    saved.Phone.CopyFrom(record_.Phone);
    saved.DialString.CopyFrom(record_.DialString);
    saved.Baud = record_.Baud;
    saved.Cost = record_.Cost;
    saved.MsgFee = record_.MsgFee;
    saved.FlagCodes = record_.FlagCodes;
    // The flags only matter to an entry without a phone of its own, which
    // takes them from a parent with one.
    if (!record_.Phone.Empty())
      saved.CopyFlagsFrom(record_);
    else
      saved.ClearFlags();
  }
}

}  // namespace tx
