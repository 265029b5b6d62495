// Expanding the "%" words of a configured command.
#include "runner/command_expansion.h"

#include <cstdint>

#include "common/fileops.h"
#include "platform/paths.h"
#include "runner/execute.h"

namespace tx {
namespace {

// The parts of the file a command works on.
struct FileParts {
  bool given = false;
  std::string directory;  // with its backslash
  std::string name;       // without extension
  std::string extension;  // with its dot
  std::string file;       // name and extension
  std::string path;       // as given
};

FileParts SplitFile(std::string_view path) {
  FileParts parts;
  if (path.empty()) return parts;
  parts.given = true;
  parts.path = path;
  parts.directory = DirectoryOf(path);
  parts.file = FileNameOf(path);
  size_t dot = parts.file.rfind('.');
  parts.name = parts.file.substr(0, dot);
  if (dot != std::string::npos) parts.extension = parts.file.substr(dot);
  return parts;
}

// What an empty value (or a missing file) leaves in the command.
enum class WhenEmpty {
  Nothing,         // the word is replaced by nothing
  Word,            // the "%" is dropped, the word stays as text
  PercentAndWord,  // "%" and word stay as text
};

struct WordSources {
  const CommandValues& values;
  const FileParts& file;
};

struct CommandWord {
  const char* word;
  std::string (*value)(const WordSources&);
  WhenEmpty whenEmpty;
  bool fromFile;
};

// Tested in this order.
const CommandWord kWords[] = {
    {"LSTPATH", [](const WordSources& s) { return s.values.ListDir; }, WhenEmpty::Nothing, false},
    {"COMSPEC", [](const WordSources& s) { return s.values.ComSpec; }, WhenEmpty::Nothing, false},
    {"BBSPATH", [](const WordSources& s) { return s.values.BbsDir; }, WhenEmpty::Nothing, false},
    {"INBOUND", [](const WordSources& s) { return s.values.Inbound; }, WhenEmpty::Word, false},
    {"OLDPATH", [](const WordSources& s) { return s.values.OldPath; }, WhenEmpty::PercentAndWord, false},
    {"PATH", [](const WordSources& s) { return s.file.directory; }, WhenEmpty::PercentAndWord, true},
    {"NAME", [](const WordSources& s) { return s.file.name; }, WhenEmpty::PercentAndWord, true},
    {"FILE", [](const WordSources& s) { return s.file.file; }, WhenEmpty::PercentAndWord, true},
    {"NODE", [](const WordSources& s) { return s.file.path; }, WhenEmpty::PercentAndWord, true},
    {"EXT", [](const WordSources& s) { return s.file.extension; }, WhenEmpty::PercentAndWord, true},
};

const CommandWord* WordAt(std::string_view text) {
  for (const auto& word : kWords) {
    std::string_view name = word.word;
    if (text.size() >= name.size() && EqualNoCase(text.substr(0, name.size()), name)) return &word;
  }
  return nullptr;
}

bool PlatformDrive(char letter) { return !plat::DriveRoot(letter).empty(); }

Expansion ExpandPass(std::string_view text, const FileParts& file, const CommandValues& values,
                     size_t unknownFromWord) {
  CommandWriter out(kCommandLimit, PlatformDrive, unknownFromWord);
  const WordSources sources{values, file};
  size_t i = 0;
  while (i < text.size() && !out.Full()) {
    const CommandWord* word = text[i] == '%' ? WordAt(text.substr(i + 1)) : nullptr;
    if (word == nullptr) {
      out.PutText(text.substr(i, 1));
      ++i;
      continue;
    }
    const size_t length = std::string_view(word->word).size();
    std::string value = word->fromFile && !file.given ? std::string() : word->value(sources);
    if (!value.empty()) {
      if (word->fromFile)
        out.PutFileValue(value);
      else
        out.PutText(value);
    } else if (word->whenEmpty == WhenEmpty::Word) {
      out.PutText(text.substr(i + 1, length));
    } else if (word->whenEmpty == WhenEmpty::PercentAndWord) {
      out.PutText(text.substr(i, length + 1));
    }
    i += 1 + length;
  }
  return Expansion{out.Text(), out.FileValues()};
}

// The word of the output around a position (the platform splits at blanks).
std::string_view WordAround(std::string_view text, size_t position) {
  size_t begin = position;
  while (begin > 0 && !ShellReading::IsBlank(text[begin - 1])) --begin;
  size_t end = position;
  while (end < text.size() && !ShellReading::IsBlank(text[end])) ++end;
  return text.substr(begin, end - begin);
}

// The first word holding a file-derived value put in as it is that the
// platform would not quote after all (text that followed the value in the
// same word, such as a second colon, can spoil it); 0 when there is none.
size_t FirstUnquotedDosWord(const Expansion& expansion) {
  for (const auto& span : expansion.FileValues) {
    if (!span.InQuotedDosWord) continue;
    std::string host;
    if (plat::DosToHost(WordAround(expansion.Text, span.Begin), host) != 0) return span.Word;
  }
  return 0;
}

}  // namespace

Expansion ExpandCommandText(std::string_view text, std::string_view filePath, const CommandValues& values) {
  const FileParts file = SplitFile(filePath);
  Expansion expansion = ExpandPass(text, file, values, SIZE_MAX);
  // Up to that word the second pass gives the same text; from it on, every
  // file-derived value is reduced to plain characters.
  if (size_t word = FirstUnquotedDosWord(expansion)) expansion = ExpandPass(text, file, values, word);
  return expansion;
}

CommandValues CommandValuesOf(const RunContext& ctx) {
  return CommandValues{ctx.CommandListDir, ctx.Run.ComSpec, ctx.CommandBbsDir, ctx.Cfg.Inbound, ctx.Cfg.OldPath};
}

void ExpandCommand(std::string& text, std::string_view filePath, const CommandValues& values) {
  text = ExpandCommandText(text, filePath, values).Text;
}

}  // namespace tx

namespace tx {

bool EndsOutsideQuotes(std::string_view text) {
  ShellReading reading(PlatformDrive);
  for (char c : text) reading.Feed(c);
  return reading.Context() == ShellReading::Quote::None && !reading.EscapePending() && !reading.DollarPending();
}

}  // namespace tx
