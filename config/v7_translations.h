// The Version7 character translations: V7XlatTable and the editor's list.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "config/configuration.h"

namespace tx {

using XlatTable = std::array<uint16_t, 256>;

// Whether a character is one of the Version7 alphabet or the lower-case form
// of one; those always translate to themselves and never come from the list.
bool IsAlphabetCharacter(uint8_t code);

// Every alphabet character reachable from its upper- and lower-case form.
void SetXlatAlphabet(XlatTable& table);

// The table as a save builds it: all zero, the translations of the list for
// characters outside the alphabet, then the alphabet.
void RebuildXlatTable(const std::vector<Translation>& translations, XlatTable& table);

// The editor's list from a loaded table: codes 1..255 with a translation,
// alphabet characters left out, in code order.
std::vector<Translation> TranslationsFromXlatTable(const XlatTable& table);

}  // namespace tx
