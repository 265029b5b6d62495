// The Version7 data record of one entry, as NODEX.DAT stores it.
//
// 22 bytes of header (little-endian: address, hub or point, cost, fee, node
// flags, modem type, the lengths and the baud rate / 300), then the phone, the
// password and the system name, sysop and location packed three characters to
// a 16-bit word over the 39-character Version7 alphabet.
#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "nodelist/parser.h"

namespace tx {

inline constexpr size_t kV7RecordHeaderSize = 22;
// Room for the largest data record: the header, a phone and a password of up
// to 63 characters, and up to 255 bytes of packed text.
inline constexpr size_t kV7RecordCapacity = kV7RecordHeaderSize + kEntryTextLength + kEntryTextLength + 255;

// Node-flag bits that the kind of entry gives.
uint16_t V7KindBits(uint8_t kind);

// Passes text through V7XlatTable: an entry of 0 keeps the character, one
// below 256 replaces it, a larger one stands for two characters (low byte
// first). Writes at most `room` bytes; returns the number written.
size_t TranslateV7Text(std::string_view text, const std::array<uint16_t, 256>& table, uint8_t* out, size_t room);

// Packs text three characters per word (1600 i1 + 40 i2 + i3, little-endian);
// a last group of one or two characters is completed with spaces and written
// only when its word is not 0. `out` needs 2 * ceil(size / 3) bytes. Returns
// the bytes written.
size_t PackV7Text(std::span<const uint8_t> text, uint8_t* out);

// V7XlatTable in the form the record builder uses: when no character
// translates to two, a translation is one table step, and so is the
// character's place in the packing alphabet.
struct V7TextTable {
  explicit V7TextTable(const std::array<uint16_t, 256>& xlat);
  bool OneToOne = true;
  std::array<uint8_t, 256> Translated{};
  std::array<uint8_t, 256> AlphabetIndex{};  // of the translated character
  // The character's share of a packed word as the first, second and third
  // of its group.
  std::array<uint16_t, 256> First{}, Second{};
};

// ModemTable in the form the record builder searches: the entries the table's
// own search can reach (each with a code above all codes before it, and no
// end mark before it), in order, so strictly rising; a code finds there what
// the search of the whole table finds. A bit per code answers most codes,
// which match nothing, at once.
class V7ModemIndex {
 public:
  explicit V7ModemIndex(const std::vector<ModemEntry>& table);
  const ModemEntry* Find(uint16_t code) const;

 private:
  std::vector<const ModemEntry*> reachable_;
  std::vector<uint64_t> present_;  // bit per code
};

// Builds the data record of a parsed entry into `out` (kV7RecordCapacity
// bytes) and sets `length`; raises entry.Baud to the highest baud rate its
// flags imply. False when the entry stays out of the index: down entries
// (which get no record, length 0) and entries with an exclude mark.
bool BuildDataRecord(NodeRecord& entry, uint16_t currentHub, uint8_t excludeMark, const Configuration& cfg,
                     uint8_t* out, size_t& length);
// The same with the translation table made once for the configuration and,
// when `packed` holds any, the texts packed already (by PrepackV7Texts).
bool BuildDataRecord(NodeRecord& entry, uint16_t currentHub, uint8_t excludeMark, const Configuration& cfg,
                     const V7TextTable& texts, const V7ModemIndex& modems, uint8_t* out, size_t& length,
                     std::span<const uint8_t> packed = {});

// System name, sysop and location of a lexed entry packed ahead, with the
// three lengths in front, when the table translates one character for one
// (else nothing); `out` needs kV7PrepackSize bytes. Returns the bytes written.
inline constexpr size_t kV7PrepackSize = 3 + 2 * kEntryTextLength + 2;
size_t PrepackV7Texts(const V7TextTable& texts, const NodeRecord& lexed, uint8_t* out);
// The packed texts of `prepacked` when the entry's texts are still the ones
// it was made from (the context fills only empty ones); else nothing.
std::span<const uint8_t> PrepackedV7Texts(std::span<const uint8_t> prepacked, const NodeRecord& entry);

// The parser's step for the Version7 index: the data record of the last
// entry (empty for down entries and before the first).
static_assert(kV7PrepackSize <= EntryStep::kPreparedBytes);

class V7DataRecordStep final : public EntryStep {
 public:
  explicit V7DataRecordStep(const Configuration& cfg)
      : cfg_(&cfg), texts_(cfg.V7XlatTable), modems_(cfg.ModemTable) {}
  void Reset() override { length_ = 0; }
  bool Take(NodeRecord& entry, uint16_t currentHub, uint8_t excludeMark) override {
    return BuildDataRecord(entry, currentHub, excludeMark, *cfg_, texts_, modems_, record_.data(), length_);
  }
  // The packing of the texts is done when the line is lexed.
  size_t Prepare(const NodeRecord& lexed, uint8_t* out) const override { return PrepackV7Texts(texts_, lexed, out); }
  bool TakePrepared(NodeRecord& entry, uint16_t currentHub, uint8_t excludeMark,
                    std::span<const uint8_t> prepared) override {
    return BuildDataRecord(entry, currentHub, excludeMark, *cfg_, texts_, modems_, record_.data(), length_,
                           PrepackedV7Texts(prepared, entry));
  }
  std::span<const uint8_t> DataRecord() const { return {record_.data(), length_}; }

 private:
  const Configuration* cfg_;
  V7TextTable texts_;
  V7ModemIndex modems_;
  std::array<uint8_t, kV7RecordCapacity> record_{};
  size_t length_ = 0;
};

}  // namespace tx
