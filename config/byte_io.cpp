/*
 * Writes and reads binary fields, with numbers low byte first. The writer appends to a growing
 * buffer; the reader takes each field through one bounds check. Once a field does not fit, the
 * reader stays failed and later fields come back as zero or empty, so a caller can read a whole
 * block and test for failure once.
 */
#include "config/byte_io.h"

#include <algorithm>

namespace tx {

void ByteWriter::U8(uint8_t value) { out_.push_back(value); }

void ByteWriter::U16(uint16_t value) {
  out_.push_back(static_cast<uint8_t>(value & 0xFF));
  out_.push_back(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::U32(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
}

// Takes exactly width bytes, the last of them always zero: "abc" in width 3 is stored as "ab" and
// a zero.
void ByteWriter::Chars(std::string_view text, size_t width) {
  if (width == 0) return;
  const size_t used = std::min(text.size(), width - 1);
  Bytes(text.substr(0, used));
  Fill(0, width - used);
}

// Takes maxLength + 1 bytes. The length is a single byte, so maxLength must not exceed 255.
void ByteWriter::LengthPrefixed(std::string_view text, size_t maxLength) {
  const size_t used = std::min(text.size(), maxLength);
  U8(static_cast<uint8_t>(used));
  Bytes(text.substr(0, used));
  Fill(0, maxLength - used);
}

void ByteWriter::Bytes(std::string_view bytes) {
  out_.insert(out_.end(), reinterpret_cast<const uint8_t*>(bytes.data()),
              reinterpret_cast<const uint8_t*>(bytes.data()) + bytes.size());
}

void ByteWriter::Fill(uint8_t value, size_t count) { out_.insert(out_.end(), count, value); }

std::span<const uint8_t> ByteReader::Take(size_t count) {
  if (!Has(count)) {
    ok_ = false;
    // Moving to the end makes every later read of one byte or more fail too.
    pos_ = data_.size();
    return {};
  }
  std::span<const uint8_t> field = data_.subspan(pos_, count);
  pos_ += count;
  return field;
}

uint8_t ByteReader::U8() {
  auto field = Take(1);
  return field.empty() ? 0 : field[0];
}

uint16_t ByteReader::U16() {
  auto field = Take(2);
  if (field.empty()) return 0;
  return static_cast<uint16_t>(field[0] | (field[1] << 8));
}

uint32_t ByteReader::U32() {
  auto field = Take(4);
  if (field.empty()) return 0;
  // Widened before the shift, as a high byte of 128 or more would not fit a signed int.
  return static_cast<uint32_t>(field[0]) | (static_cast<uint32_t>(field[1]) << 8) |
         (static_cast<uint32_t>(field[2]) << 16) | (static_cast<uint32_t>(field[3]) << 24);
}

std::string ByteReader::Chars(size_t width) {
  auto field = Take(width);
  if (field.empty()) return {};
  // A width of 0 has already returned, so this cannot wrap.
  const size_t limit = width - 1;
  size_t length = 0;
  while (length < limit && field[length] != 0) ++length;
  return std::string(reinterpret_cast<const char*>(field.data()), length);
}

std::string ByteReader::LengthPrefixed(size_t maxLength) {
  auto field = Take(maxLength + 1);
  if (field.empty()) return {};
  // A stored length above the maximum is cut to it, so 200 in a field of 63 reads 63 characters.
  const size_t length = std::min<size_t>(field[0], maxLength);
  return std::string(reinterpret_cast<const char*>(field.data()) + 1, length);
}

std::string ByteReader::Bytes(size_t count) {
  auto field = Take(count);
  return std::string(reinterpret_cast<const char*>(field.data()), field.size());
}

void ByteReader::Skip(size_t count) { Take(count); }

}  // namespace tx
