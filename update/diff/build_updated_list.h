// The nodediff engine: applies one nodediff to one nodelist and checks the
// result with the CRCs of their header lines.
//
// A nodediff starts with a copy of the header line of the list it applies to,
// then holds command lines: "A" n adds the next n lines of the nodediff, "C" n
// copies the next n lines of the old list, "D" n skips them; any other line
// is passed over. The new list gets the bytes of the added and copied lines
// and one end-of-file character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/buffered_file.h"
#include "nodelist/nlheader.h"

namespace tx {

// Result bits beside the error numbers of the buffered files.
enum DiffResultBits : uint32_t {
  kDiffHeaderMismatch = 0x100,  // the nodediff was made for another list
  kDiffOldCrcFails = 0x200,
  kDiffNewCrcFails = 0x400,
  kDiffRunsPast = 0x800,        // a count runs past the end of the old list or of the nodediff
};
inline constexpr uint32_t kDiffIoMask = 0xFF;

struct DiffOutcome {
  uint32_t Code = 0;  // 0, or an error number and/or the bits above
  NodelistHeader Old, Diff, New;
  std::string NewPath;  // the list made, in the given directory
};

// "NODELIST.016" with "NODEDIFF.023" gives "NODELIST.023"; a list name
// without a three-digit extension is kept ("NODELIST.TXT").
std::string UpdatedListName(std::string_view listName, std::string_view diffName);

// Writes the new list into `directory` (with its backslash) under its new
// name, whole under a temporary name first. A list whose header states no
// CRC cannot fail its check. Errors are returned, never reported.
DiffOutcome BuildUpdatedList(std::string_view oldPath, std::string_view diffPath, std::string_view directory,
                             const ProgressHook& progress = {});

}  // namespace tx
