// TARNIX.DAT: what the last run learned about the files it saw, so that a
// file found again with the same name and time stamp is taken over without
// being opened or unpacked.
//
// CR LF lines: the program's identification line, then one line per file
// (the name padded to 13 characters, then 8 hexadecimal digits of the time
// stamp, 8 of the date key and 2 of the archiver), then an empty line.
#pragma once

#include <string>
#include <string_view>

#include "update/files/nodelist_file.h"

namespace tx {

// Parses one file line; false for a line that fails any check.
bool ParseStateLine(std::string_view line, NodelistFile& file);
std::string StateLine(const NodelistFile& file);

// Appends the good lines of the file to `known` (slot 0). A missing file, or
// one whose first line does not begin with `identification`, gives nothing.
void ReadState(std::string_view path, std::string_view identification, FileList& known);

// Writes the file whole under a temporary name and puts it in place.
// Returns 0 or the error.
int WriteState(std::string_view path, std::string_view identification, const FileList& files);

}  // namespace tx
