// The BAUDRATE, NODEFLAG and MODEMTYPE blocks: what a nodelist flag means.
// The three share one entry per flag name, so one flag may get a node-flag
// bit, a modem bit and a baud rate from different blocks.
#include <bit>

#include "common/fileops.h"
#include "setup/reader/keyword_handlers.h"
#include "setup/reader/reader_messages.h"
#include "setup/reader/value_forms.h"

namespace tx {

namespace {

constexpr size_t kFlagNameWidth = 11;       // the modem source record holds char[12]
constexpr uint16_t kReservedNodeBits = 0x101F;  // Hub, Host, Region, Zone, CM and Point
constexpr uint16_t kCmValue = 16;

bool Reject(ReaderContext& c, int detail) {
  c.detail = detail;
  return false;
}

// "B" and a bit number, or the value itself.
bool ParseBitValue(std::string_view word, unsigned maxBit, int bitDetail, uint32_t& value, int& detail) {
  if (!word.empty() && (word[0] == 'B' || word[0] == 'b')) {
    uint32_t bit = 0;
    if (!ParseNumber(word.substr(1), bit) || bit > maxBit) {
      detail = bitDetail;
      return false;
    }
    value = 1u << bit;
    return true;
  }
  if (!ParseNumber(word, value)) {
    detail = kDetailValue;
    return false;
  }
  return true;
}

// Finds or makes the entry of a flag; the caller merges into a copy and
// stores it only when the line is accepted.
FlagLine CurrentEntry(ReaderContext& c, const std::string& key) {
  if (FlagLine* have = c.entries.Flags.Find(key)) return *have;
  FlagLine entry;
  entry.Name = key;
  return entry;
}

void Store(ReaderContext& c, const std::string& key, const FlagLine& entry) {
  if (FlagLine* have = c.entries.Flags.Find(key))
    *have = entry;
  else
    c.entries.Flags.Add(key, entry);
}

bool FlagName(ReaderContext& c, const LineWords& w, std::string& key) {
  key = UpperCase(w[1]);
  if (key.size() > kFlagNameWidth) return Reject(c, kDetailValue);
  return true;
}

}  // namespace

bool HandleBaudrate(ReaderContext& c, const LineWords& w) {
  if (!w.IsBody()) return w.Count() == 1;
  if (w.Count() < 2) return Reject(c, kDetailFlagBaud);
  std::string key;
  if (!FlagName(c, w, key)) return false;
  uint32_t baud = 0;
  if (!ParseNumber(w[2], baud)) return Reject(c, kDetailFlagBaud);
  FlagLine entry = CurrentEntry(c, key);
  if (!MergeValue(entry.Baud, baud)) return Reject(c, kDetailBaudDifferent);
  Store(c, key, entry);
  return true;
}

bool HandleNodeFlag(ReaderContext& c, const LineWords& w) {
  if (!w.IsBody()) return w.Count() == 1;
  if (w.Count() != 2) return Reject(c, kDetailValue);
  std::string key;
  if (!FlagName(c, w, key)) return false;
  uint32_t value = 0;
  if (!ParseBitValue(w[2], 15, kDetailBit16, value, c.detail)) return false;
  if (value & kReservedNodeBits) return Reject(c, kDetailReserved);
  if (!std::has_single_bit(value)) return Reject(c, kDetailValue);
  FlagLine entry = CurrentEntry(c, key);
  if (!MergeValue(entry.NodeValue, static_cast<uint16_t>(value))) return Reject(c, kDetailNodeflagDifferent);
  Store(c, key, entry);
  return true;
}

bool HandleModemType(ReaderContext& c, const LineWords& w) {
  if (!w.IsBody()) return w.Count() == 1;
  if (w.Count() < 2) return Reject(c, kDetailValue);
  std::string key;
  if (!FlagName(c, w, key)) return false;
  uint32_t value = 0;
  if (!ParseBitValue(w[2], 7, kDetailBit8, value, c.detail)) return false;
  if (value > 255 || !std::has_single_bit(value)) return Reject(c, kDetailValue);
  uint32_t baud = 0;
  if (w.Count() > 2 && !ParseNumber(w[3], baud)) return Reject(c, kDetailFlagBaud);
  FlagLine entry = CurrentEntry(c, key);
  if (!MergeValue(entry.ModemValue, static_cast<uint16_t>(value)) || !MergeValue(entry.Baud, baud))
    return Reject(c, kDetailModemDifferent);
  Store(c, key, entry);
  return true;
}

void DeclareCmFlag(ReaderContext& c) {
  FlagLine entry = CurrentEntry(c, "CM");
  if (MergeValue(entry.NodeValue, kCmValue)) Store(c, "CM", entry);
}

}  // namespace tx
