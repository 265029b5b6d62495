// Where a Frontdoor entry's data pointer leads: into the main nodelist
// beside NODELIST.FDX, into FDNET.PVT or FDPOINT.PVT (always to the system
// name field of the line), or to a record of FDNODE.FDA.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "query/address.h"
#include "query/results.h"
#include "query/source.h"

namespace tx::query {

inline constexpr uint32_t kFdnodeRecord = 178;

// Three digits, the day number of the main nodelist (not "pvt").
bool IsDayTag(const std::string& tag);

// The name of an entry type (Kind - 1) of the keys; empty for one that is none.
std::string FdEntryType(uint8_t type);

// The files a pointer may lead into, opened when first needed.
class FdData {
 public:
  explicit FdData(Files& files);
  // The day tag from the head of NODELIST.FDX ("122", or "pvt" without a
  // main nodelist).
  const std::string& DayTag() const { return dayTag_; }

  // Follows a pointer into entry (its From, Offset, Line, line and texts).
  // `where` is the key's address: the line or record must be that entry's.
  // Without lineNumber the line is not counted (a whole check would count
  // the file again for every entry).
  bool Resolve(uint32_t pointer, const Address& where, FoundEntry& entry, std::string& error,
               bool lineNumber = true);

  // The record count of FDNODE.FDA, header included (0 when it is absent).
  uint64_t FdnodeRecords();

 private:
  Source* Open(std::unique_ptr<Source>& slot, bool& tried, const std::string& name, std::string& error);
  bool ResolveLine(Source& file, uint32_t offset, const Address& where, bool pointLine, FoundEntry& entry,
                   std::string& error, bool lineNumber);
  bool ResolveRecord(uint32_t number, const Address& where, FoundEntry& entry, std::string& error);

  Files& files_;
  std::string dayTag_;
  std::unique_ptr<Source> main_, net_, point_, fdnode_;
  bool mainTried_ = false, netTried_ = false, pointTried_ = false, fdnodeTried_ = false;
};

}  // namespace tx::query
