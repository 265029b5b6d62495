// The command text as the POSIX shell receives it.
//
// Every word that is a DOS path (a drive letter and a colon) becomes its host
// path in single quotes, so that neither a space nor a quote nor any other
// character of a file name can change what the shell does with the command.
// Everything else of the command is the sysop's or the archiver table's own
// shell text and passes unchanged. A word on a drive that does not exist is
// left as it stands.
#include <string>

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace plat {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDosPathWord(std::string_view word) {
  if (word.size() < 2 || word[1] != ':') return false;
  char c = word[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += '\'';
  return quoted;
}

std::string TranslateCommand(std::string_view command) {
  std::string out;
  size_t i = 0;
  while (i < command.size()) {
    if (IsBlank(command[i])) {
      out += command[i++];
      continue;
    }
    size_t end = i;
    while (end < command.size() && !IsBlank(command[end])) ++end;
    std::string_view word = command.substr(i, end - i);
    std::string host;
    if (IsDosPathWord(word) && DosToHost(word, host) == kOk)
      out += ShellQuote(host);
    else
      out += word;
    i = end;
  }
  return out;
}

}  // namespace plat
