// The vocabulary of TARNIX.CFG: each keyword with its aliases, the minimum
// number of words of its line (keyword included), its kind and its handler.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "setup/reader/reader_context.h"

namespace tx {

enum class KeywordKind : uint8_t { Single = 1, Block = 2, End = 3, Include = 4 };

// Accepts (true) or rejects (false) a line, setting ReaderContext::detail
// before it rejects.
using KeywordHandler = bool (*)(ReaderContext&, const LineWords&);

struct KeywordInfo {
  std::string_view name;
  std::string_view aliases;  // blank-separated
  uint8_t minWords;
  KeywordKind kind;
  KeywordHandler handler;
};

std::span<const KeywordInfo> Keywords();

// The keyword or alias `word` names, in any letter case; nullptr when none.
const KeywordInfo* FindKeyword(std::string_view word);

}  // namespace tx
