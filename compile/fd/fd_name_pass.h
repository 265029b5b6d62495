// The name pass of the Frontdoor compiler: one name record per included
// entry for the sort, and the files the records point into.
//
// An entry whose data the node table changed gets a record of its own in
// FDNODE.FDA. Otherwise an entry of the main nodelist points at its line in
// that file; the entries of every other list point into FDNET.PVT (node-level
// lines, copied as read) or FDPOINT.PVT (points, rebuilt as point-list
// lines; Boss lines are copied there too, so that the points keep their
// boss). The numbers in the pointers have 24 bits: an entry whose offset no
// longer fits is left out with a line that says so, never pointed at the
// wrong place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/buffered_file.h"
#include "common/run_report.h"
#include "nodelist/parser.h"

namespace tx {

struct FdNameFiles {
  BufferedFile& Names;      // the sort stream of the name records
  BufferedFile& NodeDb;     // FDNODE.FDA, its header already written
  BufferedFile& NetList;    // FDNET.PVT
  BufferedFile& PointList;  // FDPOINT.PVT
};

class FdNamePass {
 public:
  FdNamePass(const FdNameFiles& files, RunReport& report) : files_(files), report_(report) {}

  // Before the first line of a list. The main nodelist's entries point into
  // its own file; every other list first gets its three comment lines in
  // both private files.
  void BeginList(std::string_view currentFile, bool mainList, uint8_t dateOrder);
  // An included entry: `line` as read, starting at `lineOffset` in the list.
  void Entry(NodelistParser& parser, std::string_view line, int32_t lineOffset, int32_t lineNumber);
  // A line that is neither included nor malformed: Boss lines of the other
  // lists go to FDPOINT.PVT.
  void Other(const NodelistParser& parser, std::string_view line);
  // After all lists: a name record of zero bytes when no record was written,
  // so that no index is ever empty.
  void Finish();

  uint32_t NodeRecords() const { return nodeRecords_; }
  uint32_t NamesWritten() const { return namesWritten_; }
  uint32_t Refused() const { return refused_; }

 private:
  void SayRefusedOfList();
  // Writes a text line and CR LF; returns the offset of its first byte.
  static uint32_t AppendLine(BufferedFile& file, std::string_view text);
  void Refuse(int32_t lineNumber, std::string_view where, uint64_t number);

  FdNameFiles files_;
  RunReport& report_;
  std::string currentFile_;
  bool mainList_ = false;
  uint8_t dateOrder_ = 0;
  uint32_t nodeRecords_ = 0;
  uint32_t namesWritten_ = 0;
  uint32_t refused_ = 0;
  uint32_t refusedInList_ = 0;
};

}  // namespace tx
