/*
 * Converts the dial, modem and node tables between their in-memory form and the byte sections that
 * hold them. An encoder appends fields to a TableBuffer, asks it for room before a record, and
 * closes with a record of zeros. The dial and node decoders step through records by stored length
 * until they meet length 0, while modem records have a fixed size. The dial index holds entry
 * numbers in memory but byte offsets in the section. When a decoder returns false, its table may
 * already hold the records before the damage.
 */
#include "config/compiled_tables.h"

#include <algorithm>
#include <string>

#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "common/textout.h"
#include "config/byte_io.h"

namespace tx {
namespace {

// The limit of the work buffer in which every compiled table is built.
class TableBuffer {
 public:
  // bytes_ is declared before out_, so it exists when out_ binds to it. A copied buffer would keep
  // writing into the vector of the first one.
  explicit TableBuffer(const char* tooManyLine) : tooMany_(tooManyLine), out_(bytes_) {}

  ByteWriter& Out() { return out_; }
  // A record of `size` bytes is about to be written.
  void ReserveRecord(size_t size) const {
    // The sum may reach the limit exactly. For modem records of 10 bytes, 6552 entries and the end
    // record make 65530 and pass, while one more entry passes here at 65530 and stops in
    // ReserveEnd at 65540.
    if (bytes_.size() + size > kTableBufferSize) Fail(tooMany_);
  }
  // The end of the table is about to be written.
  void ReserveEnd(size_t size) const {
    if (bytes_.size() + size > kTableBufferSize) Fail("Table overflow");
  }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  [[noreturn]] static void Fail(const char* firstLine) {
    SayLine(firstLine);
    SayLine("or the config size is bigger than " + std::to_string(64000) + " bytes");
    Halt(kExitNormal);
  }

