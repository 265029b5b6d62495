// DESCRIBE, PREEXEC, PSTEXEC, EXECUTE and MAGICFILE.
#include "common/crc16.h"
#include "common/fileops.h"
#include "setup/reader/keyword_handlers.h"
#include "setup/reader/reader_messages.h"
#include "setup/reader/value_forms.h"

namespace tx {

namespace {

// Commands and description templates are char[80] in TARNIX.BIN; a longer
// one is refused rather than cut into a different command.
constexpr size_t kCommandWidth = 79;
constexpr uint16_t kDescMagic = 1;

// Records why the line is refused and returns false, so a handler can write "return Reject(...)".
// A handler that returns a bare false leaves detail as it was.
bool Reject(ReaderContext& c, int detail) {
  c.detail = detail;
  return false;
}

// Shared by PREEXEC and PSTEXEC. Repeating a name and command already in the list is accepted and
// adds nothing, with the first spelling kept.
bool AddCommand(ReaderContext& c, const LineWords& w, KeyedLines<CommandLine>& list, const char* prefix) {
  if (!IsBareName(w[1])) return false;
  CommandLine entry{w[1], w.Join(2, " ")};
  if (entry.Command.size() > kCommandWidth) return Reject(c, kDetailLineTooLong);
  // Command and name are joined without a separator before the code is taken: command "ab" with
  // name "c" and command "a" with name "bc" both give "abc". A found key therefore proves nothing
  // until both parts are compared.
  std::string key = prefix + Hex4(KeywordCode(entry.Command + entry.Name));
  if (CommandLine* have = list.Find(key)) {
    if (!EqualNoCase(have->Name, entry.Name) || !EqualNoCase(have->Command, entry.Command))
      return Reject(c, kDetailDuplicateExec);
    return true;
  }
  list.Add(key, entry);
  return true;
}

}  // namespace

// A name has one description, whatever the case of its letters, because the key is upper-cased.
// The text is compared exactly, so a repeat that differs only in case is refused.
bool HandleDescribe(ReaderContext& c, const LineWords& w) {
  if (!IsBareName(w[1])) return false;
  DescribeLine entry{w[1], w.Join(2, " ")};
  if (entry.Text.size() > kCommandWidth) return Reject(c, kDetailDescriptionTooLong);
  std::string key = UpperCase(entry.Name);
  if (DescribeLine* have = c.entries.Descriptions.Find(key)) {
    if (have->Text != entry.Text) return Reject(c, kDetailDuplicateEntry);
    return true;
  }
  c.entries.Descriptions.Add(key, entry);
  return true;
}

bool HandlePreExec(ReaderContext& c, const LineWords& w) { return AddCommand(c, w, c.entries.PreCommands, "Pre"); }

bool HandlePstExec(ReaderContext& c, const LineWords& w) { return AddCommand(c, w, c.entries.PostCommands, "Pst"); }

// Only the first word is upper-cased; the arguments keep their case, so "sort /r In.txt" becomes
// "SORT /r In.txt". The width is checked on the joined text.
bool HandleExecute(ReaderContext& c, const LineWords& w) {
  std::string command = UpperCase(w[1]);
  if (w.Count() > 2) command += " " + w.Join(2, " ");
  if (command.size() > kCommandWidth) return Reject(c, kDetailLineTooLong);
  std::string key = "exe" + Hex4(KeywordCode(command));
  if (ExecuteLine* have = c.entries.Executes.Find(key)) {
    if (!EqualNoCase(have->Command, command)) return Reject(c, kDetailDuplicateExec);
    return true;
  }
  c.entries.Executes.Add(key, ExecuteLine{command});
  return true;
}

bool HandleMagicFile(ReaderContext& c, const LineWords& w) {
  std::string file;
  // A word that does not expand to a file name adds no entry, yet the line is accepted and the
  // description bit is set.
  if (!ExpandFileName(w[1], file)) {
    c.Template().DescFlags |= kDescMagic;
    return true;
  }
  if (file.size() > kPathWidth) return false;
  uint16_t at = 0;
  if (w.Count() > 2) {
    if (w[2] != "@") return false;
    at = 1;
  }
  // The "@" mark is sticky: once one line for a file carries it, a later line without it does not
  // take it away.
  if (MagicLine* have = c.entries.MagicFiles.Find(file))
    have->At |= at;
  else
    c.entries.MagicFiles.Add(file, MagicLine{file, at});
  c.Template().DescFlags |= kDescMagic;
  return true;
}

}  // namespace tx
