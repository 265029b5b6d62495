// The "%" words with file names from outside.
//
// Input: the configured command text, a zero byte, the file path. Whatever
// both hold, no character of a file-derived value may reach the shell as
// anything but a plain character: the check reads the expansion the way the
// platform and the POSIX shell will (blank-separated words, DOS-path words
// replaced by a quoted host path, then quotes, escapes and expansions) and
// stops at a value character that would act, or at a value after which the
// shell is not where it was before it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/exitproc.h"
#include "platform/process.h"
#include "runner/command_expansion.h"

namespace {

bool Plain(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}
bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool Blank(char c) { return c == ' ' || c == '\t'; }

[[noreturn]] void Fail(const char* why, const std::string& text, size_t at) {
  std::fprintf(stderr, "%s at %zu in: %s\n", why, at, text.c_str());
  std::abort();
}

// The shell's reading state, written apart from the expansion's own.
struct Reader {
  enum Quote { None, Single, Double, Comment, Lost } quote = None;
  bool escaped = false;
  bool dollar = false;
  bool tokenStart = true;  // the next character would begin a shell token

  bool operator==(const Reader& o) const { return quote == o.quote && escaped == o.escaped && dollar == o.dollar; }

  // Whether c, coming from a file name, is a plain character or quoting.
  bool Harmless(char c) const {
    switch (quote) {
      case Lost:
        return Plain(c);
      case Single:
      case Comment:
        return true;
      case None:
        return escaped || Plain(c) || c == '\'' || c == '"' || c == '\\';
      case Double:
        return escaped || (c != '$' && c != '`');
    }
    return false;
  }

  void Read(char c) {
    bool afterDollar = dollar;
    bool atTokenStart = tokenStart;
    dollar = false;
    tokenStart = false;
    if (quote == Lost) return;
    if (quote == Comment) {
      if (c == '\n') quote = None;  // lost below
      else return;
    }
    if (quote == Single) {
      if (c == '\'') quote = None;
      return;
    }
    if (escaped) {
      escaped = false;
      return;
    }
    if (afterDollar && (c == '(' || c == '{' || c == '\'' || c == '"')) {
      quote = Lost;
      return;
    }
    if (quote == None && std::string_view(" \t\n;&|()<>").find(c) != std::string_view::npos) tokenStart = true;
    if (quote == None && c == '#' && atTokenStart) quote = Comment;
    // After a new line the shell may read a here-document, expanded whatever
    // its quotes: not followed here.
    else if (quote == None && c == '\n') quote = Lost;
    else if (c == '\\') escaped = true;
    else if (c == '`') quote = Lost;
    else if (c == '$') dollar = true;
    else if (c == '"') quote = quote == None ? Double : None;
    else if (c == '\'' && quote == None) quote = Single;
  }
};

void Check(const tx::Expansion& e) {
  const std::string& t = e.Text;
  if (t.size() > tx::kCommandLimit) Fail("longer than the limit", t, t.size());
  std::vector<int> owner(t.size(), -1);
  for (size_t s = 0; s < e.FileValues.size(); ++s) {
    const auto& span = e.FileValues[s];
    if (span.Begin > span.End || span.End > t.size()) Fail("span outside the text", t, span.Begin);
    for (size_t i = span.Begin; i < span.End; ++i) {
      auto u = static_cast<unsigned char>(t[i]);
      if (u <= 0x20 || u == 0x7F) Fail("blank or control character from a file", t, i);
      owner[i] = static_cast<int>(s);
    }
  }
  Reader reader;
  Reader atSpanStart;
  size_t i = 0;
  while (i < t.size()) {
    if (Blank(t[i])) {
      reader.Read(t[i++]);
      continue;
    }
    size_t end = i;
    while (end < t.size() && !Blank(t[end])) ++end;
    std::string word = t.substr(i, end - i);
    const bool translated = word.size() >= 2 && Letter(word[0]) && word[1] == ':' &&
                            plat::TranslateCommand(word).front() == '\'';
    if (translated && reader == Reader{}) {
      i = end;  // one quoted host path: every character of it is plain
      continue;
    }
    if (translated) reader.quote = Reader::Lost;  // quotes put inside quotes
    for (; i < end; ++i) {
      const int span = owner[i];
      if (span >= 0 && e.FileValues[span].Begin == i) atSpanStart = reader;
      if (span >= 0 && !reader.Harmless(t[i])) Fail("file character read as shell syntax", t, i);
      reader.Read(t[i]);
      if (span >= 0 && e.FileValues[span].End == i + 1) {
        Reader expected = atSpanStart;
        expected.escaped = expected.dollar = false;  // used up by the value's first character
        if (!(reader == expected) && atSpanStart.quote != Reader::Lost) Fail("value changed the quoting", t, i);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t zero = input.find('\0');
  std::string text(input.substr(0, zero));
  std::string file = zero == std::string_view::npos ? std::string() : std::string(input.substr(zero + 1));
  if (text.size() > 256 || file.size() > 256) return 0;
  tx::CommandValues values{"C:\\FIDO\\NODELIST\\", "C:\\BIN\\SH", "C:\\BBS\\", "C:\\FIDO\\IN\\", ""};
  try {
    Check(tx::ExpandCommandText(text, file, values));
  } catch (const tx::ProgramExit&) {
  }
  return 0;
}
