/*
 * Turns one record of NODEX.DAT into numbers and texts, and those into an entry for display.
 * DecodeV7Record checks the lengths and the packed words before anything is unpacked;
 * V7RecordAddress and V7Entry then work on the decoded fields alone. The flag names are read
 * separately from the head of the file and handed to V7Entry. A record decoded without texts gives
 * an entry without them.
 */
#include "query/v7_data.h"

#include "query/bytes.h"

namespace tx::query {
namespace {

constexpr char kAlphabet[] = " EANROSTILCHBDMUGPKYWFVJXZQ-'0123456789";
// Words are packed in base 40, but the alphabet has 39 characters, so the digit 39 stands for
// none. The leading digit can even reach 40, since 65535 / 1600 is 40.
constexpr uint32_t kAlphabetSize = 39;

// Whether every word packs three characters of the alphabet.
bool WordsDecode(const uint8_t* words, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint32_t w = Le16(words + 2 * i);
    if (w / 1600 >= kAlphabetSize || (w / 40) % 40 >= kAlphabetSize || w % 40 >= kAlphabetSize) return false;
  }
  return true;
}

// The first character is the highest digit: 1683 is 1 * 1600 + 2 * 40 + 3 and gives "EAN". The
// digits index the alphabet unchecked, so WordsDecode must have accepted the words first.
std::string Unpack(const uint8_t* words, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    uint32_t w = Le16(words + 2 * i);
    text += kAlphabet[w / 1600];
    text += kAlphabet[(w / 40) % 40];
    text += kAlphabet[w % 40];
  }
  return text;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

bool DecodeV7Record(Source& dat, uint64_t offset, V7Record& r, std::string& why, bool texts) {
  // The head and at most 255 bytes each of phone, password and packed text.
  uint8_t b[22 + 3 * 255];
  if (offset < kV7DataStart) {
    why = "offset " + std::to_string(offset) + " lies in the head of the file";
    return false;
  }
  if (!dat.ReadAt(offset, b, 22)) {
    why = "offset " + std::to_string(offset) + " is past the end (" + std::to_string(dat.Size()) + " bytes)";
    return false;
  }
  r.Zone = Le16(b);
  r.Net = Le16(b + 2);
  r.Node = Le16(b + 4);
  r.HubOrPoint = Le16(b + 6);
  r.Cost = Le16(b + 8);
  r.Fee = Le16(b + 10);
  r.NodeFlags = Le16(b + 12);
  r.ModemType = b[14];
  const size_t phone = b[15], password = b[16], system = b[17], sysop = b[18], location = b[19], packed = b[20];
  r.Baud = b[21];
  // The system, sysop and location lengths count characters after unpacking, so they are not part
  // of the size; only the packed length is.
  r.Size = static_cast<uint32_t>(22 + phone + password + packed);
  if (!dat.ReadAt(offset + 22, b + 22, r.Size - 22)) {
    why = "the record at " + std::to_string(offset) + " (" + std::to_string(r.Size) + " bytes) runs past the end";
    return false;
  }
  if (packed % 2 != 0) {
    why = "the record at " + std::to_string(offset) + " has an odd packed length " + std::to_string(packed);
    return false;
  }
  const uint8_t* words = b + 22 + phone + password;
  if (!WordsDecode(words, packed / 2)) {
    why = "the packed text of the record at " + std::to_string(offset) + " does not decode";
    return false;
  }
  const size_t total = system + sysop + location, count = packed / 2;
  // Three characters fill a word, and the last word may be partly used or left out. For 10
  // characters both 4 and 3 words are accepted; for 9 only 3.
  if (count != (total + 2) / 3 && !(total % 3 != 0 && count == total / 3)) {
    why = "the record at " + std::to_string(offset) + " packs " + std::to_string(count) + " words for " +
          std::to_string(total) + " characters";
    return false;
  }
  if (!texts) return true;
  r.Phone.assign(reinterpret_cast<const char*>(b + 22), phone);
  r.Password.assign(reinterpret_cast<const char*>(b + 22 + phone), password);
  std::string text = Unpack(words, count);
  // Brings the text to the exact total so that the three cuts below stay inside it: 4 words for 10
  // characters lose two padding characters, 3 words gain a blank.
  text.resize(total, ' ');
  r.System = Trimmed(text.substr(0, system));
  r.Sysop = Trimmed(text.substr(system, sysop));
  r.Location = Trimmed(text.substr(system + sysop, location));
  return true;
}

// The same field holds a hub number or a point number, and only the point bit tells which; without
// it the point is 0.
Address V7RecordAddress(const V7Record& r) {
  return Address{r.Zone, r.Net, r.Node, (r.NodeFlags & kV7PointBit) != 0 ? r.HubOrPoint : uint16_t{0}};
}

std::array<std::string, 24> ReadV7FlagNames(Source& dat) {
  std::array<std::string, 24> names;
  uint8_t head[24 * 48];
  if (!dat.ReadAt(80, head, sizeof head)) return names;
  // Each name has a slot of 48 bytes, a length byte and at most 47 characters. Names 0 to 7 belong
  // to the modem type bits, 8 to 23 to the node flag bits.
  for (size_t i = 0; i < 24; ++i) names[i] = LengthPrefixed(head + 48 * i, 47);
  return names;
}

FoundEntry V7Entry(const V7Record& r, const std::array<std::string, 24>& names, const std::string& datName,
                   uint64_t offset) {
  FoundEntry e;
  e.Where = V7RecordAddress(r);
  e.System = r.System;
  e.Sysop = r.Sysop;
  e.Location = r.Location;
  e.Phone = r.Phone;
  // Stored in units of 300, so 32 means 9600.
  e.Baud = r.Baud * 300u;
  e.From = datName;
  e.Offset = offset;
  // The first match wins, so the order matters: flags of 0x0006 give "region", although the host
  // bit is set too.
  if ((r.NodeFlags & kV7PointBit) != 0) e.Kind = "point";
  else if (r.NodeFlags & 0x0008) e.Kind = "zone";
  else if (r.NodeFlags & 0x0004) e.Kind = "region";
  else if (r.NodeFlags & 0x0002) e.Kind = "host";
  else if (r.NodeFlags & 0x0001) e.Kind = "hub";
  else e.Kind = "node";
  // The kind bits are no flags of the list.
  constexpr uint16_t kKindBits = 0x100F;
  for (int bit = 0; bit < 8; ++bit)
    if ((r.ModemType >> bit & 1) != 0 && !names[bit].empty()) e.Flags += (e.Flags.empty() ? "" : ",") + names[bit];
  for (int bit = 0; bit < 16; ++bit)
    if ((r.NodeFlags >> bit & 1) != 0 && (kKindBits >> bit & 1) == 0 && !names[8 + bit].empty())
      e.Flags += (e.Flags.empty() ? "" : ",") + names[8 + bit];
  e.More.push_back({"node flags", Hex(r.NodeFlags)});
  e.More.push_back({"modem type", Hex(r.ModemType)});
  e.More.push_back({"cost", std::to_string(r.Cost)});
  if (r.Fee != 0) e.More.push_back({"message fee", std::to_string(r.Fee)});
  if (!r.Password.empty()) e.More.push_back({"password", r.Password});
  if ((r.NodeFlags & kV7PointBit) == 0 && r.HubOrPoint != 0) e.More.push_back({"hub", std::to_string(r.HubOrPoint)});
  return e;
}

}  // namespace tx::query
