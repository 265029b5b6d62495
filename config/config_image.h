// The whole TARNIX.BIN of nlsetup as an image in memory: built by a save and
// taken apart by a load, so that the file itself is only opened, read or
// written in one piece.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "config/configfile.h"
#include "config/configuration.h"

namespace tx {

// A save without the file: rewrites the built-in archiver fields and
// V7XlatTable, compiles the tables (conflicts through ui), fills ListSummary,
// FlagNames and the compiled tables of setup.Blocks, and returns the bytes of
// the file. A compiled table over its limit ends the program (exit code 0).
std::vector<uint8_t> BuildConfigurationImage(SetupConfiguration& setup, ConfigPrompts& ui);

enum class SetupImageResult {
  Loaded,
  NotTarnix,     // another magic: nothing was taken over
  OtherVersion,  // the version byte is not 1
};

// nlsetup's load of an image: the fixed blocks (each one only when the image
// holds all of it), the translations rebuilt from V7XlatTable, and the record
// lists appended, each up to its end record, a partial record or the end of
// the image. `changed` is set for a file of another platform.
SetupImageResult ParseSetupImage(std::span<const uint8_t> image, SetupConfiguration& setup, bool& changed);

}  // namespace tx
