// The lists whose named lines are replaced where they stand (DESCRIPT.ION,
// the magic-name files): a line of a removed name goes, the line of a
// described name gives way to its new line, every other line is copied, and
// the entries not written yet are added at the end, before a final
// end-of-file mark.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "fileareas/jobs/desc_jobs.h"
#include "fileareas/lists/line_reader.h"
#include "fileareas/lists/list_writer.h"

namespace tx {

// The name a line stands for, if any, from the start of the line.
using LineName = std::optional<std::string_view> (*)(std::string_view head);
// Writes an entry's line when it is due for this list.
using EntryWriter = std::function<void(DescEntry&)>;

void ReplaceLines(LineReader& lines, ListWriter& out, const DescDir* removals, DescDir& entries, LineName nameOf,
                  const EntryWriter& write);

}  // namespace tx
