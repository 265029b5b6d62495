// Putting configured text and file-derived values into a command.
#include "runner/command_writer.h"

#include "platform/process.h"

namespace tx {
namespace {

bool AllPlain(std::string_view text) {
  for (char c : text)
    if (!IsPlainNameCharacter(c)) return false;
  return true;
}

// A blank or control character would end the platform's word or the shell's
// command; no DOS file name holds one.
std::string WithoutWordBreaks(std::string_view value) {
  std::string result(value);
  for (char& c : result) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) c = '_';
  }
  return result;
}

// Inside '...' only a quote needs care: close, an escaped quote, reopen.
std::string InSingleQuotes(std::string_view value) {
  std::string result;
  for (char c : value) {
    if (c == '\'')
      result += "'\\''";
    else
      result += c;
  }
  return result;
}

}  // namespace

bool IsPlainNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

std::string ReduceToPlain(std::string_view value) {
  std::string result(value);
  for (char& c : result)
    if (!IsPlainNameCharacter(c)) c = '_';
  return result;
}

CommandWriter::CommandWriter(size_t limit, ShellReading::DriveTest driveExists, size_t unknownFromWord)
    : limit_(limit), unknownFromWord_(unknownFromWord), reading_(driveExists) {}

void CommandWriter::GiveUpFromDueWord() {
  if (reading_.WordLength() == 0 && reading_.WordCount() + 1 >= unknownFromWord_) reading_.GiveUp();
}

void CommandWriter::Put(char c) {
  if (full_) return;
  if (c == '\\' && !text_.empty() && text_.back() == '\\') return;
  if (text_.size() >= limit_) {
    full_ = true;
    return;
  }
  if (!ShellReading::IsBlank(c)) GiveUpFromDueWord();
  text_ += c;
  reading_.Feed(c);
}

void CommandWriter::PutText(std::string_view text) {
  for (char c : text) Put(c);
}

void CommandWriter::PutWhole(std::string_view text) {
  if (full_) return;
  const size_t savedSize = text_.size();
  const ShellReading savedReading = reading_;
  PutText(text);
  if (full_) {
    text_.resize(savedSize);
    reading_ = savedReading;
  }
}

void CommandWriter::PutFileValue(std::string_view value) {
  const std::string safe = WithoutWordBreaks(value);
  GiveUpFromDueWord();
  FileValueSpan span;
  span.Begin = text_.size();
  if (reading_.Context() == ShellReading::Quote::Unknown || reading_.DollarPending()) {
    PutText(ReduceToPlain(safe));
  } else if (reading_.InDosWord(safe)) {
    // A colon past the drive would make the platform leave the word as it
    // stands, and a word that begins inside quotes gets its quotes wrong.
    bool extraColon = false;
    for (size_t i = 0; i < safe.size(); ++i)
      if (safe[i] == ':' && reading_.WordLength() + i != 1) extraColon = true;
    if (reading_.InQuotedDosWord(safe) && !extraColon) {
      span.InQuotedDosWord = true;
      PutText(safe);
    } else {
      PutText(ReduceToPlain(safe));
    }
  } else {
    PutQuoted(safe);
  }
  span.End = text_.size();
  span.Word = reading_.WordCount();
  spans_.push_back(span);
}

void CommandWriter::PutQuoted(std::string_view value) {
  // A backslash before the value escapes its first character, which is then
  // a plain character whatever it is.
  size_t next = 0;
  while (next < value.size() && reading_.EscapePending() && !full_) Put(value[next++]);
  std::string_view rest = value.substr(next);
  if (AllPlain(rest)) {
    PutText(rest);
    return;
  }
  switch (reading_.Context()) {
    case ShellReading::Quote::None:
      PutWhole(plat::ShellQuote(rest));
      break;
    case ShellReading::Quote::Double:
      PutWhole("\"" + plat::ShellQuote(rest) + "\"");
      break;
    case ShellReading::Quote::Single:
      if (rest.find('\'') == std::string_view::npos)
        PutText(rest);
      else
        PutWhole(InSingleQuotes(rest));
      break;
    case ShellReading::Quote::Unknown:
      PutText(ReduceToPlain(rest));
      break;
  }
}

}  // namespace tx
