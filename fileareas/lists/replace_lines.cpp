/*
 * Passes once over the old list, settling each line by its name, then offers every entry to write.
 */
#include "fileareas/lists/replace_lines.h"

#include <string>

#include "fileareas/lists/list_entries.h"

namespace tx {

void ReplaceLines(LineReader& lines, ListWriter& out, const DescDir* removals, DescDir& entries, LineName nameOf,
                  const EntryWriter& write) {
  std::string endMark;
  while (lines.Next()) {
    if (lines.TakeEndMark(endMark)) continue;
    const std::optional<std::string_view> name = nameOf(lines.Head());
    if (name && IsRemoved(removals, *name)) {
      lines.Skip();
    } else if (DescEntry* entry = name ? FindEntry(entries, *name) : nullptr) {
      lines.Skip();
      write(*entry);
    } else {
      lines.Copy(out);
    }
  }
  // Entries met above come round again, so write itself must pass over those it has already
  // written.
  for (DescEntry& entry : entries.Entries) write(entry);
  out.Put(endMark);
}

}  // namespace tx
