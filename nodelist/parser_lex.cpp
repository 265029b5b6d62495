// Lexing a line: everything of parsing that needs nothing but the line, the
// list kind and the target.
//
// Every line of every list passes through here, so the cleaning works on
// sixteen characters at a time where the machine has the instructions for it
// and notes the position of every comma in a bit map on the way: the fields
// and flags are then found without scanning the line again.
#include <bit>
#include <cstring>

#include "common/crc16.h"
#include "nodelist/address_scan.h"
#include "nodelist/parser.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tx {

namespace {

using address_scan::Address;
using address_scan::ScanBossAddress;
using address_scan::ScanNumber;

constexpr uint16_t kPhoneTargets = kTargetV7 | kTargetFd;
constexpr uint16_t kFullTargets = kTargetV7 | kTargetFd | kTargetGe | kTargetMd;

bool IsBlank(unsigned char c) { return c <= ' ' || c == '_'; }

// Copies of a fixed size: most texts are short, and a copy of a fixed size
// is a few moves where one of the exact length is a loop or a call. Both
// sides have room for the bytes copied beyond the text.
template <size_t N>
void CopyShortText(char* to, const char* from, size_t n) {
  if (n < 32)
    std::memcpy(to, from, 32);
  else
    std::memcpy(to, from, N + 1);
}


// Cleans the line into clean.Line: control characters, the space and "_"
// become spaces, leading spaces go, a ";" first ends the line, trailing
// spaces go; cut at 511 characters. False when nothing is left.
bool CleanLine(const char* line, CleanedLine& clean) {
  size_t i = 0;
  while (line[i] != 0 && IsBlank(static_cast<unsigned char>(line[i]))) ++i;
  clean.LeadingSkipped = static_cast<uint32_t>(i);
  size_t n = 0;
  if (line[i] != ';') {
    const char* from = line + i;
    n = strnlen(from, kLineBufferLength);
    uint64_t* commas = clean.Commas;
    char* out = clean.Line;
    std::memset(commas, 0, sizeof(uint64_t) * ((n + 63) / 64 + 1));
    size_t k = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i underscore = _mm_set1_epi8('_');
    const __m128i comma = _mm_set1_epi8(',');
    for (; k + 16 <= n; k += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
      // Unsigned x <= ' ' is min(x, ' ') == x.
      const __m128i blank =
          _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(x, space), x), _mm_cmpeq_epi8(x, underscore));
      const __m128i cleaned = _mm_or_si128(_mm_andnot_si128(blank, x), _mm_and_si128(blank, space));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), cleaned);
      const auto bits = static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, comma))));
      commas[k / 64] |= bits << (k % 64);
    }
#endif
    for (; k < n; ++k) {
      auto c = static_cast<unsigned char>(from[k]);
      out[k] = IsBlank(c) ? ' ' : static_cast<char>(c);
      if (c == ',') commas[k / 64] |= uint64_t{1} << (k % 64);
    }
    while (n > 0 && out[n - 1] == ' ') --n;
  }
  clean.Line[n] = 0;
  clean.Length = static_cast<uint32_t>(n);
  return n != 0;
}

// The first comma at or after pos in the cleaned line; its length when none.
size_t NextComma(const CleanedLine& clean, size_t pos) {
  const size_t length = clean.Length;
  if (pos >= length) return length;
  size_t word = pos / 64;
  uint64_t bits = clean.Commas[word] & (~uint64_t{0} << (pos % 64));
  const size_t last = (length - 1) / 64;
  while (bits == 0) {
    if (++word > last) return length;
    bits = clean.Commas[word];
  }
  size_t at = word * 64 + static_cast<size_t>(std::countr_zero(bits));
  return at < length ? at : length;
}

// One text field up to its ",": surrounding spaces dropped, cut at 63
// characters. False when the line ends before the ",".
bool ReadTextField(const CleanedLine& clean, size_t& pos, EntryText& out, bool upper, uint8_t* atSign) {
  const size_t stop = NextComma(clean, pos);
  if (stop >= clean.Length) return false;
  const char* s = clean.Line;
  size_t b = pos, e = stop;
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  if (atSign != nullptr && std::memchr(s + b, '@', e - b) != nullptr) *atSign = 1;
  const size_t n = e - b < EntryText::kCapacity ? e - b : EntryText::kCapacity;
  CopyShortText<kEntryTextLength>(out.Text, s + b, n);
  out.Text[n] = 0;
  out.Length = static_cast<uint32_t>(n);
  if (upper) {
    for (size_t i = 0; i < n; ++i) {
      const auto c = static_cast<unsigned char>(out.Text[i]);
      // Branch-free: names mix both cases letter by letter.
      out.Text[i] = static_cast<char>(c - (static_cast<unsigned>(c - 'a') < 26u ? 32 : 0));
    }
  }
  pos = stop + 1;
  return true;
}

