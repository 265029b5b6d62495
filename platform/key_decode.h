// Terminal input bytes to PC keys (internal to the platform layer).
#pragma once

#include <cstddef>
#include <string_view>

namespace plat::detail {

// Splits bytes read from the terminal into keys: an escape sequence of a
// cursor or function key gives 0 and its PC scan code, an unknown sequence is
// dropped whole, 0x7F reads as backspace (8), anything else is its own key.
// Writes at most `capacity` keys and returns how many.
size_t DecodeKeys(std::string_view bytes, int* keys, size_t capacity);

}  // namespace plat::detail
