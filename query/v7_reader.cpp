/*
 * Looks entries up in a Version7 index and checks the whole of it, reached through the function
 * table kVersion7Reader. A lookup makes a key, finds it in one tree and decodes the NODEX.DAT
 * records at the offsets found, adding entries and errors to one result. Check walks NODEX.DAT
 * before the trees, as both are matched with its records. FindV7Node and FindV7Name use the same
 * tree search but return just the first offset, without opening NODEX.DAT.
 */
#include "query/v7_reader.h"

#include "query/included_lists.h"
#include "query/open_error.h"
#include "query/readers.h"
#include "query/sort_key.h"
#include "query/stored_names.h"
#include "query/v7_check.h"
#include "query/v7_data.h"
#include "query/v7_tree.h"

namespace tx::query {
namespace {

// Low byte first, as KeyAddress reads it: net 300 becomes the bytes 2C 01. The point is added only
// when it is not 0, which gives 6 bytes for a node and 8 for a point.
std::string AddressKey(const Address& a) {
  const uint16_t words[4] = {a.Zone, a.Net, a.Node, a.Point};
  std::string key;
  for (int i = 0; i < (a.Point == 0 ? 3 : 4); ++i) {
    key += static_cast<char>(words[i] & 0xFF);
    key += static_cast<char>(words[i] >> 8);
  }
  return key;
}

bool Present(Files& files) { return files.HasIndex("NODEX.NDX"); }

// Looks a key up in one tree and decodes the records its keys point at.
void Find(Files& files, const char* treeName, V7Keys kind, const std::string& key, bool named, LookupResult& result) {
  Opened tree = files.OpenIndex(treeName);
  if (!tree.File) {
    result.Errors.push_back(OpenError(tree));
    return;
  }
  std::vector<V7Found> found;
  std::string error;
  // A failed search does not end the lookup: keys found before the error are still decoded and
  // shown beside it.
  if (!V7Tree(*tree.File, kind).Find(key, found, error)) result.Errors.push_back(error);
  if (found.empty()) return;
  Opened dat = files.OpenIndex("NODEX.DAT");
  if (!dat.File) {
    result.Errors.push_back(OpenError(dat));
    return;
  }
  const auto names = ReadV7FlagNames(*dat.File);
  for (const V7Found& f : found) {
    V7Record record;
    std::string why;
    if (!DecodeV7Record(*dat.File, f.Data, record, why)) {
      result.Errors.push_back(dat.File->Name() + ": " + why);
      // One bad record costs only its own entry; the other keys are still followed.
      continue;
    }
    FoundEntry e = V7Entry(record, names, dat.File->Name(), f.Data);
    if (named) e.Key = f.Key;
    result.Entries.push_back(std::move(e));
  }
}

void FindAddress(Files& files, const Address& where, LookupResult& result) {
  Find(files, "NODEX.NDX", V7Keys::Address, AddressKey(where), false, result);
}

void FindName(Files& files, std::string_view name, LookupResult& result) {
  // A note and not an error, because Present asks only for NODEX.NDX.
  if (!files.HasIndex("SYSOP.NDX")) {
    result.Notes.push_back("no SYSOP.NDX: this Version7 index has no names");
    return;
  }
  Find(files, "SYSOP.NDX", V7Keys::Name, Version7NameKey(name), true, result);
  // An address used as a system name is filed under a differently cased key, so it needs a second
  // search; the entries of both searches go into the same result.
  std::string address = Version7AddressNameKey(name);
  if (!address.empty()) Find(files, "SYSOP.NDX", V7Keys::Name, address, true, result);
}

void CheckFidoUser(Files& files, CheckReport& report) {
  Opened list = files.OpenIndex("FIDOUSER.LST");
  // The list is optional, so its absence is no fault.
  if (!list.File) return;
  constexpr uint64_t kLine = 62;
  Source& f = *list.File;
  if (f.Size() % kLine != 0)
    report.Fault(f.Name() + ": " + std::to_string(f.Size()) + " bytes, not a whole number of 62-byte lines");
  // Visits whole lines only; a shorter rest at the end is covered by the size test above. The loop
  // stops at the first bad line, so a shift in the file does not give a fault for every line after
  // it.
  for (uint64_t at = 0; at + kLine <= f.Size(); at += kLine) {
    char end[2];
    if (!f.ReadAt(at + 60, end, 2) || end[0] != '\r' || end[1] != '\n') {
      report.Fault(f.Name() + ": line " + std::to_string(at / kLine + 1) + " does not end after 60 characters");
      break;
    }
  }
}

void Check(Files& files, CheckReport& report) {
  Opened dat = files.OpenIndex("NODEX.DAT");
  // Without NODEX.DAT the list stays empty and the size 0. The trees are still walked, but each
  // leaf key is then reported as pointing past the end.
  std::vector<V7RecordStart> records;
  uint64_t datSize = 0;
  if (!dat.File) {
    report.Fault(OpenError(dat));
  } else {
    records = WalkV7Data(*dat.File, report);
    datSize = dat.File->Size();
    report.Note("NODEX.DAT: " + std::to_string(records.size()) + " records");
  }
  for (auto [name, kind] : {std::pair{"NODEX.NDX", V7Keys::Address}, std::pair{"SYSOP.NDX", V7Keys::Name}}) {
    Opened tree = files.OpenIndex(name);
    if (!tree.File) {
      // Only the address tree is required; a missing SYSOP.NDX is passed over, as in FindName.
      if (kind == V7Keys::Address) report.Fault(OpenError(tree));
      continue;
    }
    uint64_t keys = CheckV7Tree(*tree.File, kind, records, datSize, report);
    report.Note(std::string(name) + ": " + std::to_string(keys) + " keys");
  }
  CheckFidoUser(files, report);
  CheckStoredNames(files, {"NODEX.NDX", "NODEX.DAT", "SYSOP.NDX"}, report);
  CheckIncludedLists(files, "INCLUDED.V7", true, report);
}

}  // namespace

const IndexReader kVersion7Reader = {"V7", "Version7", Present, FindAddress, FindName, Check};

}  // namespace tx::query

namespace tx {
namespace {

V7LookupResult FindOne(std::string_view indexFile, query::V7Keys kind, const std::string& key) {
  V7LookupResult result;
  query::DiskFiles files("", "");
  query::Opened tree = files.OpenPath(indexFile);
  if (!tree.File) {
    result.Error = tree.Error;
    return result;
  }
  std::vector<query::V7Found> found;
  std::string error;
  query::V7Tree(*tree.File, kind).Find(key, found, error);
  // Read after the search, since it is the search that sets it. The error text is dropped, so a
  // damaged tree without a read error looks like a key that was not found.
  result.Error = tree.File->Error();
  if (!found.empty()) {
    result.Found = true;
    // When several entries share the key, only the first one's offset is returned.
    result.DataOffset = found.front().Data;
  }
  return result;
}

}  // namespace

V7LookupResult FindV7Node(std::string_view indexFile, uint16_t zone, uint16_t net, uint16_t node, uint16_t point) {
  return FindOne(indexFile, query::V7Keys::Address, query::AddressKey(query::Address{zone, net, node, point}));
}

V7LookupResult FindV7Name(std::string_view indexFile, std::string_view name) {
  // Cut to the longest name key a tree holds. The name is not converted here, so it must already
  // be in sort form.
  return FindOne(indexFile, query::V7Keys::Name, std::string(name.substr(0, 31)));
}

}  // namespace tx
