// Sorted insertion into a file list, with the detection of duplicates.
#pragma once

#include "common/run_report.h"
#include "update/files/file_names.h"
#include "update/files/nodelist_file.h"
#include "update/files/slots.h"

namespace tx {

struct InsertOutcome {
  FileNode* Node = nullptr;       // the new node; nullptr when it was dropped
  FileNode* Duplicate = nullptr;  // the existing copy of the last duplicate pair
};

// Inserts a record by date key, newest first, after the files of the same
// key. A record equal in every field to one already there is dropped. Two
// copies of one generation (same base name and kind, and the same key and
// extension as the kind asks) are a duplicate pair, logged "3Dupe ..." and
// handed back; what becomes of them is the caller's.
InsertOutcome InsertFile(FileList& list, const NodelistFile& record, const ArchiverNames& names,
                         const SlotTable& slots, RunReport& report);

}  // namespace tx
