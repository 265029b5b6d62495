/*
 * Turns a parsed node entry into its data record: a fixed header, the dial string, the password,
 * and then system name, sysop and location packed together, three characters to a 16-bit word.
 * When the configured translation gives one byte for every character, the texts are packed
 * straight from tables, possibly ahead of time, and the earlier result is handed back in if its
 * lengths still fit. Otherwise they are translated into a scratch buffer first and packed from
 * there. The text table and the modem index depend only on the configuration, so one pair can
 * serve many entries.
 */
#include "compile/v7/v7_record.h"

#include <algorithm>
#include <array>

namespace tx {

namespace {

// Position in the Version7 alphabet of every character code; lower-case
// letters count as upper-case ones, every other character as the space.
constexpr std::array<uint8_t, 256> MakeAlphabetIndex() {
  std::array<uint8_t, 256> index{};
  for (uint8_t i = 0; kV7Alphabet[i] != 0; ++i) {
    auto c = static_cast<unsigned char>(kV7Alphabet[i]);
    index[c] = i;
    if (c >= 'A' && c <= 'Z') index[c - 'A' + 'a'] = i;
  }
  return index;
}
constexpr std::array<uint8_t, 256> kAlphabetIndex = MakeAlphabetIndex();

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

// The four point kinds share one bit, so the result does not tell a hold or private point from a
// plain one. Kinds not listed give 0, and BuildDataRecord adds the modem table's bits by OR.
uint16_t V7KindBits(uint8_t kind) {
  switch (kind) {
    case kEntryZone: return 0x0008;
    case kEntryRegion: return 0x0004;
    case kEntryHost: return 0x0002;
    case kEntryHub: return 0x0001;
    case kEntryPoint:
    case kEntryHoldPoint:
    case kEntryDownPoint:
    case kEntryPvtPoint: return 0x1000;
    default: return 0;
  }
}

// A table value of 0 keeps the character, 1 to 255 replaces it, and a greater value stands for two
// characters, low byte first: 0x4142 gives 'B' then 'A'. Translation ends at the first character
// that does not fit, and the result is the number of bytes written.
size_t TranslateV7Text(std::string_view text, const std::array<uint16_t, 256>& table, uint8_t* out, size_t room) {
  size_t n = 0;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    uint16_t t = table[c];
    if (t == 0) {
      if (n >= room) break;
      out[n++] = c;
    } else if (t < 256) {
      if (n >= room) break;
      out[n++] = static_cast<uint8_t>(t);
    } else {
      // A pair is written whole or not at all.
      if (n + 2 > room) break;
      out[n++] = static_cast<uint8_t>(t);
      out[n++] = static_cast<uint8_t>(t >> 8);
    }
  }
  return n;
}

size_t PackV7Text(std::span<const uint8_t> text, uint8_t* out) {
  size_t written = 0;
  size_t i = 0;
  for (; i + 3 <= text.size(); i += 3) {
    // The three places are digits in base 40: places 1, 2 and 3 give 1600 + 80 + 3 = 1683, stored
    // as 93 06. Places up to 39 give at most 63999, which fits the word.
    uint16_t word = static_cast<uint16_t>(1600 * kAlphabetIndex[text[i]] + 40 * kAlphabetIndex[text[i + 1]] +
                                          kAlphabetIndex[text[i + 2]]);
    Put16(out + written, word);
    written += 2;
  }
  // One or two characters are left over and the absent ones count as place 0. Only this last
  // partial group can be dropped; a full group of spaces is still written.
  if (i < text.size()) {
    uint16_t word = static_cast<uint16_t>(1600 * kAlphabetIndex[text[i]]);
    if (i + 1 < text.size()) word = static_cast<uint16_t>(word + 40 * kAlphabetIndex[text[i + 1]]);
    // A group of spaces at the end says nothing; the reader pads with spaces.
    if (word != 0) {
      Put16(out + written, word);
      written += 2;
    }
  }
  return written;
}

V7TextTable::V7TextTable(const std::array<uint16_t, 256>& xlat) {
  for (size_t c = 0; c < 256; ++c) {
    const uint16_t t = xlat[c];
    // One two-character entry anywhere rules out the direct path for the whole table. The cast
    // below would then lose the second character, so these tables are for use only while OneToOne
    // holds.
    if (t >= 256) OneToOne = false;
    Translated[c] = static_cast<uint8_t>(t == 0 ? c : t);
    // The place is looked up after translation, so First, Second and AlphabetIndex take an
    // untranslated character and cover both steps at once.
    AlphabetIndex[c] = kAlphabetIndex[Translated[c]];
    First[c] = static_cast<uint16_t>(1600 * AlphabetIndex[c]);
    Second[c] = static_cast<uint16_t>(40 * AlphabetIndex[c]);
  }
}

// One bit for each 16-bit code, in 1024 words. The index keeps pointers into the table, so the
// table must outlive it and must not be resized meanwhile.
V7ModemIndex::V7ModemIndex(const std::vector<ModemEntry>& table) : present_(65536 / 64, 0) {
  uint32_t highest = 0;
  for (const ModemEntry& entry : table) {
    if (entry.FlagHash == 0) break;
    // The search stops at a greater code: an entry whose code is not above
    // every code before it is never reached.
    if (!reachable_.empty() && entry.FlagHash <= highest) continue;
    // Codes kept are strictly rising, as the binary search in Find requires: 5, 9, 7, 12 keeps 5,
    // 9 and 12. Of equal codes the first stays.
    highest = entry.FlagHash;
    reachable_.push_back(&entry);
    present_[entry.FlagHash / 64] |= uint64_t{1} << (entry.FlagHash % 64);
  }
}

const ModemEntry* V7ModemIndex::Find(uint16_t code) const {
  // Code 130 is bit 2 of word 2; a clear bit answers without a search.
  if ((present_[code / 64] >> (code % 64) & 1) == 0) return nullptr;
  auto at = std::lower_bound(reachable_.begin(), reachable_.end(), code,
                             [](const ModemEntry* entry, uint16_t c) { return entry->FlagHash < c; });
  return at != reachable_.end() && (*at)->FlagHash == code ? *at : nullptr;
}

// Builds both tables anew for this single entry; a caller with many entries should build them once
// and use the other overload.
bool BuildDataRecord(NodeRecord& entry, uint16_t currentHub, uint8_t excludeMark, const Configuration& cfg,
                     uint8_t* out, size_t& length) {
  return BuildDataRecord(entry, currentHub, excludeMark, cfg, V7TextTable(cfg.V7XlatTable),
                         V7ModemIndex(cfg.ModemTable), out, length);
}

namespace {

// System name, sysop and location packed after a translation of one
// character for one: the lengths stay, and each character's place in the
// alphabet is one table step.
size_t PackOneToOne(const V7TextTable& texts, const NodeRecord& entry, uint8_t* out) {
  // The three texts joined, in copies of a fixed size (each text has room
  // for a whole field behind it, and so has the buffer).
  uint8_t joined[4 * (kEntryTextLength + 1)];
  size_t n = 0;
  for (const EntryText* text : {&entry.SystemName, &entry.Sysop, &entry.Location}) {
    // Each copy brings a whole field, and the next one overwrites what lies beyond the text.
    // Lengths 10, 5 and 8 start at 0, 10 and 15 and leave n at 23, which packs into eight words.
    // Groups run across the borders between texts, so the three lengths are needed to separate
    // them again.
    std::memcpy(joined + n, text->Text, kEntryTextLength + 1);
    n += text->Length;
  }
  size_t written = 0;
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    Put16(out + written, static_cast<uint16_t>(texts.First[joined[i]] + texts.Second[joined[i + 1]] +
                                               texts.AlphabetIndex[joined[i + 2]]));
    written += 2;
  }
  if (i < n) {
    uint16_t word = texts.First[joined[i]];
    if (i + 1 < n) word = static_cast<uint16_t>(word + texts.Second[joined[i + 1]]);
    // A group of spaces at the end says nothing; the reader pads with spaces.
    if (word != 0) {
      Put16(out + written, word);
      written += 2;
    }
  }
  return written;
}

}  // namespace

