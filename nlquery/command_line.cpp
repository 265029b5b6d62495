/*
 * Turns the arguments of nlquery into an NlqueryCommand and holds the help text.
 * ParseNlqueryCommand separates options from plain words, with AddTypes checking the type codes
 * against the index readers, and only then joins the words to the target and tests whether it
 * suits the mode. The first mistake ends parsing with a message in error, and the command may then
 * be partly filled.
 */
#include "nlquery/command_line.h"

#include "query/readers.h"

namespace tx {
namespace {

// Changes only the letters a to z, whatever the locale: "v7" becomes "V7", and bytes outside ASCII
// stay as they are.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

// "-t V7,FD" adds both.
bool AddTypes(const std::string& value, std::vector<std::string>& types, std::string& error) {
  size_t at = 0;
  // The test includes at == size, so a trailing comma gives one more, empty code: for "V7," the
  // second pass starts at 3 and looks up "".
  while (at <= value.size()) {
    size_t comma = value.find(',', at);
    std::string code = Upper(value.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (query::FindIndexReader(code) == nullptr) {
      error = "unknown index type \"" + code + "\" (V7, FD, GE, MD, MC, RA or TM)";
      return false;
    }
    bool known = false;
    // A repeated code is dropped, so -t V7,v7 stores V7 once and its index is not asked for twice.
    for (const std::string& t : types) known = known || t == code;
    if (!known) types.push_back(code);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return true;
}

}  // namespace

bool ParseNlqueryCommand(const std::vector<std::string>& args, NlqueryCommand& command, std::string& error) {
  command = NlqueryCommand{};
  std::vector<std::string> words;
  bool optionsEnd = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An empty argument and a lone "-" count as words. After "--" everything does, so a target may
    // begin with a dash.
    if (optionsEnd || a.empty() || a[0] != '-' || a == "-") {
      words.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnd = true;
    } else if (a == "--help" || a == "-h" || a == "-?") {
      // Returns at once: later arguments are not read and the target checks below are skipped, but
      // a mistake before the help option is still reported.
      command.Action = NlqueryCommand::Mode::Help;
      return true;
    } else if (a == "--check") {
      command.Action = NlqueryCommand::Mode::Check;
    } else if (a == "-t" || a == "-d" || a == "-l") {
      if (i + 1 == args.size() || args[i + 1].empty()) {
        error = "option " + a + " needs a value";
        return false;
      }
      const std::string& value = args[++i];
      if (a == "-t" && !AddTypes(value, command.Types, error)) return false;
      if (a == "-d") command.Dir = value;
      if (a == "-l") command.ListDir = value;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  // Done after the loop so that the order of -d and -l does not matter.
  if (command.ListDir.empty()) command.ListDir = command.Dir;
  // Words are joined with one blank, so John Smith without quotes gives the same target as "John
  // Smith".
  for (const std::string& w : words) command.Target += (command.Target.empty() ? "" : " ") + w;
  if (command.Action == NlqueryCommand::Mode::Check && !command.Target.empty()) {
    error = "--check takes no address or name";
    return false;
  }
  if (command.Action == NlqueryCommand::Mode::Lookup && command.Target.empty()) {
    error = "no address or name to look up";
    return false;
  }
  return true;
}

const char* NlqueryHelpText() {
  return R"(nlquery: looks an entry up in the nodelist indexes that tarnix compiles, the
way the mailers and readers do, or checks whole indexes.

  nlquery [-t TYPE] [-d DIR] [-l LISTDIR] ADDRESS|NAME
  nlquery --check [-t TYPE] [-d DIR] [-l LISTDIR]
  nlquery --help

ADDRESS is zone:net/node or zone:net/node.point (2:280/1, 2:280/1.5); anything
else is a sysop's name, as "John W. Smith" or "Smith, John W" (the words may
be given without quotes). A lookup prints what each index gives: address,
system, sysop, location, phone, flags, and the list file and line it points to.

  -t TYPE     V7 Version7, FD Frontdoor, GE GoldEd, MD Maindoor, MC McMail,
              RA Remote Access, TM Termail; several as -t V7,FD or -t V7 -t FD.
              Without -t: every type whose index files are in DIR.
  -d DIR      the directory of the index files (default: the current one), a
              host path (/fido/nodelist) or a DOS path (C:\FIDO\NODELIST).
  -l LISTDIR  where the list files are that the Maindoor, McMail, Remote
              Access and Termail indexes name without a directory (default DIR).
  --check     walks every block and record of each index and reports every
              fault: block counts, key order, pointers past the end, records
              that do not decode, list files changed since the compilation.

The McMail, Remote Access and Termail indexes hold only where each zone,
region and net begins: they find addresses, not names.

Exit codes: 0 found, or no fault; 1 not found, or faults found; 2 a wrong
command line, or no index of the asked types in DIR; 3 an index could not be
read through while looking up (the message says where).
)";
}

}  // namespace tx
