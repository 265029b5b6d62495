/*
 * Takes the keys of the two Maindoor indexes apart, builds the prefix an address is looked up by,
 * and opens the text files that entries point into. Both key parsers rest on FiveDigitAddress,
 * which returns the length it took so that they can test what follows. Leftover text or a number
 * out of range makes them return false, with the output perhaps partly filled. MdData reads
 * FILEIDX.MDX once, when built, and then opens files on demand and keeps them.
 */
#include "query/md_files.h"

#include <cstdio>

#include "query/open_error.h"

namespace tx::query {
namespace {

// 1 MiB, tested before the file's size is used to allocate its text.
constexpr uint64_t kMaxFileIdx = 1 << 20;
const char kPointsFile[] = "MDPOINTS.LST";

// Exactly five digits.
bool Five(const std::string& text, size_t at, uint16_t& out) {
  if (at + 5 > text.size()) return false;
  uint32_t v = 0;
  for (size_t i = at; i < at + 5; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + static_cast<uint32_t>(text[i] - '0');
  }
  if (v > 65535) return false;
  out = static_cast<uint16_t>(v);
  return true;
}

// "zzzzz:nnnnn/fffff" with ".ppppp" for a point (never ".00000"); returns
// the length taken, 0 when it is not one.
size_t FiveDigitAddress(const std::string& text, size_t at, Address& a) {
  // The address takes 5 + 1 + 5 + 1 + 5 = 17 characters, and a point six more. The length is
  // tested before the separators are read.
  a = Address{};
  if (!Five(text, at, a.Zone) || text.size() < at + 17 || text[at + 5] != ':' || !Five(text, at + 6, a.Net) ||
      text[at + 11] != '/' || !Five(text, at + 12, a.Node))
    return 0;
  if (text.size() > at + 17 && text[at + 17] == '.') {
    if (!Five(text, at + 18, a.Point) || a.Point == 0) return 0;
    return 23;
  }
  return 17;
}

// Five digits at most, so stoul cannot overflow; a caller with a tighter limit tests it itself.
bool Decimal(const std::string& text, uint32_t& out) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = static_cast<uint32_t>(std::stoul(text));
  return true;
}

std::string FiveDigits(uint16_t v) {
  char text[8];
  std::snprintf(text, sizeof text, "%05u", static_cast<unsigned>(v));
  return text;
}

}  // namespace

// In "N00002:00201/00501 3 0 @" the address ends before the space at 18 and the rest is "3 0 @".
// Its spaces are at 1 and 3, and 3 + 2 is its size, so exactly one type letter ends the key.
bool ParseMdoorKey(const std::string& key, MdoorKey& out) {
  if (key.empty() || std::string("NOPZ").find(key[0]) == std::string::npos) return false;
  out.Class = key[0];
  size_t used = FiveDigitAddress(key, 1, out.Where);
  if (used == 0 || key.size() <= 1 + used || key[1 + used] != ' ') return false;
  std::string rest = key.substr(2 + used);
  size_t a = rest.find(' '), b = a == std::string::npos ? a : rest.find(' ', a + 1);
  if (b == std::string::npos || b + 2 != rest.size()) return false;
  if (!Decimal(rest.substr(0, a), out.List) || !Decimal(rest.substr(a + 1, b - a - 1), out.Boss)) return false;
  out.Type = rest[b + 1];
  return out.List <= 255 && out.Boss <= 65535 && !MdTypeName(out.Type).empty();
}

// The closing space keeps a node's prefix from matching its points, whose keys go on with a dot.
std::string MdoorPrefix(char classLetter, const Address& w) {
  std::string key(1, classLetter);
  key += FiveDigits(w.Zone) + ":" + FiveDigits(w.Net) + "/" + FiveDigits(w.Node);
  if (w.Point != 0) key += "." + FiveDigits(w.Point);
  return key + " ";
}

bool ParseMdNameKey(const std::string& key, MdNameKey& out) {
  // A sysop without a name has a key of a space and the address.
  size_t space = key.rfind(' ');
  if (space == std::string::npos) return false;
  size_t used = FiveDigitAddress(key, space + 1, out.Where);
  if (used == 0 || space + 1 + used != key.size()) return false;
  out.Name = key.substr(0, space);
  return true;
}

// ParseMdoorKey refuses a letter that gives an empty text here, so a case added here also widens
// the keys it accepts.
std::string MdTypeName(char type) {
  switch (type) {
    case '@': return "node";
    case 'Z': return "zone";
    case 'O': return "host or region";
    case 'H': return "hub";
    case 'P': return "private";
    case 'L': return "hold";
    case 'D': return "down";
    default: return "";
  }
}

MdData::MdData(Files& files, CheckReport* report) : files_(files) {
  Opened idx = files.OpenIndex("FILEIDX.MDX");
  if (!idx.File) {
    if (report != nullptr) report->Fault(OpenError(idx));
    return;
  }
  hasFileIdx_ = true;
  Source& f = *idx.File;
  if (f.Size() > kMaxFileIdx) {
    if (report != nullptr) report->Fault(f.Name() + ": far more bytes than a list of lists");
    return;
  }
  std::string text(static_cast<size_t>(f.Size()), '\0');
  if (!f.ReadAt(0, text.data(), text.size())) return;
  size_t at = 0, line = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string l = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    ++line;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    size_t space = l.rfind(' ');
    uint32_t number = 0;
    if (space == std::string::npos || space == 0 || !Decimal(l.substr(space + 1), number)) {
      if (report != nullptr) report->Fault(f.Name() + ": line " + std::to_string(line) + " is not a name and a number");
      continue;
    }
    // Lists count from 0, lines from 1. A number out of step is reported but kept as written, and
    // a repeated number replaces the earlier name.
    if (number != line - 1 && report != nullptr)
      report->Fault(f.Name() + ": line " + std::to_string(line) + " gives the number " + std::to_string(number));
    names_[number] = l.substr(0, space);
  }
}

// A failed opening is kept too, so later calls repeat its error without a new try. The pointer
// belongs to open_ and lasts as long as the MdData; one name gives one pointer, by which
// ResolveMdName knows a file it has tried.
Source* MdData::Opens(const std::string& name, std::string& error) {
  auto it = open_.find(name);
  if (it == open_.end()) {
    Opened opened = name == kPointsFile ? files_.OpenIndex(name) : files_.OpenList(name);
    it = open_.emplace(name, std::move(opened)).first;
  }
  if (!it->second.File) error = OpenError(it->second);
  return it->second.File.get();
}

Source* MdData::List(uint32_t n, std::string& error) {
  auto it = names_.find(n);
  if (it == names_.end()) {
    error = "FILEIDX.MDX names no list " + std::to_string(n);
    return nullptr;
  }
  return Opens(it->second, error);
}

Source* MdData::Points(std::string& error) { return Opens(kPointsFile, error); }

}  // namespace tx::query
