// The output of a command expansion.
//
// It holds at most a given number of characters (further ones are dropped),
// drops a backslash that directly follows a backslash, and puts values taken
// from file names in so that the shell reads them as plain characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runner/shell_reading.h"

namespace tx {

// Where a file-derived value landed in the output.
struct FileValueSpan {
  size_t Begin = 0;
  size_t End = 0;
  size_t Word = 0;               // ordinal (from 1) of the word it ends in
  bool InQuotedDosWord = false;  // put in as it is: the platform quotes the whole word
};

class CommandWriter {
 public:
  // From word number unknownFromWord on (counted from 1) the quoting counts
  // as unknown, so file-derived values are reduced to plain characters.
  CommandWriter(size_t limit, ShellReading::DriveTest driveExists, size_t unknownFromWord);

  // Text of the configuration: the command as the sysop wrote it and the
  // configured directories.
  void PutText(std::string_view text);
  // A value taken from a file name.
  void PutFileValue(std::string_view value);

  bool Full() const { return full_; }
  const std::string& Text() const { return text_; }
  const std::vector<FileValueSpan>& FileValues() const { return spans_; }

 private:
  void Put(char c);
  // Puts a quoted form whole or, when it does not fit, not at all.
  void PutWhole(std::string_view text);
  void PutQuoted(std::string_view value);
  void GiveUpFromDueWord();

  size_t limit_;
  size_t unknownFromWord_;
  ShellReading reading_;
  std::string text_;
  std::vector<FileValueSpan> spans_;
  bool full_ = false;
};

// Characters that may stand in a file-derived value without quotes.
bool IsPlainNameCharacter(char c);
// Every character outside the plain ones becomes "_".
std::string ReduceToPlain(std::string_view value);

}  // namespace tx
