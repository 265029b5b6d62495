// Filing the generations of one definition: archives made where asked for,
// the configured number of generations kept, the rest retired, and every
// file moved to its place (plain files to the list directory, archives to
// the board directory).
#pragma once

#include <string_view>

#include "update/update_context.h"

namespace tx {

// Whether file needs an archive (it has none of its key, or the one it has
// was made by another archiver than the configured one and force is on).
// The archive found is handed back.
bool NeedsArchive(UpdateContext& u, std::string_view archivePattern, FileNode*& existing, FileNode* file,
                  FileList& archives, int kind, int keep);
bool NeedsRepack(UpdateContext& u, FileNode* archive, int kind, int keep);

void KeepGenerations(UpdateContext& u, FileNode* newest);
void KeepDiffGenerations(UpdateContext& u, FileNode* reference);

// The whole filing step of the current definition.
void FileLists(UpdateContext& u);

}  // namespace tx
