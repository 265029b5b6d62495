// Little-endian field writer and reader for the records of TARNIX.BIN.
//
// Every record of the file is written and read field by field through these
// two, so that the layout never depends on how the compiler packs a struct.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tx {

// Appends fields to a byte vector.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

  void U8(uint8_t value);
  void U16(uint16_t value);
  void U32(uint32_t value);
  void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
  // char[width]: at most width - 1 bytes of text, the rest zeros; a longer
  // text is cut at its field.
  void Chars(std::string_view text, size_t width);
  // String[maxLength]: a length byte, then maxLength bytes (text, then zeros).
  void LengthPrefixed(std::string_view text, size_t maxLength);
  void Bytes(std::string_view bytes);
  void Fill(uint8_t value, size_t count);

  size_t Position() const { return out_.size(); }

 private:
  std::vector<uint8_t>& out_;
};

// Reads fields from a byte range without ever reading past it: a field that
// is not wholly there reads as zeros (or empty) and clears Ok().
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

  bool Has(size_t count) const { return count <= Remaining(); }
  size_t Position() const { return pos_; }
  size_t Remaining() const { return data_.size() - pos_; }
  bool Ok() const { return ok_; }

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  // char[width]: the bytes up to the first zero, never more than width - 1.
  std::string Chars(size_t width);
  // String[maxLength]: a stated length above maxLength is taken as maxLength.
  std::string LengthPrefixed(size_t maxLength);
  std::string Bytes(size_t count);
  void Skip(size_t count);

 private:
  // The next `count` bytes, or an empty span (and Ok() false) when short.
  std::span<const uint8_t> Take(size_t count);

  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace tx
