// A reference applier of nodediffs for cross-checks: the commands run over
// the old list's lines, and the headers and CRCs are checked afterwards.
#include <memory>

#include "bench/nlgen/diff_writer.h"
#include "bench/nlgen/list_rules.h"

namespace nlgen {
namespace {

// "A", "C" or "D" followed by a decimal count up to the line end.
bool Command(std::string_view line, char& letter, uint64_t& count) {
  // Needs a letter and at least one digit, so "A" alone and "A12x" are both refused. The letter is
  // stored only on success, but count may already hold a partial value after a failure.
  line = Chomp(line);
  if (line.size() < 2 || (line[0] != 'A' && line[0] != 'C' && line[0] != 'D')) return false;
  count = 0;
  for (size_t i = 1; i < line.size(); ++i) {
    if (line[i] < '0' || line[i] > '9' || count > kMaxCount) return false;
    count = count * 10 + static_cast<uint64_t>(line[i] - '0');
  }
  letter = line[0];
  return true;
}

}  // namespace

// Keeps the list's base name and takes the nodediff's extension: "nodelist.001" with
// "nodediff.008" gives "nodelist.008". The list name comes back unchanged unless it ends in a dot
// and three characters that pass IsNumber, or when the nodediff has no dot.
std::string AppliedName(std::string_view listName, std::string_view diffName) {
  size_t dot = listName.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || listName.size() - dot != 4 || !IsNumber(listName.substr(dot + 1)))
    return std::string(listName);
  size_t diffDot = diffName.rfind('.');
  if (diffDot == std::string_view::npos) return std::string(listName);
  return std::string(listName.substr(0, dot)) + std::string(diffName.substr(diffDot));
}

// An empty outPath means a check only, with nothing written. Bad commands and short runs add a
// note and the work goes on; the bits of Code are set only by the header and CRC comparisons at
// the end.
ApplyResult ApplyDiff(const std::string& listPath, const std::string& diffPath, const std::string& outPath) {
  ApplyResult r;
  LineReader old(listPath), diff(diffPath);
  std::unique_ptr<OutputFile> out;
  if (!outPath.empty()) out = std::make_unique<OutputFile>(outPath);

  std::string_view line;
  uint16_t oldCrc = 0, newCrc = 0;
  bool oldFirst = true, newFirst = true;
  std::string newFirstLine;
  // Copied, deleted and left-over lines of the old list all come through here, so the CRC covers
  // the whole list after its first line. That line is kept as the header text, since the CRC it
  // states does not include itself.
  auto readOld = [&](std::string_view& l) {
    if (!old.Next(l)) return false;
    if (oldFirst)
      r.OldHeader.Text = std::string(Chomp(l)), oldFirst = false;
    else
      oldCrc = Crc16(oldCrc, l.data(), l.size());
    return true;
  };
  // Mirrors readOld for the new list: the first line written becomes its header, and the later
  // ones are summed with their line ends. The CRC is formed even when there is no output file.
  auto write = [&](std::string_view l) {
    if (newFirst)
      newFirstLine = std::string(Chomp(l)), newFirst = false;
    else
      newCrc = Crc16(newCrc, l.data(), l.size());
    if (out) out->Put(l);
  };

  // The first line of the nodediff is its header. It is taken off here so that the loop below sees
  // only commands and added lines.
  if (diff.Next(line)) r.DiffHeader = HeaderOf(line);
  while (diff.Next(line)) {
    char letter = 0;
    uint64_t count = 0;
    if (!Command(line, letter, count)) {
      // The limit of 20 applies to this kind of note, since a damaged file could give one for each
      // line.
      if (r.Notes.size() < 20)
        r.Notes.push_back("nodediff line " + std::to_string(diff.LineNumber()) + " is no command, skipped");
      continue;
    }
    const uint64_t at = diff.LineNumber();
    uint64_t done = 0;
    if (letter == 'A') {
      // The count is tested before Next. The other way round, the loop would take one line too
      // many and swallow the command after the added lines.
      for (; done < count && diff.Next(line); ++done) write(line);
      r.Counts.Added += done;
      if (done < count) r.Notes.push_back("the nodediff ends inside the A command of line " + std::to_string(at));
    } else {
      std::string_view o;
      for (; done < count && readOld(o); ++done)
        if (letter == 'C') write(o);
      (letter == 'C' ? r.Counts.Copied : r.Counts.Deleted) += done;
      if (done < count)
        r.Notes.push_back(std::string(1, letter) + " command of nodediff line " + std::to_string(at) + " runs past the old list");
    }
  }
  uint64_t left = 0;
  // Reading on to the end is needed for more than the count: it brings the lines no command
  // reached into oldCrc.
  for (std::string_view o; readOld(o);) ++left;
  if (left > 0) r.Notes.push_back(std::to_string(left) + " line(s) of the old list were neither copied nor deleted");
  // Put directly and not through write, so the end-of-file character stays out of newCrc.
  if (out) out->Put(std::string_view(&kEof, 1));

  // HeaderOf sees only the header text here and so sums an empty body. The CRC gathered while
  // reading has to be stored after this call, or it would be overwritten.
  r.OldHeader = HeaderOf(r.OldHeader.Text);
  r.OldHeader.RunningCrc = oldCrc;
  r.NewHeader = HeaderOf(newFirstLine);
  r.NewHeader.RunningCrc = newCrc;
  r.DiffHeader.RunningCrc = 0;
  if (r.OldHeader.DateKey != r.DiffHeader.DateKey || r.OldHeader.StatedCrc != r.DiffHeader.StatedCrc ||
      r.OldHeader.HeaderCrc != r.DiffHeader.HeaderCrc)
    r.Code |= kHeaderMismatch;
  if (r.OldHeader.StatedCrc != r.OldHeader.RunningCrc) r.Code |= kOldCrcFails;
  if (r.NewHeader.StatedCrc != r.NewHeader.RunningCrc) r.Code |= kNewCrcFails;
  // The output is renamed into place even when bits of Code are set, so a caller has to look at
  // Code before using the file.
  if (out) out->Commit();
  return r;
}

}  // namespace nlgen
