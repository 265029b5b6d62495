// The section indexes of Remote Access, Termail and McMail: a file of
// 10-byte records saying where each zone, region and net section begins in
// which list file, and a file of 17-byte records naming those list files
// with their time stamps. The readers read the nodelist text itself from
// there on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "query/address.h"
#include "query/results.h"
#include "query/source.h"

namespace tx::query {

struct SectionShape {
  const char* Index;     // "NODEIDX.RA"
  const char* Lists;     // "NODEINC.RA"
  const char* Included;  // the included-lists file, nullptr where the list file is the record
  bool BossSections;     // McMail: Boss lines of point lists mark sections too
};
inline constexpr SectionShape kRemoteAccessSections{"NODEIDX.RA", "NODEINC.RA", nullptr, false};
inline constexpr SectionShape kTermailSections{"TM-NODE.IDX", "TM-NODE.INC", nullptr, false};
inline constexpr SectionShape kMcMailSections{"NODEX.MMI", "NODEX.MMN", "INCLUDED.MC", true};

inline constexpr uint32_t kSectionRecord = 10;
inline constexpr uint32_t kListRecord = 17;

struct SectionRecord {
  uint8_t Type = 0;  // 0 zone, 1 region, 2 net
  uint16_t Number = 0;
  uint16_t Reserved = 0;
  uint8_t List = 0;  // from 1
  uint32_t Offset = 0;
};

struct SectionList {
  std::string Name;
  uint32_t Time = 0;
  uint8_t Length = 0;  // as stored
};

bool ReadSectionRecord(Source& index, uint64_t number, SectionRecord& record);
std::vector<SectionList> ReadSectionLists(Source& lists);

void FindSectionAddress(Files& files, const SectionShape& shape, const Address& where, LookupResult& result);
void CheckSections(Files& files, const SectionShape& shape, CheckReport& report);

}  // namespace tx::query
