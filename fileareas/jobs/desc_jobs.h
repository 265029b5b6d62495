// The description jobs: what the update phase created, moved or deleted, for
// the file-list updaters (FILES.BBS, DESCRIPT.ION, magic-name files, the
// Portal list, the Remote Access file base) to carry out after it.
//
// Jobs are kept per directory, directories sorted by path and entries by
// name (both without regard to case). Two pseudo-directories share the form:
// "+\" holds removal patterns ("?" matches any one character), "=\" the magic
// names, whose text is the full path of the newest archive of a list. A job
// for a name that already has one replaces it in place, so the later of two
// jobs for one file wins.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tx {

// The description targets of a definition (its DescFlags).
enum DescTargets : uint16_t {
  kDescMagic = 0x01,
  kDescPortal = 0x02,
  kDescFilesBbs = 0x04,
  kDescDescriptIon = 0x08,
  kDescRaFileBase = 0x10,
};

inline constexpr char kRemovalDir[] = "+\\";
inline constexpr char kMagicDir[] = "=\\";

struct DescEntry {
  std::string Name;                // 8.3 (or a pattern, or a base name), upper case
  std::optional<std::string> Text;  // none: a removal job
  uint16_t Targets = 0;            // DescFlags of the definition that made the job
  uint16_t Done = 0;               // one bit per target already written
  uint16_t RaAttr = 0;
};

struct DescDir {
  std::string Path;  // with its backslash, upper case ("+\" and "=\" too)
  std::vector<DescEntry> Entries;
};

class DescJobs {
 public:
  // A job for a path: a full file path, or "+\" / "=\" followed by a name.
  // Nothing happens when targets is 0 or the path is empty or has no
  // directory part; returns the entry made, else nullptr.
  DescEntry* Add(std::string_view path, std::optional<std::string> text, uint16_t targets, uint16_t raAttr);

  const std::vector<DescDir>& Dirs() const { return dirs_; }
  std::vector<DescDir>& Dirs() { return dirs_; }
  const DescDir* Find(std::string_view path) const;
  void Clear() { dirs_.clear(); }

 private:
  std::vector<DescDir> dirs_;
};

// Whether a name matches a removal pattern: each "?" any one character, the
// rest without regard to case, the lengths equal.
bool MatchesRemovalPattern(std::string_view name, std::string_view pattern);

// What a description template is expanded from.
struct DescFacts {
  std::string Net;           // the definition name (%NET)
  int32_t DateKey = 0;       // Julian day of the file's list
  std::string ArchiverName;  // "ZIP"; empty: not an archive (%ARC)
  int CurrentYear = 0;       // the year of the run
};

// Expands the macros of a template: %ARC, %DAY_, %DAY, %YYMMDD, %DDMMYY,
// %MMDDYY, %NET and %YEAR (any case). At most 511 characters; leading and
// trailing spaces removed. A year other than the current one is added in
// brackets unless the template names a year itself.
std::string ExpandDescription(std::string_view templ, const DescFacts& facts);

}  // namespace tx
