// Code page 437 glyphs (internal to the platform layer).
#pragma once

#include <cstdint>
#include <string>

namespace plat::detail {

// Appends the UTF-8 form of a code page 437 byte. With `screenGlyphs` the
// control characters and 0x7F are shown as the symbols the DOS screen shows
// for them (never as controls that the terminal would act on).
void AppendCp437(std::string& out, uint8_t byte, bool screenGlyphs);

}  // namespace plat::detail
