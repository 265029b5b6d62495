// How the shell will read a command that is being put together.
//
// The platform hands a command to the POSIX shell after replacing every
// blank-separated word that begins with a drive letter and a colon (on a drive
// that exists) by its host path in single quotes; everything else is shell
// text as the sysop wrote it. A value taken from a file name must land in that
// text so that the shell reads it as plain characters; to choose how, the
// expansion feeds every output character through this reader, which follows
// the quoting of the shell and the words of the platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tx {

class ShellReading {
 public:
  enum class Quote : uint8_t {
    None,     // outside any quotes
    Single,   // inside '...'
    Double,   // inside "..."
    Unknown,  // after a construct this reader does not follow ($(...), `...`, ${...}, $'...', a
              // comment, a new line)
  };
  using DriveTest = bool (*)(char letter);

  // driveExists tells whether a drive letter names a drive of the platform.
  explicit ShellReading(DriveTest driveExists);

  // One character that went into the command.
  void Feed(char c);
  // From now on nothing can be known about the quoting.
  void GiveUp() { quote_ = Quote::Unknown; }

  Quote Context() const { return quote_; }
  // The last character was a backslash that escapes the next one.
  bool EscapePending() const { return escape_; }
  // The last character was a "$" that makes the next one part of an expansion.
  bool DollarPending() const { return dollar_; }
  // Number of words begun so far (the platform's blank-separated words).
  size_t WordCount() const { return words_; }
  // Characters of the word being built (0 after a blank).
  size_t WordLength() const { return wordLength_; }

  // Whether text put next would be part of a word that the platform
  // translates (a drive letter of an existing drive and a colon), and whether
  // that word reaches the shell as one quoted host path (it begins outside
  // quotes).
  bool InDosWord(std::string_view next) const;
  bool InQuotedDosWord(std::string_view next) const;

  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

 private:
  void Lex(char c);
  Quote StartQuote() const;  // of the word being built, or of the next one
  char FirstLetterFor(std::string_view next) const;

  DriveTest driveExists_;
  Quote quote_ = Quote::None;
  bool escape_ = false;
  bool dollar_ = false;
  size_t words_ = 0;
  // The word being built.
  size_t wordLength_ = 0;
  char wordFirst_ = 0;
  Quote wordStartQuote_ = Quote::None;
  bool dosWord_ = false;  // it begins with a drive letter and a colon
  bool atom_ = false;     // and the platform will quote it whole
};

}  // namespace tx
