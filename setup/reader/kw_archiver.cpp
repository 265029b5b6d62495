// ARCHIVER: the pack and unpack commands of one of the nine archivers.
//
// The commands go into the DOS records (platform 0), as the text
// configuration always did, and into this build's own records (platform 1),
// the only ones tarnix runs; otherwise a text configuration could never give
// tarnix an archiver.
#include <array>

#include "common/fileops.h"
#include "setup/reader/keyword_handlers.h"
#include "setup/reader/reader_messages.h"
#include "setup/reader/value_forms.h"

namespace tx {

namespace {

constexpr size_t kCommandFieldWidth = 80;  // program and arguments are char[80]

struct Command {
  std::string Program, Arguments;
};

// "_" stands for the blanks of the command; the program is what comes before
// the first blank.
bool SplitCommand(std::string_view word, Command& command, int& detail) {
  std::string text = UnderscoreToBlank(word);
  size_t blank = text.find(' ');
  std::string program = text.substr(0, blank);
  std::string arguments = blank == std::string::npos ? std::string() : text.substr(blank);
  if (arguments.size() >= kCommandFieldWidth) {
    detail = kDetailArchiverFlags;
    return false;
  }
  if (program.size() >= kCommandFieldWidth || !IsFileName(program)) {
    detail = kDetailArchiverName;
    return false;
  }
  size_t first = arguments.find_first_not_of(' ');
  command.Program = program;
  command.Arguments = first == std::string::npos ? std::string() : arguments.substr(first);
  return true;
}

int ArchiverByExtension(const Configuration& cfg, std::string extension) {
  extension = UpperCase(extension);
  if (extension == "LHA") extension = "LZH";
  for (int i = 0; i < 9; ++i)
    if (cfg.Archivers[kDosUnpack][static_cast<size_t>(i)].Extension == extension) return i;
  return -1;
}

}  // namespace

uint16_t ArchiverNumberOf(const Configuration& cfg, char letter) {
  char up = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
  for (int i = 0; i < 9; ++i)
    if (cfg.Archivers[kDosUnpack][static_cast<size_t>(i)].ArchiverId == up) return static_cast<uint16_t>(i + 1);
  return 0;
}

bool HandleArchiver(ReaderContext& c, const LineWords& w) {
  const std::string& id = w[1];
  if (id.size() != 1 || !((id[0] >= 'A' && id[0] <= 'Z') || (id[0] >= 'a' && id[0] <= 'z'))) {
    c.detail = kDetailArchiverId;
    return false;
  }
  int index = w[2].size() == 3 ? ArchiverByExtension(c.Cfg(), w[2]) : -1;
  if (index < 0) {
    c.detail = kDetailArchiverExtension;
    return false;
  }
  if (w.Count() < 5) {  // the unpack command is missing
    c.detail = kDetailArchiverName;
    return false;
  }
  auto& cfg = c.Cfg();
  size_t n = static_cast<size_t>(index);
  struct Pair {
    ArchiverSet dos, own;
    size_t word;
  };
  constexpr std::array<Pair, 2> kPairs = {Pair{kDosPack, kOwnPack, 3}, Pair{kDosUnpack, kOwnUnpack, 4}};

  // Both commands are checked before either is stored, so a rejected line
  // leaves the archiver as it was. A record that has a program already keeps
  // it: the first ARCHIVER line of an archiver counts.
  std::array<Command, 2> commands;
  std::array<bool, 2> needed{};
  for (size_t i = 0; i < kPairs.size(); ++i) {
    needed[i] = cfg.Archivers[kPairs[i].dos][n].Program.empty() || cfg.Archivers[kPairs[i].own][n].Program.empty();
    if (needed[i] && !SplitCommand(w[kPairs[i].word], commands[i], c.detail)) return false;
  }
  for (size_t i = 0; i < kPairs.size(); ++i) {
    if (!needed[i]) continue;
    for (ArchiverSet set : {kPairs[i].dos, kPairs[i].own}) {
      ArchiverDef& def = cfg.Archivers[set][n];
      if (!def.Program.empty()) continue;
      def.Program = commands[i].Program;
      def.Arguments = commands[i].Arguments;
      def.Swap = cfg.ArcSwap;
    }
  }
  return true;
}

}  // namespace tx
