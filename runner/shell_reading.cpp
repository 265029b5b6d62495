// Following the shell's quoting over a command being put together.
#include "runner/shell_reading.h"

namespace tx {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// After an unquoted or double-quoted "$", these begin a construct with its own
// quoting rules (command substitution, parameter expansion, $'...', $"...").
bool BeginsConstruct(char c) { return c == '(' || c == '{' || c == '\'' || c == '"'; }

}  // namespace

ShellReading::ShellReading(DriveTest driveExists) : driveExists_(driveExists) {}

void ShellReading::Feed(char c) {
  if (IsBlank(c)) {
    if (!atom_) Lex(c);
    wordLength_ = 0;
    dosWord_ = atom_ = false;
    return;
  }
  if (wordLength_ == 0) {
    ++words_;
    wordFirst_ = c;
    wordStartQuote_ = quote_;
  } else if (c == ':') {
    if (wordLength_ == 1 && IsLetter(wordFirst_) && driveExists_(wordFirst_)) {
      dosWord_ = true;
      if (wordStartQuote_ == Quote::None) {
        atom_ = true;
      } else {
        // The platform puts a quoted host path where the shell is already
        // inside quotes: what follows can no longer be followed.
        quote_ = Quote::Unknown;
      }
    } else if (atom_) {
      // A second colon: the platform leaves the word as it stands, and the
      // shell reads the characters this reader skipped.
      atom_ = false;
      quote_ = Quote::Unknown;
    }
  }
  ++wordLength_;
  if (!atom_) Lex(c);
}

void ShellReading::Lex(char c) {
  const bool afterDollar = dollar_;
  dollar_ = false;
  switch (quote_) {
    case Quote::Single:
      if (c == '\'') quote_ = Quote::None;
      return;
    case Quote::Unknown:
      return;
    case Quote::None:
    case Quote::Double:
      break;
  }
  if (escape_) {
    escape_ = false;
    return;
  }
  if (afterDollar && BeginsConstruct(c)) {
    quote_ = Quote::Unknown;
    return;
  }
  switch (c) {
    case '\\':
      escape_ = true;
      break;
    case '`':
      quote_ = Quote::Unknown;
      break;
    case '$':
      dollar_ = true;
      break;
    case '\'':
      if (quote_ == Quote::None) quote_ = Quote::Single;
      break;
    case '"':
      quote_ = quote_ == Quote::None ? Quote::Double : Quote::None;
      break;
    case '#':
    case '\n':
      // A comment hides the quotes that follow it, and a new line may begin
      // a here-document whose text is expanded whatever quotes it holds.
      if (quote_ == Quote::None) quote_ = Quote::Unknown;
      break;
    default:
      break;
  }
}

ShellReading::Quote ShellReading::StartQuote() const { return wordLength_ == 0 ? quote_ : wordStartQuote_; }

char ShellReading::FirstLetterFor(std::string_view next) const {
  if (wordLength_ > 0) return wordFirst_;
  return next.empty() ? '\0' : next[0];
}

bool ShellReading::InDosWord(std::string_view next) const {
  if (wordLength_ >= 2) return dosWord_;
  char first = FirstLetterFor(next);
  char second = wordLength_ == 1 ? (next.empty() ? '\0' : next[0]) : (next.size() >= 2 ? next[1] : '\0');
  return IsLetter(first) && second == ':' && driveExists_(first);
}

bool ShellReading::InQuotedDosWord(std::string_view next) const {
  if (wordLength_ >= 2) return atom_;
  if (!InDosWord(next)) return false;
  return StartQuote() == Quote::None;
}

}  // namespace tx
