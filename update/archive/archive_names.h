// The name of the archive a list or nodediff is packed into.
#pragma once

#include <string>
#include <string_view>

#include "config/configuration.h"
#include "update/files/nodelist_file.h"

namespace tx {

// From the archive pattern ("NODELIST.=##" -> NODELIST.Z23, "NODELIST.==="
// -> NODELIST.ZIP) with the packing entry's letter and extension; the day
// comes from the file's own extension or else its date key. False for a
// pattern with "?" in its base name or another extension, or without an
// archiver.
bool MakeArchiveName(std::string_view archivePattern, const NodelistFile& file, const ArchiverDef* packer,
                     std::string& name);

}  // namespace tx
