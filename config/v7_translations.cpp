/*
 * Converts between the editor's translation list and the 256-entry lookup table. Alphabet
 * characters always map to their alphabet form, so both directions leave them out of the list.
 */
#include "config/v7_translations.h"

#include <cstring>

#include "config/text_fields.h"

namespace tx {
namespace {

// strchr also finds the terminating zero, so 0 is ruled out first.
bool InAlphabet(char c) { return c != 0 && std::strchr(kV7Alphabet, c) != nullptr; }

// The first character goes in the low byte and the second in the high byte: "AB" gives 0x4241.
// Further characters are dropped.
uint16_t PackTranslation(const std::string& replacement) {
  uint16_t value = 0;
  if (!replacement.empty()) value = static_cast<uint8_t>(replacement[0]);
  if (replacement.size() > 1) value |= static_cast<uint16_t>(static_cast<uint8_t>(replacement[1]) << 8);
  return value;
}

}  // namespace

bool IsAlphabetCharacter(uint8_t code) {
  const char c = static_cast<char>(code);
  return InAlphabet(c) || (cfgtext::UpperChar(c) != c && InAlphabet(cfgtext::UpperChar(c)));
}

void SetXlatAlphabet(XlatTable& table) {
  for (const char* p = kV7Alphabet; *p; ++p) {
    const uint16_t self = static_cast<uint8_t>(*p);
    table[static_cast<uint8_t>(cfgtext::UpperChar(*p))] = self;
    table[static_cast<uint8_t>(cfgtext::LowerChar(*p))] = self;
  }
}

void RebuildXlatTable(const std::vector<Translation>& translations, XlatTable& table) {
  table.fill(0);
  for (const auto& t : translations) {
    if (t.Char.empty()) continue;
    const uint8_t code = static_cast<uint8_t>(t.Char[0]);
    // Later entries for the same character overwrite earlier ones.
    if (code == 0 || IsAlphabetCharacter(code)) continue;
    table[code] = PackTranslation(t.Replacement);
  }
  SetXlatAlphabet(table);
}

std::vector<Translation> TranslationsFromXlatTable(const XlatTable& table) {
  std::vector<Translation> list;
  for (int code = 1; code < 256; ++code) {
    const uint16_t value = table[code];
    // Zero means no translation, so an entry with an empty replacement does not come back from the
    // table.
    if (value == 0 || IsAlphabetCharacter(static_cast<uint8_t>(code))) continue;
    Translation t;
    t.Char = std::string(1, static_cast<char>(code));
    if (value & 0xFF) t.Replacement.push_back(static_cast<char>(value & 0xFF));
    if (value >> 8) t.Replacement.push_back(static_cast<char>(value >> 8));
    list.push_back(std::move(t));
  }
  return list;
}

}  // namespace tx
