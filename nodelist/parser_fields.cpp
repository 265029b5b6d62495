// Cleaning a line and reading the fields of nodelist and point-list lines.
#include <cstring>

#include "common/crc16.h"
#include "nodelist/parser.h"

namespace tx {

namespace {

constexpr uint16_t kPhoneTargets = kTargetV7 | kTargetFd;

// An unsigned decimal number of at least one digit and at most 65535.
bool ScanNumber(const char* s, size_t& pos, size_t end, uint16_t& value) {
  uint32_t v = 0;
  size_t start = pos;
  while (pos < end && s[pos] >= '0' && s[pos] <= '9') {
    v = v * 10 + static_cast<uint32_t>(s[pos] - '0');
    if (v > 0xFFFF) return false;
    ++pos;
  }
  value = static_cast<uint16_t>(v);
  return pos > start;
}

struct Address {
  bool ZoneGiven = false;
  uint16_t Zone = 0, Net = 0, Node = 0, Point = 0;
};

// An address with optional zone and point, [zone:]net/node[.point], as point
// lists name their bosses; the node and the point end at `stop` (passed over)
// or at the end.
bool ScanBossAddress(const char* s, size_t& pos, size_t end, char stop, Address& a) {
  uint16_t first = 0;
  if (!ScanNumber(s, pos, end, first)) return false;
  if (pos < end && s[pos] == ':') {
    a.ZoneGiven = true;
    a.Zone = first;
    ++pos;
    if (!ScanNumber(s, pos, end, a.Net)) return false;
  } else {
    a.Net = first;
  }
  if (pos >= end || s[pos] != '/') return false;
  ++pos;
  if (!ScanNumber(s, pos, end, a.Node)) return false;
  if (pos < end && s[pos] == '.') {
    ++pos;
    if (!ScanNumber(s, pos, end, a.Point)) return false;
  }
  if (pos < end) {
    if (s[pos] != stop) return false;
    ++pos;
  }
  return true;
}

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

// One text field up to its ",": surrounding spaces dropped, cut at 63
// characters. False when the line ends before the ",".
bool NodelistParser::ReadTextField(size_t& pos, EntryText& out, bool upper, uint8_t* atSign) {
  const size_t stop = NextComma(pos);
  if (stop >= lineLength_) return false;
  const char* s = line_;
  size_t b = pos, e = stop;
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  if (atSign != nullptr && std::memchr(s + b, '@', e - b) != nullptr) *atSign = 1;
  const size_t n = e - b < EntryText::kCapacity ? e - b : EntryText::kCapacity;
  std::memcpy(out.Text, s + b, n);
  out.Text[n] = 0;
  out.Length = static_cast<uint32_t>(n);
  if (upper) {
    for (size_t i = 0; i < n; ++i) {
      const auto c = static_cast<unsigned char>(out.Text[i]);
      // Branch-free: names mix both cases letter by letter.
      out.Text[i] = static_cast<char>(c - (static_cast<unsigned>(c - 'a') < 26u ? 32 : 0));
    }
  }
  pos = stop + 1;
  return true;
}

bool NodelistParser::ParseFields() {
  const char* s = line_;
  const size_t end = lineLength_;

  const size_t keywordLength = NextComma(0);
  if (keywordLength >= end) return Fail(kInvalidKeyword);
  const KeywordRow* row = LookUpKeyword(KeywordCode({s, keywordLength}));
  if (row == nullptr) return Fail(kInvalidKeyword);
  row_ = *row;
  if (row_.Kind == kEntryIgnored) return false;
  size_t pos = keywordLength + 1;
  if (row_.Kind == kEntryBoss) return ParseBossLine(pos);
  if (row_.Kind >= kEntryNode && row_.Kind <= kEntryDown) state_.InBoss = false;

  uint16_t number = 0;
  if (!ScanNumber(s, pos, end, number) || pos >= end || s[pos] != ',') return Fail(kInvalidAddress);
  ++pos;
  switch (row_.Number) {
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
  state_.SystemFieldOffset = static_cast<uint32_t>(leadingSkipped_ + pos);

  if (row_.Number == Sets::NodeThenAddress) {
    Address boss;
    if (!ScanBossAddress(s, pos, end, ',', boss)) return Fail(kInvalidAddress);
    if (boss.ZoneGiven) record_.Zone = boss.Zone;
    record_.Net = boss.Net;
    record_.Node = boss.Node;
    record_.Point = boss.Point;
    if (cfg_->Points24Host != 1) ++state_.ExcludeMark;
  } else if (!ReadTextField(pos, record_.SystemName, false, &record_.SystemIsAddress)) {
    return Fail(kInvalidLine);
  }
  if (!ReadTextField(pos, record_.Location, false, nullptr)) return Fail(kInvalidLine);
  if (!ReadTextField(pos, record_.Sysop, true, &record_.SysopIsAddress)) return Fail(kInvalidLine);

  if ((target_ & kPhoneTargets) != 0 || listKind_ == kListDkPoint) {
    if (!ReadTextField(pos, record_.Phone, false, nullptr)) return Fail(kInvalidLine);
    // "-Unpublished-" and the like: no number to dial.
    if (record_.Phone.Length != 0 && record_.Phone.Text[0] == '-') record_.Phone.Clear();

    uint32_t baud = 0;
    size_t digits = 0;
    for (; pos < end && s[pos] != ','; ++pos, ++digits) {
      if (s[pos] < '0' || s[pos] > '9') return Fail(kInvalidBaudrate);
      baud = baud * 10 + static_cast<uint32_t>(s[pos] - '0');
      if (baud > 0xFFFF) return Fail(kInvalidBaudrate);
    }
    record_.Baud = digits == 0 ? 9600 : static_cast<uint16_t>(baud);
    if (pos < end) {
      ++pos;
      // No modem runs at an odd speed: followed by flags, such a field is
      // taken for a damaged line. A trailing comma alone is no flag.
      if (pos < end && (record_.Baud & 1) != 0) return Fail(kInvalidBaudrate);
      ParseFlags(pos);
    }

    if (listKind_ == kListDkPoint && record_.Kind < kEntryPoint) {
      if (row_.Number == Sets::NodeThenHostFlags && !ScanHostFlags()) return false;
      if (cfg_->PointsDkHost != 1) ++state_.ExcludeMark;
    }
  }

  ++counters_->Kind[record_.Kind];
  return true;
}

bool NodelistParser::ParseBossLine(size_t pos) {
  const char* s = line_;
  const size_t end = lineLength_;
  uint16_t zone = 0, net = 0, node = 0;
  if (!ScanNumber(s, pos, end, zone) || pos >= end || s[pos] != ':') return Fail(kInvalidAddress);
  ++pos;
  if (!ScanNumber(s, pos, end, net) || pos >= end || s[pos] != '/') return Fail(kInvalidAddress);
  ++pos;
  if (!ScanNumber(s, pos, end, node) || (pos < end && s[pos] != ',' && s[pos] != '.')) {
    return Fail(kInvalidAddress);
  }
  record_.Zone = zone;
  record_.Net = net;
  record_.Node = node;
  record_.Point = 0;
  record_.Kind = kEntryBoss;
  record_.Level = row_.Level;
  state_.InBoss = true;
  // The boss is the parent of the points that follow.
  state_.Context[0].AssignFrom(record_);
  return false;
}

bool NodelistParser::ScanHostFlags() {
  int used = 0;
  while (used < kFlagSlots && !record_.Flags[used].Empty()) ++used;

  for (int i = 0; i < used; ++i) {
    FlagText& flag = record_.Flags[i];
    std::string_view text = flag.View();
    if (StartsWithNoCase(text, "BOSS:")) {
      Address boss;
      size_t pos = 5;
      if (!ScanBossAddress(text.data(), pos, text.size(), '\0', boss) || pos != text.size()) {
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
      row_.Kind = kEntryDown, row_.Context = Action::Strip, row_.Level = 1;
    } else if (!StartsWithNoCase(text, "SRV") && !StartsWithNoCase(text, "CHG") && !StartsWithNoCase(text, "BBS")) {
      continue;
    }
    flag.Clear();
  }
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
