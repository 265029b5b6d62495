// Log settings, numbers, switches, swap words and the template's defaults.
#include "common/fileops.h"
#include "setup/reader/keyword_handlers.h"
#include "setup/reader/reader_messages.h"
#include "setup/reader/value_forms.h"

namespace tx {

namespace {

constexpr uint16_t kMaxKeep = 34;

bool Reject(ReaderContext& c, int detail) {
  c.detail = detail;
  return false;
}

// Levels 1 to 5 are stored as 0 to 4, so 3 is kept as 2. A refused word leaves the stored level
// alone.
bool ParseLevel(std::string_view word, uint16_t& stored) {
  uint32_t level = 0;
  if (!ParseNumber(word, level) || level < 1 || level > 5) return false;
  stored = static_cast<uint16_t>(level - 1);
  return true;
}

// The words build up a fresh value that replaces the old one only when all of them are known. A
// line without words therefore clears the setting.
bool ParseSwapWords(const LineWords& w, uint16_t& bits) {
  uint16_t value = 0;
  for (size_t i = 1; i < w.End(); ++i)
    if (!AddSwapWord(w[i], value)) return false;
  bits = value;
  return true;
}

// Accepts 0 to 34; the member pointer tells KEEPNODE from KEEPDIFF.
bool SetKeep(ReaderContext& c, const LineWords& w, uint16_t NodelistDef::*field) {
  uint32_t n = 0;
  if (!ParseNumber(w[1], n) || n > kMaxKeep) return false;
  c.Template().*field = static_cast<uint16_t>(n);
  return true;
}

}  // namespace

bool HandleLogType(ReaderContext& c, const LineWords& w) {
  // The position in this table is the stored value, "FRONTDOOR" giving 1, so the order must not
  // change.
  static constexpr const char* kTypes[] = {"BINKLEY", "FRONTDOOR", "DBRIDGE"};
  for (uint16_t i = 0; i < 3; ++i)
    if (EqualNoCase(w[1], kTypes[i])) {
      c.Cfg().LogType = i;
      return true;
    }
  return Reject(c, kDetailLogType);
}

bool HandleLogLevel(ReaderContext& c, const LineWords& w) {
  if (!ParseLevel(w[1], c.Cfg().LogLevel)) return Reject(c, kDetailLogLevel);
  return true;
}

// Writes the same field as LOGLEVEL. When that field is already nonzero the line is accepted
// without its word being checked; a LOGLEVEL line read later overwrites the value.
bool HandleScrLevel(ReaderContext& c, const LineWords& w) {
  if (c.Cfg().LogLevel != 0) return true;
  if (!ParseLevel(w[1], c.Cfg().LogLevel)) return Reject(c, kDetailScreenLevel);
  return true;
}

bool HandleCountry(ReaderContext& c, const LineWords& w) {
  // "31-20" names the country 31; whatever follows the leading digits counts
  // for nothing.
  uint32_t value = 0;
  // "31-20" runs through 3 and 31 and stops at the "-". A word with no leading digit gives 0,
  // which DIAL, COST and MSGFEE take as no country defined.
  for (char ch : w[1]) {
    if (ch < '0' || ch > '9') break;
    value = value * 10 + static_cast<uint32_t>(ch - '0');
    // Tested after each digit, so the value never passes 655359 and cannot overflow 32 bits.
    if (value > 65535) return Reject(c, kDetailCountry);
  }
  c.Cfg().Country = static_cast<uint16_t>(value);
  return true;
}

bool HandleMaxBaud(ReaderContext& c, const LineWords& w) {
  uint32_t baud = 0;
  if (!ParseNumber(w[1], baud)) return Reject(c, kDetailBaudrate);
  c.Cfg().MaxBaud = static_cast<uint16_t>(baud);
  return true;
}

bool HandleArchiveSwap(ReaderContext& c, const LineWords& w) { return ParseSwapWords(w, c.Cfg().ArcSwap); }

bool HandleExeSwap(ReaderContext& c, const LineWords& w) { return ParseSwapWords(w, c.Cfg().ExeSwap); }

// Stores both answers, so a later "no" undoes an earlier "yes". SetTemplateBits below differs in
// this.
bool SetSwitchField(ReaderContext& c, const LineWords& w, uint16_t Configuration::*field) {
  bool yes = false;
  if (!ParseSwitch(w[1], yes)) return false;
  c.Cfg().*field = yes ? 1 : 0;
  return true;
}

// Only ever turns bits on: a "no" is accepted but leaves the field as it is. With numberIsYes, a
// word that parses as a number counts as yes whatever its value.
bool SetTemplateBits(ReaderContext& c, const LineWords& w, uint16_t NodelistDef::*field, uint16_t bits,
                     bool numberIsYes) {
  bool yes = false;
  uint32_t number = 0;
  if (numberIsYes && ParseNumber(w[1], number))
    yes = true;
  else if (!ParseSwitch(w[1], yes))
    return false;
  if (yes) c.Template().*field |= bits;
  return true;
}

bool HandleRaAttr(ReaderContext& c, const LineWords& w) {
  // Collected apart from the template, so an unknown word later in the line leaves RaAttr
  // untouched. "FREE NOTIME" gives 0x44, which is added to the bits already set.
  uint16_t bits = 0;
  for (size_t i = 1; i < w.End(); ++i) {
    if (EqualNoCase(w[i], "FREE"))
      bits |= 4;
    else if (EqualNoCase(w[i], "NOTIME"))
      bits |= 0x40;
    else
      return false;
  }
  c.Template().RaAttr |= bits;
  return true;
}

bool HandleKeepNode(ReaderContext& c, const LineWords& w) { return SetKeep(c, w, &NodelistDef::KeepNode); }

bool HandleKeepDiff(ReaderContext& c, const LineWords& w) { return SetKeep(c, w, &NodelistDef::KeepDiff); }

bool HandleDefArchiver(ReaderContext& c, const LineWords& w) {
  const std::string& id = w[1];
  if (id.size() != 1 || !((id[0] >= 'A' && id[0] <= 'Z') || (id[0] >= 'a' && id[0] <= 'z'))) return false;
  bool force = false;
  if (w.Count() > 2) {
    if (!EqualNoCase(w[2], "FORCE")) return false;
    force = true;
  }
  // A letter that yields archiver number 0 keeps the current list and diff archivers, and the line
  // is still accepted.
  if (uint16_t number = ArchiverNumberOf(c.Cfg(), id[0])) {
    c.Template().ListArchiver = number;
    c.Template().DiffArchiver = number;
  }
  // FORCE sets its two bits, 0x0A together, whether or not the letter was found.
  if (force) c.Template().ArchiveFlags |= 2 | 8;
  return true;
}

// For keywords that are accepted but change nothing; their words are not looked at.
bool HandleNoEffect(ReaderContext&, const LineWords&) { return true; }

}  // namespace tx
