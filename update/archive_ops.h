// Unpacking an archive into a file list, packing a list or nodediff into a
// new archive, and packing an archive again with the configured archiver.
#pragma once

#include <string_view>

#include "update/update_context.h"

namespace tx {

// Unpacks the archive into the work directory; the files matching the plain
// pattern go to the target slot and the first of them into `target` (it
// inherits the archive's date key). 0 done, 1 the archiver failed, 5 the
// archive held no matching file.
int UnpackFile(UpdateContext& u, std::string_view plainPattern, int targetSlot, FileList& target,
               FileNode* archive);

// Packs a file (kind 1 list, 2 nodediff) into an archive named after the
// archive pattern, in the target slot, and inserts it into `archives`.
// 0 done, 1 otherwise.
int ArchiveFile(UpdateContext& u, int kind, int targetSlot, std::string_view archivePattern,
                std::string_view plainPattern, FileNode* file, FileList& archives);

// Packs an archive again with the configured archiver; the old one is
// deleted. 0 done, 1 otherwise (also when the name would not change).
int RepackFile(UpdateContext& u, int kind, std::string_view archivePattern, int targetSlot, FileNode* archive,
               FileList& archives);

// Logs the entries of an unpacked archive that were no plain files and were
// removed unread (a warning).
void ReportDroppedEntries(UpdateContext& u, std::string_view archiveName, const std::vector<std::string>& dropped);

}  // namespace tx
