// The records of the section indexes that Remote Access, Termail and McMail
// read beside the nodelist text: where each zone, region and net begins in
// which list file, and which list files (with their date-time) there are.
//
// A section record (10 bytes, little-endian): the type (0 zone, 1 region,
// 2 net), the number (the zone for a zone, else the net), two zero bytes, the
// list number (from 1) and the offset of the line in the list file. A list
// record (17 bytes): the file name as a length byte and 12 characters, then
// its packed DOS date-time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tx {

inline constexpr size_t kSectionRecordSize = 10;
inline constexpr size_t kListRecordSize = 17;
inline constexpr size_t kListRecordNameLength = 12;
// The list number is one byte, counted from 1.
inline constexpr int kMaxSectionLists = 255;

enum SectionType : uint8_t { kSectionZone = 0, kSectionRegion = 1, kSectionNet = 2 };

struct SectionRecord {
  uint8_t Type = kSectionZone;
  uint16_t Number = 0;
  uint8_t List = 0;
  uint32_t Offset = 0;
  bool operator==(const SectionRecord&) const = default;
};

// The section a zone, region or host entry begins; -1 for any other kind.
int SectionTypeOf(uint8_t kind);

void EncodeSectionRecord(const SectionRecord& record, uint8_t* out);
// The name is cut to 12 characters and zero padded.
void EncodeListRecord(std::string_view fileName, uint32_t fileTime, uint8_t* out);

// The sections of one list in the Remote Access and Termail form: a list
// whose first section is not a zone gets a zone record in front of it.
class ZoneSections {
 public:
  void StartList(uint8_t listNumber) {
    list_ = listNumber;
    first_ = true;
  }
  // An included entry of the list; returns the number of records (0 to 2)
  // it gives into out, in file order.
  int Take(uint8_t kind, uint16_t zone, uint16_t net, uint32_t offset, SectionRecord out[2]);

 private:
  uint8_t list_ = 0;
  bool first_ = true;
};

}  // namespace tx
