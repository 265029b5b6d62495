#include "fileareas/lists/list_entries.h"

#include "common/fileops.h"

namespace tx {

std::optional<std::string_view> LineFileName(std::string_view head) {
  std::string_view word = head.substr(0, head.find(' '));
  if (word.empty() || word.size() > kMaxNameLength) return std::nullopt;
  return word;
}

DescDir* FindDir(DescJobs& jobs, std::string_view path) {
  for (DescDir& dir : jobs.Dirs())
    if (EqualNoCase(dir.Path, path)) return &dir;
  return nullptr;
}

bool IsPseudoDir(const DescDir& dir) { return dir.Path == kRemovalDir || dir.Path == kMagicDir; }

DescEntry* FindEntry(DescDir& dir, std::string_view name) {
  for (DescEntry& entry : dir.Entries)
    if (EqualNoCase(entry.Name, name)) return &entry;
  return nullptr;
}

bool IsRemoved(const DescDir* removals, std::string_view name) {
  if (!removals) return false;
  for (const DescEntry& pattern : removals->Entries)
    if (MatchesRemovalPattern(name, pattern.Name)) return true;
  return false;
}

bool ShouldWrite(const DescEntry& entry, uint16_t target) {
  return entry.Text.has_value() && (entry.Targets & target) != 0 && (entry.Done & target) == 0;
}

std::string DescriptionLine(const DescEntry& entry, bool at) {
  std::string line;
  const std::string& text = entry.Text ? *entry.Text : std::string();
  line.reserve(entry.Name.size() + kNameWidth + text.size() + 3);
  if (at) line.push_back('@');
  line.append(entry.Name);
  // A name that fills the column still needs a space to end it.
  line.append(entry.Name.size() < kNameWidth ? kNameWidth - entry.Name.size() : 1, ' ');
  line.append(text);
  line.append("\r\n");
  return line;
}

}  // namespace tx
