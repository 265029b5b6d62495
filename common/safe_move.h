// Moving a file so that a crash never leaves a part of it under the target
// name.
//
// On one drive the file is renamed over the target in one step. Across
// drives (or file systems) it is copied whole under a temporary name beside
// the target, flushed to the disk, renamed into place, and only then is the
// source deleted; a kill at any moment leaves the file whole in one place or
// both, never cut. The source is flushed to the disk before it is renamed,
// so a power cut cannot publish a file whose contents are not written yet.
#pragma once

#include <string_view>

namespace tx {

// Logs failures as FileMove does ("1Error moving file: " + the error text,
// "1-Move(" + source + " to " + target + ")"). Returns 0 or the error.
int SafeMove(std::string_view source, std::string_view target);

// Copies a file whole under a temporary name beside the target, with its
// time stamp, and puts it in place. Returns 0 or the error; logs nothing.
int SafeCopy(std::string_view source, std::string_view target);

}  // namespace tx
