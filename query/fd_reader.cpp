// The Frontdoor reader: NODELIST.FDX by address, USERLIST.FDX by name, each
// key's pointer followed into the list text or FDNODE.FDA.
#include "query/bytes.h"
#include "query/fd_check.h"
#include "query/fd_data.h"
#include "query/fdx_tree.h"
#include "query/open_error.h"
#include "query/readers.h"
#include "query/sort_key.h"

namespace tx::query {
namespace {

// Builds the first 8 bytes of a NODELIST.FDX key: 2:280/1 gives 00 02 01 18 00 01 00 00. The point
// is part of it, so a search for a node does not bring up its points.
std::string BigEndianAddress(const Address& a) {
  std::string key;
  for (uint16_t w : {a.Zone, a.Net, a.Node, a.Point}) {
    key += static_cast<char>(w >> 8);
    key += static_cast<char>(w & 0xFF);
  }
  return key;
}

bool Present(Files& files) { return files.HasIndex("NODELIST.FDX"); }

void Find(Files& files, const FdxShape& shape, const std::string& prefix, bool named, LookupResult& result) {
  Opened tree = files.OpenIndex(shape.Name);
  if (!tree.File) {
    result.Errors.push_back(OpenError(tree));
    return;
  }
  std::vector<FdxEntry> found;
  std::string error;
  // A failed search adds its error, but entries it has already handed back are still followed.
  if (!FdxTree(*tree.File, shape).FindPrefix(prefix, found, error)) result.Errors.push_back(error);
  // Shared by all matches, so that a list file is opened only once.
  FdData data(files);
  for (const FdxEntry& f : found) {
    FoundEntry e;
    const uint8_t* k = Bytes(f.Key);
    // In a name key the address comes after the 15 bytes of the name.
    const uint8_t* address = named ? k + 15 : k;
    e.Where = Address{Be16(address), Be16(address + 2), Be16(address + 4), Be16(address + 6)};
    e.Kind = FdEntryType(named ? k[23] : k[12]);
    if (named) {
      e.Key = f.Key.substr(0, 15);
      while (!e.Key.empty() && e.Key.back() == ' ') e.Key.pop_back();
    } else {
      e.More.push_back({"boss", std::to_string(Le16(k + 8)) + "/" + std::to_string(Le16(k + 10))});
    }
    // An entry whose pointer fails is still listed, with the address and kind from its key.
    if (!data.Resolve(f.Data, e.Where, e, error)) result.Errors.push_back(error);
    result.Entries.push_back(std::move(e));
  }
}

void FindAddress(Files& files, const Address& where, LookupResult& result) {
  Find(files, kNodelistFdx, BigEndianAddress(where), false, result);
}

void FindName(Files& files, std::string_view name, LookupResult& result) {
  Find(files, kUserlistFdx, FrontdoorNameKey(name), true, result);
}

}  // namespace

// The functions are matched to the members of IndexReader by position alone.
const IndexReader kFrontdoorReader = {"FD", "Frontdoor", Present, FindAddress, FindName, CheckFrontdoor};

}  // namespace tx::query