// Characters of a "T" time flag: the space to "7", "@" to "W", "`" to "w".
bool IsTimeFlagChar(char ch) {
  auto c = static_cast<unsigned char>(ch);
  return c >= 0x20 && c < 0x80 && (c & 0x1F) <= 23;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

uint16_t FlagCodeCache::Code(const FlagText& flag) {
  constexpr size_t kKeyBytes = sizeof(uint64_t);
  if (flag.Length > kKeyBytes) {
    // Long flags (INA:host.example.org) are mostly unique: summed eight
    // characters at a time instead of looked up.
    char upper[FlagText::kCapacity];
    for (uint32_t i = 0; i < flag.Length; ++i) {
      const auto c = static_cast<unsigned char>(flag.Text[i]);
      upper[i] = static_cast<char>(c - (static_cast<unsigned>(c - 'a') < 26u ? 32 : 0));
    }
    return Crc16Update(0xFFFF, upper, flag.Length);
  }
  // The text has room for more than eight bytes, so a whole word can be read;
  // the characters past the flag are masked off.
  uint64_t key = 0;
  std::memcpy(&key, flag.Text, kKeyBytes);
  if (flag.Length < kKeyBytes) {
    const uint64_t ones = (uint64_t{1} << (8 * flag.Length)) - 1;
    key &= std::endian::native == std::endian::little ? ones : ~(~uint64_t{0} >> (8 * flag.Length));
  }
  static_assert(kSlots == 1024, "the slot is the hash's top ten bits");
  Slot& slot = slots_[(key * 0x9E3779B97F4A7C15ull) >> 54];
  if (slot.Key != key || key == 0) {
    slot.Key = key;
    slot.Code = KeywordCode(flag.View());
  }
  return slot.Code;
}

size_t LexedTexts::Pack(const NodeRecord& record) {
  size_t used = 0;
  const EntryText* texts[kTexts] = {&record.SortName, &record.SystemName, &record.Location, &record.Sysop,
                                    &record.Phone,    &record.DialString};
  for (int i = 0; i < kTexts; ++i) {
    TextLength[i] = static_cast<uint8_t>(texts[i]->Length);
    // With its terminator: the copy back then stores whole words only, which
    // the loads that read the record soon after can take straight from the
    // stores.
    CopyShortText<kEntryTextLength>(Bytes + used, texts[i]->Text, texts[i]->Length);
    used += texts[i]->Length + 1;
  }
  FlagSlots = record.FlagSlots;
  for (int i = 0; i < record.FlagSlots; ++i) {
    const FlagText& flag = record.Flags[static_cast<size_t>(i)];
    FlagLength[i] = static_cast<uint8_t>(flag.Length);
    std::memcpy(Bytes + used, flag.Text, kFlagTextLength + 1);
    used += flag.Length + 1;
  }
  SysopIsAddress = record.SysopIsAddress;
  SystemIsAddress = record.SystemIsAddress;
  TimeFlag[0] = record.TimeFlag[0];
  TimeFlag[1] = record.TimeFlag[1];
  Baud = record.Baud;
  UserFlagsSeen = record.UserFlagsSeen;
  Cost = record.Cost;
  MsgFee = record.MsgFee;
  return used;
}

void LexedTexts::UnpackInto(NodeRecord& record) const {
  size_t used = 0;
  EntryText* texts[kTexts] = {&record.SortName, &record.SystemName, &record.Location,
                              &record.Sysop,    &record.Phone,      &record.DialString};
  for (int i = 0; i < kTexts; ++i) {
    const uint8_t n = TextLength[i];
    CopyShortText<kEntryTextLength>(texts[i]->Text, Bytes + used, n);
    texts[i]->Length = n;
    used += n + 1u;
  }
  for (int i = 0; i < FlagSlots; ++i) {
    FlagText& flag = record.Flags[static_cast<size_t>(i)];
    const uint8_t n = FlagLength[i];
    std::memcpy(flag.Text, Bytes + used, kFlagTextLength + 1);
    flag.Length = n;
    used += n + 1u;
  }
  for (int i = FlagSlots; i < record.FlagSlots; ++i) record.Flags[static_cast<size_t>(i)].Clear();
  record.FlagSlots = FlagSlots;
  record.SysopIsAddress = SysopIsAddress;
  record.SystemIsAddress = SystemIsAddress;
  record.TimeFlag[0] = TimeFlag[0];
  record.TimeFlag[1] = TimeFlag[1];
  record.Baud = Baud;
  record.UserFlagsSeen = UserFlagsSeen;
  record.Cost = Cost;
  record.MsgFee = MsgFee;
}

void NodelistParser::LexLine(const char* line, LexedLine& lexed, LexWorkspace& workspace) const {
  lexed.Status = kParseFine;
  lexed.SystemFieldOffset = 0;
  lexed.LineCodesValid = false;
  lexed.LineCodeCount = 0;
  lexed.AddressRead = false;
  lexed.PreparedLength = 0;
  lexed.DialReady = false;
  CleanedLine& clean = workspace.Clean;
  if (!CleanLine(line, clean)) {
    lexed.Stage = LexStage::Empty;
    return;
  }
  NodeRecord& record = workspace.Record;
  record.ClearFields();
  record.ClearFlags();
  if (listKind_ == kListUserlist) {
    lexed.Stage = LexStage::UserLine;
    const size_t at = lexed.Texts.Pack(record);
    std::memcpy(lexed.Texts.Bytes + at, clean.Line, clean.Length);
    lexed.UserLineOffset = static_cast<uint16_t>(at);
    lexed.UserLineLength = static_cast<uint16_t>(clean.Length);
    return;
  }
  LexFields(lexed, workspace);
  lexed.Texts.Pack(record);
}

void NodelistParser::LexFields(LexedLine& lexed, LexWorkspace& workspace) const {
  const CleanedLine& clean = workspace.Clean;
  const char* s = clean.Line;
  const size_t end = clean.Length;
  NodeRecord& record = workspace.Record;
  FlagCodeCache& codes = workspace.Codes;
  lexed.Stage = LexStage::Keyword;

  const size_t keywordLength = NextComma(clean, 0);
  if (keywordLength >= end) {
    lexed.Status = kInvalidKeyword;
    return;
  }
  lexed.KeywordCode = KeywordCode({s, keywordLength});
  // Inside a Boss section the row can differ from the list table's, but only
  // in what the number sets and the kind it gives: the fields read the same.
  const KeywordRow* row = lexed.KeywordCode == bossCode_ ? FindKeyword(kBossTable, lexed.KeywordCode)
                                                         : FindKeyword(ListTable(), lexed.KeywordCode);
  if (row == nullptr || row->Kind == kEntryIgnored) return;
  size_t pos = keywordLength + 1;

  if (row->Kind == kEntryBoss) {
    lexed.Stage = LexStage::Boss;
    uint16_t zone = 0, net = 0, node = 0;
    if (!ScanNumber(s, pos, end, zone) || pos >= end || s[pos] != ':' ||
        (++pos, !ScanNumber(s, pos, end, net)) || pos >= end || s[pos] != '/' ||
        (++pos, !ScanNumber(s, pos, end, node)) || (pos < end && s[pos] != ',' && s[pos] != '.')) {
      lexed.Status = kInvalidAddress;
      return;
    }
    lexed.AddressWords[0] = zone;
    lexed.AddressWords[1] = net;
    lexed.AddressWords[2] = node;
    lexed.AddressWords[3] = 0;
    return;
  }

  lexed.Stage = LexStage::Number;
  if (!ScanNumber(s, pos, end, lexed.Number) || pos >= end || s[pos] != ',') {
    lexed.Status = kInvalidAddress;
    return;
  }
  ++pos;
  lexed.Stage = LexStage::Fields;
  lexed.SystemFieldOffset = static_cast<uint32_t>(clean.LeadingSkipped + pos);

  auto fail = [&](uint8_t status) { lexed.Status = status; };
  if (row->Number == Sets::NodeThenAddress) {
    Address boss;
    if (!ScanBossAddress(s, pos, end, ',', boss)) return fail(kInvalidAddress);
    lexed.AddressRead = true;
    lexed.AddressHasZone = boss.ZoneGiven;
    lexed.AddressWords[0] = boss.Zone;
    lexed.AddressWords[1] = boss.Net;
    lexed.AddressWords[2] = boss.Node;
    lexed.AddressWords[3] = boss.Point;
  } else if (!ReadTextField(clean, pos, record.SystemName, false, &record.SystemIsAddress)) {
    return fail(kInvalidLine);
  }
  if (!ReadTextField(clean, pos, record.Location, false, nullptr)) return fail(kInvalidLine);
  if (!ReadTextField(clean, pos, record.Sysop, true, &record.SysopIsAddress)) return fail(kInvalidLine);

  if ((target_ & kPhoneTargets) != 0 || listKind_ == kListDkPoint) {
    if (!ReadTextField(clean, pos, record.Phone, false, nullptr)) return fail(kInvalidLine);
    // "-Unpublished-" and the like: no number to dial.
    if (record.Phone.Length != 0 && record.Phone.Text[0] == '-') record.Phone.Clear();

    uint32_t baud = 0;
    size_t digits = 0;
    for (; pos < end && s[pos] != ','; ++pos, ++digits) {
      if (s[pos] < '0' || s[pos] > '9') return fail(kInvalidBaudrate);
      baud = baud * 10 + static_cast<uint32_t>(s[pos] - '0');
      if (baud > 0xFFFF) return fail(kInvalidBaudrate);
    }
    record.Baud = digits == 0 ? 9600 : static_cast<uint16_t>(baud);
    if (pos < end) {
      ++pos;
      // No modem runs at an odd speed: followed by flags, such a field is
      // taken for a damaged line. A trailing comma alone is no flag.
      if (pos < end && (record.Baud & 1) != 0) return fail(kInvalidBaudrate);
      LexFlags(clean, record, pos);
    }
    // A DK-POINT Host line may lose flags to its host-flag scan: its codes
    // are found once that has run.
    if ((target_ & kPhoneTargets) != 0) {
      // The dial translation of the line's own phone; resolving redoes it
      // only for a phone the node table puts in its place.
      Dial(record);
      lexed.DialReady = true;
    }
    if ((target_ & kPhoneTargets) != 0 && listKind_ != kListDkPoint) {
      lexed.LineCodes.fill(0);
      int count = 0;
      for (int i = 0; i < record.FlagSlots; ++i) {
        const FlagText& flag = record.Flags[static_cast<size_t>(i)];
        if (!flag.Empty()) lexed.LineCodes[static_cast<size_t>(count++)] = codes.Code(flag);
      }
      lexed.LineCodeCount = static_cast<uint8_t>(count);
      lexed.LineCodesValid = true;
    }
  }
  if ((target_ & kFullTargets) != 0) SysopForms(record, true);
  if (step_ != nullptr) lexed.PreparedLength = static_cast<uint8_t>(step_->Prepare(record, lexed.Prepared));
}

void NodelistParser::LexFlags(const CleanedLine& clean, NodeRecord& record, size_t pos) const {
  int slot = 0;
  bool userMarkerSeen = false;
  auto store = [&](std::string_view flag) {
    record.Flags[static_cast<size_t>(slot++)].Assign(flag);
    if (flag.size() == 3 && (flag[0] == 'T' || flag[0] == 't') && IsTimeFlagChar(flag[1]) &&
        IsTimeFlagChar(flag[2])) {
      record.TimeFlag[0] = flag[1];
      record.TimeFlag[1] = flag[2];
    }
  };

  while (slot < kFlagSlots) {
    const size_t comma = NextComma(clean, pos);
    std::string_view flag = Trim({clean.Line + pos, comma - pos});
    if (!flag.empty()) {
      // A "U" in front of a flag begins the user flags ("UISDN" is U and
      // ISDN); only the first one is kept as a flag of its own. What follows
      // the "U" is taken as it stands ("UUCP" is U and UCP).
      if ((flag[0] == 'U' || flag[0] == 'u') && (flag.size() == 1 || flag[1] != ':')) {
        if (!userMarkerSeen) {
          userMarkerSeen = true;
          record.UserFlagsSeen = 1;
          store("U");
        }
        flag = Trim(flag.substr(1));
      }
      if (!flag.empty() && slot < kFlagSlots) store(flag);
    }
    if (comma >= clean.Length) break;
    pos = comma + 1;
  }
  record.FlagSlots = static_cast<uint8_t>(slot);
}

}  // namespace tx
