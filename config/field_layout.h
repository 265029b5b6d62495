// The layout of a record of TARNIX.BIN stated once, as a list of fields that
// both the writer and the reader walk.
//
// A field list is a std::tuple of fields in file order. A field ties a member
// to the codec of its bytes:
//
//   Field(&ExecEntry::Command, Chars(80))     char[80]
//   Field(&ExecEntry::Phase, U16)             uint16, little-endian
//   Field(&Configuration::FlagNames, ArrayOf<24>(LengthPrefixed(47)))
//   Field(&Configuration::NodelistTemplate, RecordOf<NodelistDef>)
//   Reserved(25)                              zeros written, skipped on reading
//
// WriteFields and ReadFields walk such a list; LayoutSize adds up its widths,
// so that a record's size is derived from the same list. Every field is
// written through ByteWriter and read through ByteReader, never by casting
// a struct.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "config/byte_io.h"

namespace tx::layout {

// A whole number of 1, 2 or 4 bytes, little-endian. A one-byte field may be
// held as a char.
template <class T>
  requires std::integral<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4)
struct IntCodec {
  using Value = T;
  static constexpr size_t Width() { return sizeof(T); }
  static void Write(ByteWriter& out, T value) {
    if constexpr (sizeof(T) == 1) out.U8(static_cast<uint8_t>(value));
    else if constexpr (sizeof(T) == 2) out.U16(static_cast<uint16_t>(value));
    else out.U32(static_cast<uint32_t>(value));
  }
  static void Read(ByteReader& in, T& value) {
    if constexpr (sizeof(T) == 1) value = static_cast<T>(in.U8());
    else if constexpr (sizeof(T) == 2) value = static_cast<T>(in.U16());
    else value = static_cast<T>(in.U32());
  }
};

inline constexpr IntCodec<uint8_t> U8{};
inline constexpr IntCodec<char> Char{};
inline constexpr IntCodec<uint16_t> U16{};
inline constexpr IntCodec<int32_t> I32{};
inline constexpr IntCodec<uint32_t> U32{};

// char[width]: a zero-terminated text of at most width - 1 characters.
struct CharsCodec {
  using Value = std::string;
  size_t Bytes;
  constexpr size_t Width() const { return Bytes; }
  void Write(ByteWriter& out, const std::string& text) const { out.Chars(text, Bytes); }
  void Read(ByteReader& in, std::string& text) const { text = in.Chars(Bytes); }
};
constexpr CharsCodec Chars(size_t width) { return {width}; }

// String[maxLength]: a length byte, then maxLength bytes.
struct LengthPrefixedCodec {
  using Value = std::string;
  size_t MaxLength;
  constexpr size_t Width() const { return MaxLength + 1; }
  void Write(ByteWriter& out, const std::string& text) const { out.LengthPrefixed(text, MaxLength); }
  void Read(ByteReader& in, std::string& text) const { text = in.LengthPrefixed(MaxLength); }
};
constexpr LengthPrefixedCodec LengthPrefixed(size_t maxLength) { return {maxLength}; }

// Count values of one codec, one after the other.
template <size_t Count, class Item>
struct ArrayCodec {
  using Value = std::array<typename Item::Value, Count>;
  Item Each;
  constexpr size_t Width() const { return Count * Each.Width(); }
  void Write(ByteWriter& out, const Value& values) const {
    for (const auto& value : values) Each.Write(out, value);
  }
  void Read(ByteReader& in, Value& values) const {
    for (auto& value : values) Each.Read(in, value);
  }
};
template <size_t Count, class Item>
constexpr ArrayCodec<Count, Item> ArrayOf(Item each) {
  return {each};
}

// The field list of a record type: each specialisation holds
// `static constexpr auto kFields = std::tuple{...};`.
template <class Record>
struct RecordLayout;

// The sum of the widths of a field list.
template <class Fields>
constexpr size_t LayoutSize(const Fields& fields) {
  return std::apply([](const auto&... field) { return (size_t{0} + ... + field.Width()); }, fields);
}

// The two walkers: every field of the list in its order.
template <class Record, class Fields>
void WriteFields(ByteWriter& out, const Record& record, const Fields& fields) {
  std::apply([&](const auto&... field) { (field.Write(out, record), ...); }, fields);
}

template <class Record, class Fields>
void ReadFields(ByteReader& in, Record& record, const Fields& fields) {
  std::apply([&](const auto&... field) { (field.Read(in, record), ...); }, fields);
}

// A record nested in another (or in an array) by its own field list. Reading
// gives a fresh record: members outside the list start from their defaults.
template <class Record>
struct RecordCodecOf {
  using Value = Record;
  static constexpr size_t Width() { return LayoutSize(RecordLayout<Record>::kFields); }
  static void Write(ByteWriter& out, const Record& record) { WriteFields(out, record, RecordLayout<Record>::kFields); }
  static void Read(ByteReader& in, Record& record) {
    record = Record{};
    ReadFields(in, record, RecordLayout<Record>::kFields);
  }
};
template <class Record>
inline constexpr RecordCodecOf<Record> RecordOf{};

// A member of the record and the codec of its bytes.
template <class Record, class Codec>
struct MemberField {
  typename Codec::Value Record::*Member;
  Codec Code;
  constexpr size_t Width() const { return Code.Width(); }
  void Write(ByteWriter& out, const Record& record) const { Code.Write(out, record.*Member); }
  void Read(ByteReader& in, Record& record) const { Code.Read(in, record.*Member); }
};
template <class Record, class Member, class Codec>
constexpr MemberField<Record, Codec> Field(Member Record::*member, Codec codec) {
  static_assert(std::is_same_v<Member, typename Codec::Value>, "the codec does not hold the member's type");
  return {member, codec};
}

// Bytes of the file that no member holds: zeros when written, skipped when
// read.
struct ReservedBytes {
  size_t Bytes;
  constexpr size_t Width() const { return Bytes; }
  template <class Record>
  void Write(ByteWriter& out, const Record&) const {
    out.Fill(0, Bytes);
  }
  template <class Record>
  void Read(ByteReader& in, Record&) const {
    in.Skip(Bytes);
  }
};
constexpr ReservedBytes Reserved(size_t count) { return {count}; }

}  // namespace tx::layout
