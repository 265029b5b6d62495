// Parsing the nodelist header line; the CRC hooks of the buffered file.
#include "nodelist/nlheader.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "common/crc16.h"
#include "common/dates.h"

namespace tx {
namespace {

constexpr size_t kHeaderCrLimit = 100;  // the header's CR lies below this offset
constexpr uint8_t kCR = 0x0D;
constexpr uint8_t kLF = 0x0A;
constexpr uint8_t kEof = 0x1A;
constexpr size_t kCrcFieldWidth = 5;
constexpr size_t kShortestTextWithCrc = 9;
constexpr uint16_t kDayNumberLimit = 367;

constexpr const char* kDayNumberKeywords[] = {"DAY NUMBER", "DAYNUMBER", "DAGNUMMER"};
constexpr const char* kEnglishWeekdays[] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                            "THURSDAY", "FRIDAY", "SATURDAY"};
constexpr const char* kEnglishMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                          "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
constexpr const char* kDutchWeekdays[] = {"ZONDAG",    "MAANDAG", "DINSDAG", "WOENSDAG",
                                          "DONDERDAG", "VRIJDAG", "ZATERDAG"};
constexpr const char* kDutchMonths[] = {"JANUARI", "FEBRUARI", "MAART",     "APRIL",   "MEI",      "JUNI",
                                        "JULI",    "AUGUSTUS", "SEPTEMBER", "OKTOBER", "NOVEMBER", "DECEMBER"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipSpaces(const std::string& text, size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
}

// An unsigned 16-bit decimal number that must be followed by `terminator`,
// which is skipped too. On failure `pos` is left as it was.
bool ReadNumber(const std::string& text, size_t& pos, char terminator, uint16_t& value) {
  size_t p = pos;
  uint32_t v = 0;
  while (p < text.size() && IsDigit(text[p])) {
    v = v * 10 + static_cast<uint32_t>(text[p] - '0');
    if (v > 0xFFFF) return false;
    ++p;
  }
  if (p == pos || p >= text.size() || text[p] != terminator) return false;
  value = static_cast<uint16_t>(v);
  pos = p + 1;
  return true;
}

bool WordAt(const std::string& text, size_t pos, std::string_view word) {
  return text.compare(pos, word.size(), word) == 0;
}

// The position just after the first name of the list (in list order) that
// occurs anywhere in the text.
template <size_t N>
bool FindFirstOf(const std::string& text, const char* const (&names)[N], size_t& after) {
  for (const char* name : names) {
    size_t at = text.find(name);
    if (at != std::string::npos) {
      after = at + std::strlen(name);
      return true;
    }
  }
  return false;
}

template <size_t N>
bool MonthAt(const std::string& text, size_t& pos, const char* const (&names)[N], uint16_t& month) {
  for (size_t i = 0; i < N; ++i) {
    if (WordAt(text, pos, names[i])) {
      month = static_cast<uint16_t>(i + 1);
      pos += std::strlen(names[i]);
      return true;
    }
  }
  return false;
}

void SkipSeparator(const std::string& text, size_t& pos) {
  SkipSpaces(text, pos);
  if (pos < text.size() && text[pos] == ',') ++pos;
  SkipSpaces(text, pos);
}

struct Date {
  uint16_t year = 0, month = 0, day = 0;
};

// "FRIDAY, JANUARY 5, 1996 " or "FRIDAY, JANUARY 5 1996 ".
bool EnglishDate(const std::string& text, Date& date) {
  size_t pos = 0;
  if (!FindFirstOf(text, kEnglishWeekdays, pos)) return false;
  SkipSeparator(text, pos);
  if (!MonthAt(text, pos, kEnglishMonths, date.month)) return false;
  SkipSpaces(text, pos);
  if (!ReadNumber(text, pos, ',', date.day) && !ReadNumber(text, pos, ' ', date.day)) return false;
  SkipSpaces(text, pos);
  return ReadNumber(text, pos, ' ', date.year);
}

// "VRIJDAG 5 JANUARI 1996 ".
bool DutchDate(const std::string& text, Date& date) {
  size_t pos = 0;
  if (!FindFirstOf(text, kDutchWeekdays, pos)) return false;
  SkipSeparator(text, pos);
  if (!ReadNumber(text, pos, ' ', date.day)) return false;
  SkipSpaces(text, pos);
  if (!MonthAt(text, pos, kDutchMonths, date.month)) return false;
  SkipSpaces(text, pos);
  return ReadNumber(text, pos, ' ', date.year);
}

void TrimTrailingSpaces(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// The five digits that end the header, cut off with a ":" before them.
bool TakeStatedCrc(std::string& text, uint16_t& crc) {
  if (text.size() < kShortestTextWithCrc) return false;
  std::string_view field(text.data() + text.size() - kCrcFieldWidth, kCrcFieldWidth);
  uint32_t value = 0;
  for (char c : field) {
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value > 0xFFFF) return false;
  crc = static_cast<uint16_t>(value);
  text.resize(text.size() - kCrcFieldWidth);
  TrimTrailingSpaces(text);
  if (!text.empty() && text.back() == ':') {
    text.pop_back();
    TrimTrailingSpaces(text);
  }
  return true;
}

bool TakeDayNumber(const std::string& text, uint16_t& day) {
  for (const char* keyword : kDayNumberKeywords) {
    size_t at = text.find(keyword);
    if (at == std::string::npos) continue;
    // Only the first keyword found counts, even when its number is bad.
    size_t pos = at + std::strlen(keyword);
    SkipSpaces(text, pos);
    uint16_t value = 0;
    if (!ReadNumber(text, pos, ' ', value) || value >= kDayNumberLimit) return false;
    day = value;
    return true;
  }
  return false;
}

// Fills `header` from a first block; false when the block has no header.
bool ParseHeader(const uint8_t* block, size_t length, NodelistHeader& header) {
  const size_t scan = length < kHeaderCrLimit ? length : kHeaderCrLimit;
  // The header line ends at its CR LF or, in a list that went through a
  // Linux tool, at an LF alone.
  size_t crAt = 0;
  while (crAt < scan && block[crAt] != kCR && block[crAt] != kLF) ++crAt;
  if (crAt == scan) return false;
  // After a CR the body starts two bytes on, the pair taken to be CR LF.
  const size_t lineEnd = block[crAt] == kLF ? 1 : 2;
  std::string text(reinterpret_cast<const char*>(block), crAt);
  const uint16_t headerCrc = Crc16Update(0, block, crAt);
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (!(WordAt(text, 0, ";A") || WordAt(text, 0, ";S"))) return false;

  header = NodelistHeader{};
  const size_t bodyStart = crAt + lineEnd;
  if (bodyStart < length) header.RunningCrc = Crc16Update(0, block + bodyStart, length - bodyStart);
  header.HeaderCrc = headerCrc;
  for (char& c : text)
    if (c == '(' || c == ')') c = ' ';
  if (TakeStatedCrc(text, header.StatedCrc)) {
    header.HeaderFlags |= kHeaderHasCrc;
    header.CrcActive = 1;
  }
  text += ' ';  // every number in the text is now followed by a space
  if (TakeDayNumber(text, header.DayNumber)) header.HeaderFlags |= kHeaderHasDayNumber;
  Date date;
  if (EnglishDate(text, date) || (date = Date{}, DutchDate(text, date))) {
    header.HeaderFlags |= kHeaderHasDate;
    // A two-digit year stays as written (96, not 1996).
    header.DateKey = DateToJulian(date.year, date.month, date.day);
  }
  return true;
}

int32_t TrailingEofCount(const uint8_t* data, int32_t length) {
  int32_t n = 0;
  while (n < length && data[length - 1 - n] == kEof) ++n;
  return n;
}

void SumEofCharacters(NodelistHeader& state, uint32_t count) {
  static const std::array<uint8_t, 256> kEofs = [] {
    std::array<uint8_t, 256> a{};
    a.fill(kEof);
    return a;
  }();
  while (count > 0) {
    uint32_t piece = count < kEofs.size() ? count : static_cast<uint32_t>(kEofs.size());
    state.RunningCrc = Crc16Update(state.RunningCrc, kEofs.data(), piece);
    count -= piece;
  }
}

// Whether a block that came back full reaches the end of the file all the
// same: only end-of-file characters there are the file's end marker; in
// the middle of a file they are text and belong to the CRC.
bool BlockEndsFile(BufferedFile& file, int32_t requested) {
  if (file.Length < requested) return true;
  int64_t position = 0, size = 0;
  if (plat::Tell(file.PlatformFile(), position) != 0 || plat::Size(file.PlatformFile(), size) != 0) return true;
  return position >= size;
}

// The first block of a file is its header; later ones feed the CRC.
void DigestBlock(BufferedFile& file, const uint8_t* data, int32_t length) {
  NodelistHeader& state = file.State<NodelistHeader>();
  if (file.Transferred == 0)
    ParseNodelistHeader(file, length);
  else if (state.CrcActive)
    state.RunningCrc = Crc16Update(state.RunningCrc, data, static_cast<size_t>(length));
}

}  // namespace

NodelistHeader ParseHeaderBlock(const uint8_t* block, size_t length) {
  NodelistHeader header;
  if (!ParseHeader(block, length, header)) header = NodelistHeader{};
  return header;
}

void ParseNodelistHeader(BufferedFile& file, int32_t blockLength) {
  if (!file.Data || blockLength <= 0) return;
  NodelistHeader header;
  // A block without a header leaves the state as it was.
  if (ParseHeader(file.Data, static_cast<size_t>(blockLength), header)) file.State<NodelistHeader>() = header;
}

int NodelistReadHook(BufferedFile& file) {
  const int32_t requested = file.Length;
  int rc = BufferedFile::PlainBlockRead(file);
  if (rc != 0) return rc;
  int32_t length = file.Length;
  int32_t eofs = TrailingEofCount(file.Data, length);
  if (eofs > 0 && BlockEndsFile(file, requested)) length -= eofs;
  file.Length = length;
  if (length > 0) DigestBlock(file, file.Data, length);
  return 0;
}

int NodelistWriteHook(BufferedFile& file) {
  int rc = BufferedFile::PlainBlockWrite(file);
  if (rc != 0) return rc;
  const int32_t length = file.Length;
  const int32_t eofs = TrailingEofCount(file.Data, length);
  NodelistHeader& state = file.State<NodelistHeader>();
  if (eofs < length) {
    // Text follows the characters held back: they were not the end.
    if (file.Transferred != 0 && state.CrcActive) SumEofCharacters(state, state.HeldBackEof);
    state.HeldBackEof = 0;
    DigestBlock(file, file.Data, length - eofs);
  }
  uint32_t held = static_cast<uint32_t>(state.HeldBackEof) + static_cast<uint32_t>(eofs);
  if (held > 0xFFFF) {
    // Beyond what the state can count, the oldest are summed at once.
    if (state.CrcActive) SumEofCharacters(state, held - 0xFFFF);
    held = 0xFFFF;
  }
  state.HeldBackEof = static_cast<uint16_t>(held);
  return 0;
}

void InstallNodelistReadHook(BufferedFile& file) {
  file.HookState.fill(0);
  file.Hook = NodelistReadHook;
}

void InstallNodelistWriteHook(BufferedFile& file) {
  file.HookState.fill(0);
  file.Hook = NodelistWriteHook;
}

NodelistHeader NodelistHeaderOf(BufferedFile& file) { return file.State<NodelistHeader>(); }

}  // namespace tx
