// The "%" words of configured commands.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runner/command_writer.h"

namespace tx {

// A command holds at most this many characters after expansion.
inline constexpr size_t kCommandLimit = 128;

// The configured values the words stand for.
struct CommandValues {
  std::string ListDir;  // %LSTPATH: list directory of the nodelist being handled
  std::string ComSpec;  // %COMSPEC
  std::string BbsDir;   // %BBSPATH: BBS directory of the nodelist being handled
  std::string Inbound;  // %INBOUND
  std::string OldPath;  // %OLDPATH
};

struct Expansion {
  std::string Text;
  std::vector<FileValueSpan> FileValues;  // where %PATH, %NAME, %FILE, %NODE and %EXT landed
};

// Expands text with the values and the file path (empty: none).
Expansion ExpandCommandText(std::string_view text, std::string_view filePath, const CommandValues& values);

}  // namespace tx

namespace tx {

// Whether the shell, having read text, is outside any quotes and escapes, so
// that what follows is read as if text were a single plain word.
bool EndsOutsideQuotes(std::string_view text);

}  // namespace tx
