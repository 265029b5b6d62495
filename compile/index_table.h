// The index types: one row each, in the order of compilation.
#pragma once

#include <cstdint>
#include <string_view>

namespace tx {

struct CompileContext;

// One row of the index table; a format's folder provides its row.
struct IndexType {
  const char* Code;        // "V7": messages, the included-lists file
  const char* ScreenCode;  // "V7": the separator row and the "active for" line
  uint16_t Bit;
  void (*Compile)(CompileContext& ctx);  // nullptr: no compiler for this type in this build
};

// The code of an index target bit ("V7", "FD", ... ; "??" for any other).
std::string_view IndexCodeOf(uint16_t target);

}  // namespace tx
