// One file area of the Remote Access file base: its files, the rewrite of an
// area that has jobs, and the replacement of its files by the rewritten ones.
#pragma once

#include <string>

#include "fileareas/jobs/desc_jobs.h"
#include "runcontrol/run_context.h"

namespace tx::ra {

// The files of area n under the file-database directory, and the
// temporaries the rewrite writes beside them.
struct AreaFiles {
  std::string Hdr, Txt, Idx;
  std::string HdrTemp, TxtTemp, IdxTemp;
};
AreaFiles AreaFilesOf(const std::string& fdbPath, int number);

// Writes the area's new files under their temporary names, each flushed to
// the disk, from the old ones and the jobs of the area's directory; entries
// written get the file base's bit in Done. Unexpected I/O errors go to the
// installed reporter (FirstErrorCode). `removals` is the "+\" directory or
// nullptr.
void RewriteArea(RunContext& ctx, const AreaFiles& files, DescDir& dir, const DescDir* removals);

// Puts the temporaries in the place of the area's files, text file first,
// then header, then index (each in one step), when no unexpected error has
// been reported. A replacement that cannot be made is reported and counted:
// the first as "1Ra FDB is in use" (nothing changed), a later one as
// "1Ra Error!" (the temporaries left are completed by the next run).
void ReplaceAreaFiles(RunContext& ctx, const AreaFiles& files);

// Completes a replacement that a kill or a failed rename cut short: a header
// (and index) temporary whose text file is already in place is put in place
// too. Returns whether there was one to complete.
bool CompleteInterruptedReplacement(RunContext& ctx, const AreaFiles& files);

}  // namespace tx::ra
