// Finding out which week a found file belongs to: by its header line, by
// the day number of its extension, or by its time stamp; an archive by what
// it holds.
#pragma once

#include <string_view>

#include "update/update_context.h"

namespace tx {

// The most recent Friday, counted back from ReleaseDay in weeks, whose day
// of the year is `day` (modulo 100 with `twoDigits`); 0 when there is none.
int32_t DayCountedBack(int32_t releaseDay, int day, bool twoDigits);

// Sets file.DateKey of a plain list (kind 1) or nodediff (kind 2) lying in
// `directory`; always succeeds.
void RecognisePlainFile(UpdateContext& u, NodelistFile& file, int kind, std::string_view directory);

// Sets file.DateKey (and Archiver) of an archive from its extension or
// from the files it holds that match the plain pattern. False when it could
// not be recognised.
bool RecogniseArchive(UpdateContext& u, NodelistFile& file, std::string_view plainPattern, int kind);

}  // namespace tx
