// The steps after the last line of a text configuration: the collected
// entries become the nodelist definitions and nlsetup's other lists.
#pragma once

#include <array>
#include <string>

#include "setup/reader/reader_context.h"
#include "setup/reader/text_reader.h"

namespace tx {

// All post-processing steps, in their order.
void PostProcess(ReaderContext& c, ReaderPrompts& prompts);

// The nodelist definitions from the UPDATE and NODELIST-type entries, with
// their LINKFILE, DESCRIBE, PREEXEC and PSTEXEC entries.
void BuildDefinitions(ReaderContext& c, ReaderPrompts& prompts);

// Records a flag name in the entry of FlagNames for a node-flag bit (1..16)
// or a modem bit (1..8): names joined by "/", a leading "U" dropped, a name
// that is there already not repeated, cut at 47 characters.
void RecordFlagName(std::array<std::string, 24>& flagNames, size_t entry, const std::string& name);

}  // namespace tx
