/*
 * Builds and takes apart binary records at fixed byte offsets, with little-endian numbers and
 * length-prefixed texts. The Put and Get helpers do the byte work without bounds checks, so each
 * builder first makes a buffer large enough for its offsets. HeaderBytes and ParseHeader must
 * agree on the offsets, and kNamedFields must follow them, since UnnamedBytes relies on it.
 */
#include "tests/support/ra_layout.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace txtest {
namespace {

void PutU16(std::string& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
void PutU32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
uint32_t GetU32(std::string_view b, size_t at) {
  uint32_t v = 0;
  // Going through uint8_t first keeps a byte of 0x80 or more from being sign-extended over the
  // higher bytes.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])) << (8 * i);
  return v;
}
// A length-prefixed text; the unused room of the field is left as it is.
void PutString(std::string& b, size_t at, std::string_view text) {
  // The length is a single byte and the text is not cut, so the caller must pass one that fits its
  // field.
  b[at] = static_cast<char>(text.size());
  std::memcpy(&b[at + 1], text.data(), text.size());
}
std::string GetString(std::string_view b, size_t at, size_t max) {
  // A length byte larger than the field is cut to max, so a bad record cannot pull in the next
  // field's bytes.
  size_t n = std::min<size_t>(static_cast<uint8_t>(b[at]), max);
  return std::string(b.substr(at + 1, n));
}

// The named fields of a header record: offset and width.
constexpr std::pair<size_t, size_t> kNamedFields[] = {{0, 13}, {13, 4}, {21, 36}, {57, 4}, {61, 4},
                                                      {65, 4}, {71, 1}, {88, 80}, {170, 4}};

}  // namespace

std::string ConfigRa(uint16_t version, std::string_view systemDir, std::string_view fdbDir, size_t size) {
  // The buffer starts with at least 3200 bytes so that the write at 3089 fits even when a short
  // size is asked for; the resize below then cuts it.
  std::string b(std::max<size_t>(size, 3200), '\0');
  PutU16(b, 0, version);
  PutString(b, 1056, systemDir);
  PutString(b, 3089, fdbDir);
  b.resize(size);
  return b;
}

std::string AreaRecordBytes(uint16_t number, std::string_view name, std::string_view dir) {
  std::string b(168, '\0');
  PutU16(b, 0, number);
  PutString(b, 4, name);
  PutString(b, 46, dir);
  return b;
}

std::string HeaderBytes(const RaHeader& h, uint8_t seed) {
  std::string b(194, '\0');
  // The pattern goes in before the fields, which overwrite only their own bytes. With seed 1, byte
  // 17 belongs to no field and keeps 1 + 17 * 7 = 120.
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>(seed + i * 7);
  PutString(b, 0, h.Name);
  PutU32(b, 13, h.Size);
  PutString(b, 21, h.Uploader);
  PutU32(b, 57, h.UploadDate);
  PutU32(b, 61, h.FileDate);
  PutU32(b, 65, h.DownloadDate);
  b[71] = static_cast<char>(h.Attributes);
  // Each keyword takes 16 bytes, a length and up to 15 characters, so the five start at 88, 104,
  // 120, 136 and 152.
  for (size_t k = 0; k < 5; ++k) PutString(b, 88 + 16 * k, h.Keywords[k]);
  PutU32(b, 170, static_cast<uint32_t>(h.TextOffset));
  return b;
}

RaHeader ParseHeader(std::string_view r) {
  RaHeader h;
  h.Name = GetString(r, 0, 12);
  h.Size = GetU32(r, 13);
  h.Uploader = GetString(r, 21, 35);
  h.UploadDate = GetU32(r, 57);
  h.FileDate = GetU32(r, 61);
  h.DownloadDate = GetU32(r, 65);
  h.Attributes = static_cast<uint8_t>(r[71]);
  for (size_t k = 0; k < 5; ++k) h.Keywords[k] = GetString(r, 88 + 16 * k, 15);
  h.TextOffset = static_cast<int32_t>(GetU32(r, 170));
  return h;
}

std::string UnnamedBytes(std::string_view record) {
  std::string rest;
  for (size_t i = 0; i < record.size(); ++i) {
    bool named = false;
    // Ranges are half-open: {13, 4} covers bytes 13 to 16, and as the next field starts at 21,
    // bytes 17 to 20 are returned.
    for (auto [at, width] : kNamedFields) named = named || (i >= at && i < at + width);
    if (!named) rest.push_back(record[i]);
  }
  return rest;
}

RaIndex ParseIndex(std::string_view r) {
  RaIndex x;
  x.NameField = std::string(r.substr(0, 13));
  x.UploadDate = GetU32(r, 13);
  for (size_t k = 0; k < 5; ++k) x.KeywordCrcs[k] = GetU32(r, 17 + 4 * k);
  x.TextOffset = static_cast<int32_t>(GetU32(r, 37));
  return x;
}

std::vector<std::string> Records(const std::string& bytes, size_t size) {
  std::vector<std::string> out;
  // 25 bytes with size 10 give the records at 0 and 10. The size must not be 0, or the loop would
  // never advance.
  for (size_t at = 0; at + size <= bytes.size(); at += size) out.push_back(bytes.substr(at, size));
  return out;
}

std::string TextAt(const std::string& text, int32_t offset) {
  // A negative offset, such as the default -1 of RaHeader, gives an empty text.
  if (offset < 0 || static_cast<size_t>(offset) >= text.size()) return {};
  size_t end = text.find('\0', static_cast<size_t>(offset));
  return text.substr(static_cast<size_t>(offset), end == std::string::npos ? std::string::npos : end - offset);
}

}  // namespace txtest
