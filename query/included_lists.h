// The record an index keeps of the list files it was compiled from, and
// whether those files are still the ones on disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "query/results.h"
#include "query/source.h"

namespace tx::query {

// A packed DOS date and time as "2014-05-02 10:04:06".
std::string DosTimeText(uint32_t packed);

// Checks that the list file at `path` (a full path, or with byName a list file
// name) is there with the time stamp `time`; a fault names `owner` (the index
// file that holds the record) otherwise.
void CheckListStamp(Files& files, std::string_view owner, std::string_view path, bool byName, uint32_t time,
                    CheckReport& report);

// An included-lists file (INCLUDED.V7 and its kind): one line per list, the
// full path and the time stamp as a signed decimal number. Every line must be
// that, and name a file that is there with that stamp. A missing file is a
// fault when `required`.
void CheckIncludedLists(Files& files, std::string_view name, bool required, CheckReport& report);

}  // namespace tx::query
