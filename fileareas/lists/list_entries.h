// What the text-list updaters share about names and entries: the file-name
// test of a line, the removal patterns, the entry a name stands for, and the
// line an entry is written as.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fileareas/jobs/desc_jobs.h"

namespace tx {

// An 8.3 name has at most 12 characters; a longer word is no file name.
inline constexpr size_t kMaxNameLength = 12;
// A written line has its text from this column on.
inline constexpr size_t kNameWidth = 13;

// The first word of a line (up to its first space or its end), when it can
// be a file name: not empty and at most 12 characters. `head` is the start
// of the line; a word that fills it is too long in any case.
std::optional<std::string_view> LineFileName(std::string_view head);

DescDir* FindDir(DescJobs& jobs, std::string_view path);
bool IsPseudoDir(const DescDir& dir);
// The entry of the directory with this name, without regard to case.
DescEntry* FindEntry(DescDir& dir, std::string_view name);
// Whether the name matches one of the removal patterns ("+\").
bool IsRemoved(const DescDir* removals, std::string_view name);

// Whether the entry is to be written to the list of this target: it has a
// text, its definition asked for the target and it was not written there yet.
bool ShouldWrite(const DescEntry& entry, uint16_t target);

// name + spaces to column 13 + text + CR LF, with "@" in front when asked;
// the "@" takes no room from the padding.
std::string DescriptionLine(const DescEntry& entry, bool at);

}  // namespace tx