size_t PrepackV7Texts(const V7TextTable& texts, const NodeRecord& lexed, uint8_t* out) {
  // Without a one-to-one table nothing is written, and the 0 returned makes PrepackedV7Texts give
  // an empty span later.
  if (!texts.OneToOne) return 0;
  out[0] = static_cast<uint8_t>(lexed.SystemName.Length);
  out[1] = static_cast<uint8_t>(lexed.Sysop.Length);
  out[2] = static_cast<uint8_t>(lexed.Location.Length);
  return 3 + PackOneToOne(texts, lexed, out + 3);
}

std::span<const uint8_t> PrepackedV7Texts(std::span<const uint8_t> prepacked, const NodeRecord& entry) {
  // Only the lengths are compared. A caller that changes a text but keeps its length must not pass
  // the old bytes on. An empty result makes BuildDataRecord pack the texts itself.
  if (prepacked.size() < 3 || prepacked[0] != entry.SystemName.Length || prepacked[1] != entry.Sysop.Length ||
      prepacked[2] != entry.Location.Length)
    return {};
  return prepacked.subspan(3);
}

// False has two meanings: a down entry leaves length at 0, while a nonzero excludeMark still
// yields a complete record with its length. The entry may come back with a higher Baud.
bool BuildDataRecord(NodeRecord& entry, uint16_t currentHub, uint8_t excludeMark, const Configuration& cfg,
                     const V7TextTable& texts, const V7ModemIndex& modems, uint8_t* out, size_t& length,
                     std::span<const uint8_t> packed) {
  length = 0;
  if (entry.Kind == kEntryDown || entry.Kind == kEntryDownPoint) return false;

  uint16_t nodeFlags = V7KindBits(entry.Kind);
  uint8_t modemType = 0;
  // This has to run before the header is written, since it settles the node flags, the modem type
  // and the speed. A zero code ends the list, and unknown codes are skipped.
  for (uint16_t code : entry.FlagCodes) {
    if (code == 0) break;
    const ModemEntry* match = modems.Find(code);
    if (match == nullptr) continue;
    nodeFlags |= match->NodeFlags;
    modemType |= static_cast<uint8_t>(match->ModemBits);
    // The record keeps 16 bits; a faster flag still means the fastest speed.
    uint32_t baud = std::min<uint32_t>(match->Baud, 0xFFFF);
    if (baud > entry.Baud) entry.Baud = static_cast<uint16_t>(baud);
  }

  // Relies on the point kinds being numbered from kEntryPoint upwards, with no other kind among
  // them.
  bool isPoint = entry.Kind >= kEntryPoint;
  Put16(out + 0, entry.Zone);
  Put16(out + 2, entry.Net);
  Put16(out + 4, entry.Node);
  // These two bytes hold the point number for a point and the current hub for any other entry.
  Put16(out + 6, isPoint ? entry.Point : currentHub);
  Put16(out + 8, entry.Cost);
  Put16(out + 10, entry.MsgFee);
  Put16(out + 12, nodeFlags);
  out[14] = modemType;
  // Speed is kept in steps of 300, so 9600 becomes 32. Even 65535 gives 218, which fits the byte.
  // The limit applies to the record only, not to entry.Baud.
  out[21] = static_cast<uint8_t>(std::min(entry.Baud, cfg.MaxBaud) / 300);

  size_t pos = kV7RecordHeaderSize;
  size_t phoneLength = 0;
  if (cfg.StripDash == 0) {
    // The record has room for whole text fields: copies of a fixed size.
    std::memcpy(out + pos, entry.DialString.Text, kEntryTextLength + 1);
    phoneLength = entry.DialString.Length;
    pos += phoneLength;
  } else {
    // The stored length counts what remains: 1-800-555 gives 7, not 9.
    for (char c : entry.DialString.View()) {
      if (c == '-') continue;
      out[pos++] = static_cast<uint8_t>(c);
      ++phoneLength;
    }
  }
  std::string_view password = entry.Password.View();
  std::memcpy(out + pos, entry.Password.Text, kEntryTextLength + 1);
  pos += password.size();

  if (texts.OneToOne) {
    size_t packLength = packed.size();
    // Empty packed bytes are taken as they are only when all three texts are empty; otherwise the
    // texts are packed here.
    if (packLength != 0 || (entry.SystemName.Empty() && entry.Sysop.Empty() && entry.Location.Empty()))
      std::memcpy(out + pos, packed.data(), packLength);
    else
      packLength = PackOneToOne(texts, entry, out + pos);
    out[15] = static_cast<uint8_t>(phoneLength);
    out[16] = static_cast<uint8_t>(password.size());
    out[17] = static_cast<uint8_t>(entry.SystemName.Length);
    out[18] = static_cast<uint8_t>(entry.Sysop.Length);
    out[19] = static_cast<uint8_t>(entry.Location.Length);
    out[20] = static_cast<uint8_t>(packLength);
    length = pos + packLength;
    return excludeMark == 0;
  }

  // Each text of at most 63 characters translates to at most 126 bytes.
  std::array<uint8_t, 3 * 2 * kEntryTextLength> text;
  // Each text starts where the one before it ended, and its length is the translated one: ten
  // characters with one turned into a pair count as 11.
  size_t systemLength = TranslateV7Text(entry.SystemName.View(), cfg.V7XlatTable, text.data(), 2 * kEntryTextLength);
  size_t sysopLength =
      TranslateV7Text(entry.Sysop.View(), cfg.V7XlatTable, text.data() + systemLength, 2 * kEntryTextLength);
  size_t locationLength = TranslateV7Text(entry.Location.View(), cfg.V7XlatTable,
                                          text.data() + systemLength + sysopLength, 2 * kEntryTextLength);
  size_t packLength =
      PackV7Text(std::span<const uint8_t>(text.data(), systemLength + sysopLength + locationLength), out + pos);
  pos += packLength;

  out[15] = static_cast<uint8_t>(phoneLength);
  out[16] = static_cast<uint8_t>(password.size());
  out[17] = static_cast<uint8_t>(systemLength);
  out[18] = static_cast<uint8_t>(sysopLength);
  out[19] = static_cast<uint8_t>(locationLength);
  // Bytes 17-19 count characters before packing, this one the bytes after it.
  out[20] = static_cast<uint8_t>(packLength);
  length = pos;
  return excludeMark == 0;
}

}  // namespace tx
