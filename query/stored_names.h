// The letter case of the stored file names. The mail reader on this host
// opens the Version7 and Frontdoor files and the main nodelist beside
// NODELIST.FDX by upper-case names, the GoldEd files by lower-case names;
// where a file is there in the other case it does not find it.
#pragma once

#include <initializer_list>
#include <string_view>

#include "query/results.h"
#include "query/source.h"

namespace tx::query {

// A fault for each of the files that is there under another letter case
// than the one given.
void CheckStoredNames(Files& files, std::initializer_list<std::string_view> names, CheckReport& report);

}  // namespace tx::query
