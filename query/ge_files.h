// The GoldEd index in its two forms: the name file (records of 48 bytes in
// name order), the address file (16-bit record numbers of the name file in
// address order) and the list file that says which list file each line
// pointer's top byte names (.GXL text, .LIX binary). GoldED+ on this host
// opens them under lower-case names, and the paths in the list file as they
// stand: host paths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "query/address.h"
#include "query/results.h"
#include "query/source.h"

namespace tx::query {

inline constexpr uint32_t kGoldEdRecord = 48;

struct GoldEdForm {
  const char* Names;
  const char* Addresses;
  const char* Lists;
  uint32_t Limit;
  bool Old;
};
inline constexpr GoldEdForm kGoldEdCurrent{"goldnode.gxn", "goldnode.gxa", "goldnode.gxl", 65500, false};
inline constexpr GoldEdForm kGoldEdOld{"goldnode.nix", "goldnode.aix", "goldnode.lix", 32700, true};

// A record of the name file.
struct GoldEdRecord {
  uint32_t LinePointer = 0;  // list number in the top byte, line offset below; -1 for a user list
  Address Where;
  std::string Name;       // up to 34 characters
  std::string NameBytes;  // the whole 34-byte field
  uint16_t Tail = 0;      // bytes 46-47, always 0
};
bool ReadGoldEdRecord(Source& names, uint64_t number, GoldEdRecord& record);

struct GoldEdList {
  std::string Path;
  uint32_t Time = 0;
};
// The list files a list file names, in list-number order; faults of its form
// go to report when one is given.
std::vector<GoldEdList> ReadGoldEdLists(Source& lists, bool old, CheckReport* report);
// The .LIX paths of the address and the name file.
void ReadLixPaths(Source& lists, std::string& addresses, std::string& names);

}  // namespace tx::query
