// The Maindoor reader: MDOOR.NDX by address, its keys in text order, down
// from block 0; MDNAMES.NDX by name. The name keys carry no class letter,
// and the records are ordered by it, so the name index holds one sorted run
// per class (nodes, coordinator copies, points, zone copies) one after the
// other, and a descent by name cannot tell in which run a subtree lies: the
// name is looked for the way Maindoor lists names, through the whole index
// in its order, run after run.
#include "query/md_reader.h"

#include <set>

#include "query/list_text.h"
#include "query/open_error.h"
#include "query/readers.h"
#include "query/sort_key.h"

namespace tx::query {

// Makes one descent per class letter, because the letter leads the key and no single prefix covers
// all four. Results are added to found, which is not cleared, and they stay there when a later
// descent fails.
bool FindMdoorEntries(Source& mdoor, const Address& where, std::vector<MdEntry>& found, std::string& error) {
  MdTree tree(mdoor);
  const char* classes = where.Point != 0 ? "P" : "NOPZ";
  for (const char* c = classes; *c != 0; ++c)
    if (!tree.FindPrefix(MdoorPrefix(*c, where), found, error)) return false;
  return true;
}

namespace {

// Leaves e untouched until the line has passed the tests, so that ResolveMdName can try file after
// file with the same entry.
bool LineOf(Source& file, uint32_t offset, const Address& where, bool pointLine, FoundEntry& e, std::string& error,
            bool lineNumber) {
  std::string line, why;
  // The order matters: the offset must be inside the file and at a line start before a line is
  // read there.
  if (offset >= file.Size() || !AtLineStart(file, offset) || !ReadLineAt(file, offset, line)) {
    error = file.Name() + ": offset " + std::to_string(offset) + " is no line start of the file";
    return false;
  }
  ListFields fields = pointLine ? SplitPointLine(line) : SplitListLine(line);
  if (!LineFitsAddress(fields, where, pointLine, why)) {
    error = file.Name() + ": offset " + std::to_string(offset) + " is " + why;
    return false;
  }
  e.From = file.Name();
  e.Offset = offset;
  e.LineText = line;
  if (lineNumber) e.Line = LineNumberAt(file, offset);
  // A kind the caller took from the key's type letter is put back after FillFromLine, so it wins
  // over whatever that call sets.
  std::string kind = e.Kind;
  FillFromLine(fields, e);
  if (!kind.empty()) e.Kind = kind;
  return true;
}

}  // namespace

bool ResolveMdName(Source& mdoor, MdData& data, const MdNameKey& key, uint32_t offset, FoundEntry& e,
                   std::string& error, bool lineNumber) {
  std::vector<MdEntry> records;
  // A failed descent does not end the search: the records found before it are still tried, then
  // the list files, and error is written anew if nothing fits.
  FindMdoorEntries(mdoor, key.Where, records, error);
  // Remembers the file together with the way its lines are read, since the same offset can fail as
  // a list line and fit as a point line. Several records often name one file, which is then read
  // once.
  std::vector<std::pair<Source*, bool>> tried;
  auto attempt = [&](Source* file, bool pointLine) {
    for (const auto& t : tried)
      if (t.first == file && t.second == pointLine) return false;
    tried.push_back({file, pointLine});
    std::string ignored;
    return file != nullptr && LineOf(*file, offset, key.Where, pointLine, e, ignored, lineNumber);
  };
  for (const MdEntry& r : records) {
    MdoorKey k;
    if (!ParseMdoorKey(r.Key, k)) continue;
    std::string ignored;
    Source* file = k.Class == 'P' ? data.Points(ignored) : data.List(k.List, ignored);
    if (attempt(file, k.Class == 'P')) {
      // The list number is known only when a record led to the file; the search below adds none.
      e.More.push_back({"list", std::to_string(k.List)});
      return true;
    }
  }
  std::string ignored;
  // No record fitted, so the points file is tried, then the lists in number order. The first line
  // that fits the address wins.
  if (attempt(data.Points(ignored), true)) return true;
  for (const auto& [number, name] : data.ListNames())
    if (attempt(data.List(number, ignored), key.Where.Point != 0)) return true;
  error = "the name entry of " + FormatAddress(key.Where) + " (\"" + key.Name + "\") points at offset " +
          std::to_string(offset) + ", which is the line of that entry in no list file";
  return false;
}

namespace {

bool Present(Files& files) { return files.HasIndex("MDOOR.NDX"); }

void FindAddress(Files& files, const Address& where, LookupResult& result) {
  Opened mdoor = files.OpenIndex("MDOOR.NDX");
  if (!mdoor.File) {
    result.Errors.push_back(OpenError(mdoor));
    return;
  }
  std::vector<MdEntry> found;
  std::string error;
  // Entries found before an error are still shown, next to the error.
  if (!FindMdoorEntries(*mdoor.File, where, found, error)) result.Errors.push_back(error);
  MdData data(files);
  for (const MdEntry& f : found) {
    MdoorKey k;
    FoundEntry e;
    e.Where = where;
    if (!ParseMdoorKey(f.Key, k)) {
      result.Errors.push_back(mdoor.File->Name() + ": the key \"" + f.Key + "\" is not a Maindoor address key");
      continue;
    }
    // Has to be set before LineOf, which keeps a kind that is already there.
    e.Kind = MdTypeName(k.Type);
    if (k.Class == 'O' || k.Class == 'Z') e.Kind += " (the coordinator's second entry)";
    e.More.push_back({"key", f.Key});
    e.More.push_back({"list", std::to_string(k.List)});
    e.More.push_back({"boss", std::to_string(k.Boss)});
    Source* file = k.Class == 'P' ? data.Points(error) : data.List(k.List, error);
    // The entry is pushed even when its line cannot be read; it then still carries the address,
    // the kind and the parts of the key.
    if (file == nullptr || !LineOf(*file, f.Data & 0xFFFFFF, where, k.Class == 'P', e, error, true))
      result.Errors.push_back(error);
    result.Entries.push_back(std::move(e));
  }
}

void FindName(Files& files, std::string_view name, LookupResult& result) {
  Opened names = files.OpenIndex("MDNAMES.NDX");
  Opened mdoor = files.OpenIndex("MDOOR.NDX");
  // Names alone are not enough: MDOOR.NDX tells which list file an offset belongs to. When both
  // are missing, the error is that of MDNAMES.NDX.
  if (!names.File || !mdoor.File) {
    result.Errors.push_back(OpenError(names.File ? mdoor : names));
    return;
  }
  const std::string wanted = MaindoorNameKey(name);
  std::vector<std::pair<MdNameKey, uint32_t>> hits;
  std::set<std::pair<std::string, uint32_t>> seen;  // the coordinators' copies once
  std::string error;
  auto visit = [&](const MdEntry& entry) {
    MdNameKey key;
    // The whole name must match, not just its start. The set holds the full data value, so one key
    // with two different values gives two hits.
    if (ParseMdNameKey(entry.Key, key) && key.Name == wanted && seen.insert({entry.Key, entry.Data}).second)
      hits.push_back({key, entry.Data & 0xFFFFFF});
  };
  // The walk only gathers hits; their lines are looked up afterwards, and also when the walk broke
  // off with an error.
  if (!MdTree(*names.File).Walk(visit, error)) result.Errors.push_back(error);
  MdData data(files);
  for (const auto& [key, offset] : hits) {
    FoundEntry e;
    e.Where = key.Where;
    e.Key = key.Name;
    if (!ResolveMdName(*mdoor.File, data, key, offset, e, error, true)) result.Errors.push_back(error);
    result.Entries.push_back(std::move(e));
  }
}

}  // namespace

// Present asks for MDOOR.NDX alone, so an index without MDNAMES.NDX is still offered and a name
// search in it reports the missing file.
const IndexReader kMaindoorReader = {"MD", "Maindoor", Present, FindAddress, FindName, CheckMaindoor};

}  // namespace tx::query
