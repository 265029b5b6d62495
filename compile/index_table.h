// The index types in their order of compilation.
#pragma once

#include <cstdint>
#include <string_view>

namespace tx {

// The code of an index target bit ("V7", "FD", ... ; "??" for any other).
std::string_view IndexCodeOf(uint16_t target);

// The compile procedures of the index types built so far.
void CompileVersion7();

}  // namespace tx
