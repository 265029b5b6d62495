// The nodelist text that an index points into: the line at an offset, its
// fields, its number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "query/address.h"
#include "query/results.h"
#include "query/source.h"

namespace tx::query {

// Lines longer than this are cut when read (a list line is far shorter).
inline constexpr size_t kMaxLine = 1024;

// The line that starts at offset, without its CR LF; false when the offset is
// not inside the file.
bool ReadLineAt(Source& file, uint64_t offset, std::string& line);
// Whether a line starts at offset (the file's start or just after a LF).
bool AtLineStart(Source& file, uint64_t offset);
// The start of the line that holds offset (at most kMaxLine bytes back).
bool LineStartOf(Source& file, uint64_t offset, uint64_t& start);
// The number of the line that starts at or holds offset, from 1.
uint64_t LineNumberAt(Source& file, uint64_t offset);

// Reads lines one after the other from an offset on.
class LineCursor {
 public:
  LineCursor(Source& file, uint64_t offset) : file_(file), next_(offset) {}
  // The next line (without CR LF) and where it starts; false at the end.
  bool Next(std::string& line, uint64_t& start);

 private:
  bool Fill();
  Source& file_;
  uint64_t next_;
  uint64_t bufferAt_ = 0;
  std::string buffer_;
};

// The fields of a list line.
struct ListFields {
  std::string Keyword;  // "" for a plain node or point line, else as written
  std::string NumberText;
  bool HasNumber = false;
  uint16_t Number = 0;
  std::string System, Location, Sysop, Phone, BaudText;
  std::vector<std::string> Flags;
};
// Splits a line at its commas; "_" in the texts is a space.
ListFields SplitListLine(std::string_view line);
// A point line rebuilt into a file of points, whose keyword of a point on
// hold, down or private may be left as the rest of it after a comma
// (",old,2,..."); read as the line it was made from.
ListFields SplitPointLine(std::string_view line);
// The keyword in upper case.
std::string KeywordOf(const ListFields& fields);

// Whether a line can be the line of the entry at `where`: its number is the
// part of the address its keyword sets (a Zone line the zone, a Region line
// or a net's Host line the net, a point list's Host line its boss node, a
// point line the point, other lines the node); a Boss line is no entry's.
// With pointLine the line is one of a point list, whose number is the point.
// `why` says what does not fit.
bool LineFitsAddress(const ListFields& line, const Address& where, bool pointLine, std::string& why);

// Fills the texts of an entry from its list line.
void FillFromLine(const ListFields& line, FoundEntry& entry);

// Reads the line of an entry at offset into entry (From, Offset, Line,
// LineText and the texts); false with a message when the offset does not
// lead to a line start.
bool ReadEntryLine(Source& file, uint64_t offset, FoundEntry& entry, std::string& error);

}  // namespace tx::query
