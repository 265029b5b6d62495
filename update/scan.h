// Collecting the copies of a definition's lists, nodediffs and archives from
// the inbound, list and board directories.
#pragma once

#include <string_view>

#include "platform/files.h"
#include "update/update_context.h"

namespace tx {

// Fills Lists, ListArchives, Diffs and DiffArchives of the current definition.
void ScanForFiles(UpdateContext& u);

// Recognises one found file and inserts it; of two copies of one generation
// the one in the inbound directory survives (of two there, the later found).
// `unpackedPattern` is given for an archive: the plain pattern of what it holds.
void ConsiderFile(UpdateContext& u, std::string_view unpackedPattern, FileList& target,
                  const plat::SearchRec& found, int kind, int slot);

}  // namespace tx
