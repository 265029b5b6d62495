/*
 * Makes one 48-byte name record for each accepted entry and, unless the entry can be found in the
 * main list itself, first writes the line or data record its pointer refers to. BeginList sets the
 * list name, the main-list switch and the date order that Entry and Other then read, so it must
 * run before a list's first line. Finish must follow the last list. Both also report the refusals
 * counted since the previous list began.
 */
#include "compile/fd/fd_name_pass.h"

#include <array>

#include "compile/fd/fd_records.h"

namespace tx {
namespace {

constexpr char kLineEnd[] = "\r\n";

// A line the parser passes over without a word: empty, blank or a comment.
bool BlankOrComment(std::string_view line) {
  // Spaces, control characters and underscores decide nothing and are skipped; the first other
  // character does. "__;x" is therefore a comment, while "Boss" ends the loop at its B. A zero
  // byte counts as the end of the line.
  for (char ch : line) {
    auto c = static_cast<unsigned char>(ch);
    if (c == 0 || c == ';') return true;
    if (c > ' ' && c != '_') return false;
  }
  return true;
}

}  // namespace

uint32_t FdNamePass::AppendLine(BufferedFile& file, std::string_view text) {
  const auto start = static_cast<uint32_t>(file.Position);
  file.Write(text.data(), static_cast<int32_t>(text.size()));
  file.Write(kLineEnd, 2);
  return start;
}

void FdNamePass::BeginList(std::string_view currentFile, bool mainList, uint8_t dateOrder) {
  // Must come before currentFile_ changes, because the total it prints names the list that has
  // just ended.
  SayRefusedOfList();
  currentFile_ = currentFile;
  mainList_ = mainList;
  dateOrder_ = dateOrder;
  if (mainList) return;
  const std::string from = "; Included from " + currentFile_;
  for (BufferedFile* file : {&files_.NetList, &files_.PointList}) {
    AppendLine(*file, ";");
    AppendLine(*file, from);
    AppendLine(*file, ";");
  }
}

// Every refused entry is a warning; the log names the first of a list and
// then how many of that list there were, so that a list far past 16 MB does
// not fill the log with a line for each of its entries.
void FdNamePass::Refuse(int32_t lineNumber, std::string_view where, uint64_t number) {
  if (refusedInList_++ == 0)
    report_.Line("1" + currentFile_ + " (#" + std::to_string(lineNumber) + ") left out of the Frontdoor index: " +
                 std::string(where) + " " + std::to_string(number) + " needs more than 24 bits");
  report_.CountWarning();
  ++refused_;
}

// A single refusal was already told in full by Refuse, so a total appears only from two on. The
// reset makes the next refusal the first of its list again.
void FdNamePass::SayRefusedOfList() {
  if (refusedInList_ > 1)
    report_.Line("1" + currentFile_ + ": " + std::to_string(refusedInList_) +
                 " entries in all left out of the Frontdoor index, their pointers past 24 bits");
  refusedInList_ = 0;
}

void FdNamePass::Entry(NodelistParser& parser, std::string_view line, int32_t lineOffset, int32_t lineNumber) {
  const NodeRecord& entry = parser.Record();
  uint32_t pointer = 0;
  if (entry.Overridden) {
    // Records count from 1, as the header takes place 0, so the first pointer is 0x01000001.
    // Testing before the write keeps nodeRecords_ equal to the records in the file when an entry
    // is refused.
    if (nodeRecords_ + 1 >= kFdPointerLimit) return Refuse(lineNumber, "FDNODE.FDA record", nodeRecords_ + 1);
    std::array<uint8_t, kFdNodeRecordSize> record;
    MakeFdNodeRecord(entry, record.data());
    files_.NodeDb.Write(record.data(), kFdNodeRecordSize);
    ++nodeRecords_;
    pointer = kFdFromNodeDb + nodeRecords_;
  } else if (mainList_) {
    const uint64_t offset = static_cast<uint64_t>(lineOffset) + parser.State().SystemFieldOffset;
    if (offset >= kFdPointerLimit) return Refuse(lineNumber, "offset in " + currentFile_, offset);
    pointer = kFdFromNodelist + static_cast<uint32_t>(offset);
  } else if (entry.Kind >= kEntryPoint) {
    const std::string_view rebuilt = parser.RebuildPointLine();
    // The pointer aims at the system name, not at the line start: a line written at 500 whose
    // field begins 20 bytes in gives 0x20000000 + 520 = 0x20000208. The start is known only from
    // AppendLine, so a refused entry still leaves its line in the file, without a name record.
    const uint64_t offset = static_cast<uint64_t>(AppendLine(files_.PointList, rebuilt)) +
                            parser.State().SystemFieldOffset;
    if (offset >= kFdPointerLimit) return Refuse(lineNumber, "offset in FDPOINT.PVT", offset);
    pointer = kFdFromPointList + static_cast<uint32_t>(offset);
  } else {
    const uint64_t offset = static_cast<uint64_t>(AppendLine(files_.NetList, line)) +
                            parser.State().SystemFieldOffset;
    if (offset >= kFdPointerLimit) return Refuse(lineNumber, "offset in FDNET.PVT", offset);
    pointer = kFdFromNetList + static_cast<uint32_t>(offset);
  }
  std::array<uint8_t, kFdSortRecordSize> name;
  MakeFdNameRecord(entry, pointer, dateOrder_, name.data());
  files_.Names.Write(name.data(), kFdSortRecordSize);
  ++namesWritten_;
}

void FdNamePass::Other(const NodelistParser& parser, std::string_view line) {
  // The kind of a comment line is still that of the line before it.
  if (mainList_ || parser.Record().Kind != kEntryBoss || BlankOrComment(line)) return;
  AppendLine(files_.PointList, line);
}

void FdNamePass::Finish() {
  SayRefusedOfList();
  // The filler record is not counted, so NamesWritten() still returns 0 although the stream holds
  // one record.
  if (namesWritten_ != 0) return;
  const std::array<uint8_t, kFdSortRecordSize> zeros{};
  files_.Names.Write(zeros.data(), kFdSortRecordSize);
}

}  // namespace tx
