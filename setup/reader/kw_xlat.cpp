// The XLATTABLE block: how characters outside the Version7 alphabet are
// stored in Version7 names.
#include <string_view>

#include "common/fileops.h"
#include "setup/reader/keyword_handlers.h"
#include "setup/reader/reader_messages.h"
#include "setup/reader/value_forms.h"

namespace tx {

namespace {

bool ParseCharacter(std::string_view word, unsigned& code) {
  if (word.size() == 1) {
    code = static_cast<unsigned char>(word[0]);
    return true;
  }
  uint32_t n = 0;
  if (word.size() < 2 || word[0] != '#' || !ParseNumber(word.substr(1), n) || n > 255) return false;
  code = n;
  return true;
}

bool IsAlphabetText(std::string_view text) {
  if (text.empty() || text.size() > 2) return false;
  for (char ch : text)
    if (std::string_view(kV7Alphabet).find(ch) == std::string_view::npos) return false;
  return true;
}

}  // namespace

bool HandleXlatTable(ReaderContext& c, const LineWords& w) {
  if (!w.IsBody()) return true;
  unsigned code = 0;
  std::string translation = UpperCase(w[2]);
  if (w.Count() < 2 || !ParseCharacter(w[1], code) || !IsAlphabetText(translation)) {
    c.detail = kDetailCharacter;
    return false;
  }
  uint16_t& entry = c.Cfg().V7XlatTable[code];
  // The alphabet's own characters, and any character given before, keep
  // their translation.
  if (entry != 0) return true;
  entry = static_cast<uint8_t>(translation[0]);
  if (translation.size() == 2) entry |= static_cast<uint16_t>(static_cast<uint8_t>(translation[1]) << 8);
  return true;
}

}  // namespace tx
