// Remote Access files for the tests, written and read field by field from
// their layout: CONFIG.RA, FILES.RA records, header and index records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace txtest {

// CONFIG.RA: the version and the two directories; `size` other than 6331
// makes a damaged one.
std::string ConfigRa(uint16_t version, std::string_view systemDir, std::string_view fdbDir, size_t size = 6331);
// One FILES.RA record.
std::string AreaRecordBytes(uint16_t number, std::string_view name, std::string_view dir);

// The named fields of a header record.
struct RaHeader {
  std::string Name;
  uint32_t Size = 0;
  std::string Uploader;
  uint32_t UploadDate = 0, FileDate = 0, DownloadDate = 0;
  uint8_t Attributes = 0;
  std::array<std::string, 5> Keywords;
  int32_t TextOffset = -1;
};
// A header record whose unnamed bytes (and the unused room of its text
// fields) hold a pattern of `seed`, so that a test sees whether they are kept.
std::string HeaderBytes(const RaHeader& header, uint8_t seed);
RaHeader ParseHeader(std::string_view record);
// The bytes that no named field covers.
std::string UnnamedBytes(std::string_view record);

struct RaIndex {
  std::string NameField;  // the 13 bytes
  uint32_t UploadDate = 0;
  std::array<uint32_t, 5> KeywordCrcs{};
  int32_t TextOffset = 0;
};
RaIndex ParseIndex(std::string_view record);

// The records of a file of fixed records (a short piece at the end is left out).
std::vector<std::string> Records(const std::string& bytes, size_t size);
// The zero-terminated text at an offset ("" past the end).
std::string TextAt(const std::string& text, int32_t offset);

}  // namespace txtest