  const char* tooMany_;
  std::vector<uint8_t> bytes_;
  ByteWriter out_;
};

int32_t Length(const std::string& text) { return static_cast<int32_t>(text.size()); }

// The section's int32 at `at`, which the caller has checked is inside.
int32_t I32At(std::span<const uint8_t> section, size_t at) {
  ByteReader in(section.subspan(at, 4));
  return in.I32();
}

// Callers add int32 lengths as int64, so a sum of huge lengths cannot wrap into a small one that
// seems to fit.
bool FitsIn(int64_t needed, int64_t available) { return needed >= 0 && needed <= available; }

}  // namespace

// The index stands before the records, so a first pass works out where they will start. With texts
// of 5 bytes in the first entry, the first two offsets are 52 and 52 + 24 + 5 = 81.
std::vector<uint8_t> EncodeDialTable(const DialTableData& table) {
  TableBuffer buffer("To many translations/cost/fee supplied");
  std::vector<int32_t> offsets;
  offsets.reserve(table.Entries.size());
  size_t position = kDialIndexSize;
  for (const DialEntry& e : table.Entries) {
    offsets.push_back(static_cast<int32_t>(position));
    position += kDialEntryHeaderSize + e.Pattern.size() + e.Replacement.size();
  }
  auto& out = buffer.Out();
  for (int32_t at : table.Index) {
    // 0 can stand for no entry because the first record starts at 52; DecodeDialTable turns it
    // back into -1.
    const bool onEntry = at >= 0 && static_cast<size_t>(at) < offsets.size();
    out.I32(onEntry ? offsets[static_cast<size_t>(at)] : 0);
  }
  for (const DialEntry& e : table.Entries) {
    const size_t size = kDialEntryHeaderSize + e.Pattern.size() + e.Replacement.size();
    buffer.ReserveRecord(size);
    out.I32(static_cast<int32_t>(size));
    out.I32(Length(e.Pattern));
    out.I32(e.Flags);
    out.I32(Length(e.Replacement));
    out.I32(e.Cost);
    out.I32(e.Fee);
    out.Bytes(e.Pattern);
    out.Bytes(e.Replacement);
  }
  buffer.ReserveEnd(kDialEntryHeaderSize);
  out.Fill(0, kDialEntryHeaderSize);
  return buffer.Take();
}

// Two, two, two and four bytes make up kModemEntrySize, so a new field must change both. An entry
// with FlagHash 0 would be read back as the end of the table.
std::vector<uint8_t> EncodeModemTable(const std::vector<ModemEntry>& table) {
  TableBuffer buffer("To many flags supplied");
  auto& out = buffer.Out();
  for (const ModemEntry& e : table) {
    buffer.ReserveRecord(kModemEntrySize);
    out.U16(e.FlagHash);
    out.U16(e.NodeFlags);
    out.U16(e.ModemBits);
    out.U32(e.Baud);
  }
  buffer.ReserveEnd(kModemEntrySize);
  out.Fill(0, kModemEntrySize);
  return buffer.Take();
}

std::vector<uint8_t> EncodeNodeTable(const std::vector<NodeEntry>& table) {
  TableBuffer buffer("To many include/exclude/phone/password supplied");
  auto& out = buffer.Out();
  for (const NodeEntry& e : table) {
    // The closing zero is counted too: three hashes take 8 bytes, none takes 0.
    const size_t hashBytes = e.FlagHashes.empty() ? 0 : 2 * e.FlagHashes.size() + 2;
    const size_t size =
        kNodeEntryHeaderSize + e.Address.size() + 1 + e.Phone.size() + hashBytes + e.Password.size();
    buffer.ReserveRecord(size);
    out.I32(static_cast<int32_t>(size));
    out.I32(Length(e.Address));
    out.I32(e.Flags);
    out.I32(Length(e.Phone));
    out.I32(Length(e.Password));
    out.I32(static_cast<int32_t>(hashBytes));
    out.Bytes(e.Address);
    out.U8(0);
    out.Bytes(e.Phone);
    if (hashBytes) {
      for (uint16_t hash : e.FlagHashes) out.U16(hash);
      out.U16(0);
    }
    out.Bytes(e.Password);
  }
  buffer.ReserveEnd(kNodeEntryHeaderSize);
  out.Fill(0, kNodeEntryHeaderSize);
  return buffer.Take();
}

bool DecodeDialTable(std::span<const uint8_t> section, DialTableData& table) {
  table = DialTableData{};
  table.Index.fill(-1);
  if (section.empty()) return true;
  if (section.size() < kDialIndexSize) return false;

  std::vector<size_t> offsets;
  size_t at = kDialIndexSize;
  for (;;) {
    // at never passes the section's end, since a record's length is checked against what remains,
    // so the subtraction cannot wrap.
    if (section.size() - at < kDialEntryHeaderSize) return false;  // no end record
    ByteReader in(section.subspan(at, kDialEntryHeaderSize));
    const int32_t length = in.I32();
    if (length == 0) break;
    const int32_t patternLength = in.I32();
    DialEntry e;
    e.Flags = in.I32();
    const int32_t replacementLength = in.I32();
    e.Cost = in.I32();
    e.Fee = in.I32();
    const int64_t available = static_cast<int64_t>(section.size() - at);
    if (!FitsIn(length, available) || length < static_cast<int32_t>(kDialEntryHeaderSize)) return false;
    if (patternLength < 0 || replacementLength < 0) return false;
    const int64_t texts = static_cast<int64_t>(patternLength) + replacementLength;
    // The texts may fill less than the stated length; the surplus is skipped, because the walk
    // advances by that length.
    if (!FitsIn(static_cast<int64_t>(kDialEntryHeaderSize) + texts, length)) return false;
    const char* text = reinterpret_cast<const char*>(section.data() + at + kDialEntryHeaderSize);
    e.Pattern.assign(text, static_cast<size_t>(patternLength));
    e.Replacement.assign(text + patternLength, static_cast<size_t>(replacementLength));
    offsets.push_back(at);
    table.Entries.push_back(std::move(e));
    at += static_cast<size_t>(length);
  }

  for (size_t slot = 0; slot < table.Index.size(); ++slot) {
    const int32_t offset = I32At(section, slot * 4);
    // Zero is the index of an empty table and of a default it lacks.
    if (offset == 0) continue;
    // offsets grows from record to record, as lower_bound needs. With entries at 52 and 81, offset
    // 81 gives entry 1 and offset 60 fails. A negative offset is searched as 0 merely to keep the
    // cast in range, then refused.
    auto found = std::lower_bound(offsets.begin(), offsets.end(), static_cast<size_t>(offset < 0 ? 0 : offset));
    if (offset < 0 || found == offsets.end() || *found != static_cast<size_t>(offset)) return false;
    table.Index[slot] = static_cast<int32_t>(found - offsets.begin());
  }
  return true;
}

bool DecodeModemTable(std::span<const uint8_t> section, std::vector<ModemEntry>& table) {
  table.clear();
  ByteReader in(section);
  // A tail of fewer than 10 bytes is ignored and a missing end record is accepted, so this decoder
  // does not fail.
  while (in.Has(kModemEntrySize)) {
    ModemEntry e;
    e.FlagHash = in.U16();
    e.NodeFlags = in.U16();
    e.ModemBits = in.U16();
    e.Baud = in.U32();
    // tarnix's lookups end at the first code 0, as the end record has.
    if (e.FlagHash == 0) break;
    table.push_back(e);
  }
  return true;
}

bool DecodeNodeTable(std::span<const uint8_t> section, std::vector<NodeEntry>& table) {
  table.clear();
  if (section.empty()) return true;
  size_t at = 0;
  for (;;) {
    if (section.size() - at < kNodeEntryHeaderSize) return false;  // no end record
    ByteReader in(section.subspan(at, kNodeEntryHeaderSize));
    const int32_t length = in.I32();
    if (length == 0) break;
    const int32_t addressLength = in.I32();
    NodeEntry e;
    e.Flags = in.I32();
    const int32_t phoneLength = in.I32();
    const int32_t passwordLength = in.I32();
    const int32_t hashBytes = in.I32();
    const int64_t available = static_cast<int64_t>(section.size() - at);
    if (!FitsIn(length, available) || length < static_cast<int32_t>(kNodeEntryHeaderSize)) return false;
    if (addressLength < 0 || phoneLength < 0 || passwordLength < 0 || hashBytes < 0 || hashBytes % 2 != 0)
      return false;
    // The 1 is the zero byte after the address. fields below spans exactly this sum, so its reads
    // cannot run short.
    const int64_t body = static_cast<int64_t>(addressLength) + 1 + phoneLength + hashBytes + passwordLength;
    if (!FitsIn(static_cast<int64_t>(kNodeEntryHeaderSize) + body, length)) return false;

    ByteReader fields(section.subspan(at + kNodeEntryHeaderSize, static_cast<size_t>(body)));
    e.Address = fields.Bytes(static_cast<size_t>(addressLength));
    fields.Skip(1);
    e.Phone = fields.Bytes(static_cast<size_t>(phoneLength));
    bool listEnded = false;
    // All stored hashes are consumed even after a zero, or the password would be read from the
    // wrong place: 5, 0, 7, 0 yields just 5.
    for (int32_t i = 0; i < hashBytes / 2; ++i) {
      const uint16_t hash = fields.U16();
      if (hash == 0) listEnded = true;
      if (!listEnded) e.FlagHashes.push_back(hash);
    }
    e.Password = fields.Bytes(static_cast<size_t>(passwordLength));
    table.push_back(std::move(e));
    at += static_cast<size_t>(length);
  }
  return true;
}

}  // namespace tx
