// The list files of the GoldEd index, which tell GoldED+ which list file
// each line pointer's list number stands for.
//
// GoldED+ opens the paths in them as they stand, so they are host paths
// (/fido/nodelist/NODELIST.122), not DOS paths. The current form (.GXL) is a
// text of one line per list found: the path, a space, the packed DOS
// date-time as a signed decimal number, CR LF. The old form (.LIX) is
// binary: the number of lists of the index (found or not), for each list
// found (at most 40) its path zero padded to 80 bytes and its date-time,
// zero bytes up to offset 2906, then the paths of the address file and of
// the name file, 80 bytes each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tx {

struct GeListEntry {
  std::string Path;  // host path of the list file
  uint32_t Time = 0;
};

inline constexpr size_t kLixPathSize = 80;
inline constexpr size_t kLixEntrySize = kLixPathSize + 4;
inline constexpr size_t kLixMaxEntries = 40;
inline constexpr size_t kLixFilePathsOffset = 2906;

std::string GxlText(const std::vector<GeListEntry>& lists);
// Paths longer than 79 characters are cut (the caller reports them).
std::string LixImage(uint16_t listCount, const std::vector<GeListEntry>& lists, const std::string& addressFile,
                     const std::string& nameFile);

}  // namespace tx
