// NODELIST, USERLIST, POINTS24, DK-POINT, UPDATE and LINKFILE: the entries
// from which the nodelist definitions are built after the last line.
#include "common/fileops.h"
#include "setup/reader/keyword_handlers.h"
#include "setup/reader/reader_messages.h"
#include "setup/reader/value_forms.h"

namespace tx {

namespace {

constexpr size_t kNameWidth = 12;     // ListName, DiffName and the like are char[13]
constexpr size_t kDefNameWidth = 31;  // DefName is char[32]

bool Reject(ReaderContext& c, int detail) {
  c.detail = detail;
  return false;
}

// Files tarnix writes itself; a list of that name would be overwritten.
bool IsReservedListFile(std::string_view file) {
  return EqualNoCase(file, "FdPoint.Pvt") || EqualNoCase(file, "MDPoints.Lst") || EqualNoCase(file, "FdNet.Pvt");
}

// Tests ASCII letters directly, so the result does not depend on the locale.
bool IsOneLetter(std::string_view word) {
  return word.size() == 1 && ((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= 'a' && word[0] <= 'z'));
}

bool IsUpdateName(std::string_view word) { return word.size() <= kNameWidth && IsBareName(word); }

// "*" and "?" pass here because FormLinkPattern deals with them. A leading dot is refused, which
// guarantees a base name in front of the extension. The unsigned cast keeps characters above 127
// from looking negative and being refused as control characters.
bool IsLinkName(std::string_view word) {
  if (word.empty() || word.size() > kNameWidth || HasDirectory(word) || word[0] == '.') return false;
  for (char c : word)
    if (static_cast<unsigned char>(c) <= ' ' || std::string_view("\"+,;<=>[]|").find(c) != std::string_view::npos)
      return false;
  return true;
}

std::string FillPart(std::string_view part, size_t width) {
  std::string out;
  for (char c : part) {
    if (out.size() == width) break;
    if (c == '*') {
      out.resize(width, '?');
      break;
    }
    out.push_back((c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c);
  }
  return out;
}

std::string ExclamationToEquals(std::string text) {
  for (char& c : text)
    if (c == '!') c = '=';
  return text;
}

}  // namespace

std::string FormLinkPattern(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  // A name without extension matches any extension, as if ".*" followed it.
  std::string_view extension = "*";
  if (dot != std::string_view::npos) {
    extension = name.substr(dot + 1);
    extension = extension.substr(0, extension.find('.'));
  }
  std::string out = FillPart(base, 8);
  std::string ext = FillPart(extension, 3);
  if (!ext.empty()) out += "." + ext;
  return out;
}

// Keeps one entry per list file, whatever the case of its name. A second line for the same file
// may add targets, but it must have the same kind and a zone that merges with the first.
bool HandleNodelistLine(ReaderContext& c, const LineWords& w, uint16_t kind) {
  uint16_t targets = 0;
  if (!ParseTargets(w[1], targets)) return Reject(c, kDetailTargets);
  const std::string& file = w[2];
  if (file.size() > kNameWidth || !IsFileName(file)) return Reject(c, kDetailNodelistName);
  if (IsReservedListFile(file)) return Reject(c, kDetailCannotInclude);
  // Stays 0 when the line gives no zone.
  uint32_t zone = 0;
  if (w.Count() > 3 && !ParseNumber(w[3], zone)) return Reject(c, kDetailZone);

  std::string key = UpperCase(file);
  if (NodelistLine* have = c.entries.Nodelists.Find(key)) {
    // The merge works on a copy, so a refused line leaves the stored zone as it was.
    uint16_t mergedZone = have->Zone;
    if (have->Kind != kind || !MergeValue(mergedZone, static_cast<uint16_t>(zone)))
      return Reject(c, kDetailNodelistDifferent);
    have->Zone = mergedZone;
    have->Targets |= targets;
    return true;
  }
  c.entries.Nodelists.Add(key, NodelistLine{file, static_cast<uint16_t>(zone), kind, targets});
  return true;
}

// The words are positional: name, list, diff, directory, archiver letter. An optional word can be
// given only when those before it are there.
bool HandleUpdate(ReaderContext& c, const LineWords& w) {
  UpdateLine entry;
  if (w[1].size() > kDefNameWidth) return Reject(c, kDetailUpdate);
  entry.Name = UnderscoreToBlank(w[1]);
  if (!IsUpdateName(w[2])) return Reject(c, kDetailUpdate);
  entry.List = UpperCase(w[2]);
  if (entry.List[0] == '_') return Reject(c, kDetailEmptyNodename);
  if (w.Count() > 3) {
    if (!IsUpdateName(w[3])) return Reject(c, kDetailUpdate);
    entry.Diff = UpperCase(w[3]);
  }
  // The length and wildcard tests come first, so MakeDirectory is called only for a word that
  // passed both.
  if (w.Count() > 4 && (w[4].size() >= 80 || HasWildcard(w[4]) || !MakeDirectory(w[4], entry.Directory)))
    return Reject(c, kDetailUpdate);
  if (w.Count() > 5) {
    if (!IsOneLetter(w[5])) return Reject(c, kDetailUpdate);
    entry.Archiver = UpperCase(w[5])[0];
  }

  // List and Diff are already upper-cased, so lines that differ only in case meet the same entry.
  std::string key = "Upd" + entry.List + entry.Diff;
  if (UpdateLine* have = c.entries.Updates.Find(key)) {
    // The chain of merges stops at the first conflict, when an earlier field may already have
    // changed. Working on a copy and storing it at the end keeps a refused line from half-changing
    // the entry.
    UpdateLine merged = *have;
    // The letter is widened through uint8_t so that it is never sign-extended, and is turned back
    // into a char after the merge.
    uint16_t archiver = static_cast<uint8_t>(merged.Archiver);
    bool same = MergeText(merged.Name, entry.Name) && MergeText(merged.Directory, entry.Directory) &&
                MergeValue(archiver, static_cast<uint16_t>(static_cast<uint8_t>(entry.Archiver)));
    if (!same) return Reject(c, kDetailDuplicateUpdate);
    merged.Archiver = static_cast<char>(archiver);
    *have = merged;
    return true;
  }
  c.entries.Updates.Add(key, entry);
  return true;
}

// Ties a use name to an external file pattern and an internal name. A use name may be repeated
// only with the same pair.
bool HandleLinkFile(ReaderContext& c, const LineWords& w) {
  if (w[1].size() > kNameWidth) return Reject(c, kDetailUseName);
  LinkLine entry;
  entry.UseName = UpperCase(w[1]);
  if (!IsLinkName(w[2])) return Reject(c, kDetailExternalName);
  entry.External = FormLinkPattern(w[2]);
  if (w.Count() > 3) {
    if (!IsLinkName(w[3])) return Reject(c, kDetailInternalName);
    entry.Internal = FormLinkPattern(w[3]);
    if (entry.Internal.find('?') != std::string::npos) return Reject(c, kDetailInternalName);
  } else {
    // Here the internal name takes over the external pattern, including any "?" in it.
    entry.Internal = entry.External;
  }
  // IsLinkName refuses "=", so "!" is how a line writes one. Both names are converted before the
  // comparison below, because stored entries hold the converted form.
  entry.External = ExclamationToEquals(entry.External);
  entry.Internal = ExclamationToEquals(entry.Internal);

  if (LinkLine* have = c.entries.Links.Find(entry.UseName)) {
    if (have->External != entry.External || have->Internal != entry.Internal)
      return Reject(c, kDetailLinkDifferent);
    return true;
  }
  c.entries.Links.Add(entry.UseName, entry);
  return true;
}

}  // namespace tx
