/*
 * Reads a file of three text tables into memory and looks texts up by number. LoadLanguageFile
 * must run before Text can find anything, as the tables start out empty. It ends the program when
 * the file cannot be used, while a lookup that finds nothing just gives an empty string.
 * PickFromList cuts one choice out of a caret-separated list.
 */
#include "setup/language/language.h"

#include <array>
#include <vector>

#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "common/textout.h"
#include "platform/files.h"

namespace tx {

namespace {

constexpr char kIdentification[] = "Language file 1.0";
// 32 bytes of identification and three 4-byte table sizes: 32 + 12 = 44.
constexpr size_t kHeaderSize = 44;

std::array<std::vector<uint8_t>, 3> loadedTables;

int32_t GetInt32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// An identification that fills all 32 bytes needs no closing zero, as the count ends the loop.
bool IdentificationMatches(const uint8_t* field) {
  std::string id;
  for (size_t i = 0; i < 32 && field[i] != 0; ++i) id.push_back(static_cast<char>(field[i]));
  return EqualNoCase(id, kIdentification);
}

[[noreturn]] void Fail(std::string_view message, std::string_view path) {
  SayLine(std::string(message) + std::string(path));
  Halt(kExitNormal);
}

bool ReadExactly(plat::File& f, void* buffer, size_t n) {
  size_t got = 0;
  return plat::Read(f, buffer, n, got) == 0 && got == n;
}

}  // namespace

void LoadLanguageFile(std::string_view path) {
  for (auto& t : loadedTables) t.clear();
  if (!FileExists(path)) Fail("Could not find the language file ", path);

  plat::File f;
  if (plat::Open(f, path, plat::Access::Read, plat::Share::DenyNone) != 0)
    Fail("Error reading language file ", path);
  std::array<uint8_t, kHeaderSize> header{};
  if (!ReadExactly(f, header.data(), header.size())) Fail("Error reading language file ", path);
  if (!IdentificationMatches(header.data())) Fail("Invalid language file version ", path);

  // The sizes are checked against what the file holds before anything is
  // allocated, so a damaged header cannot ask for gigabytes.
  int64_t fileSize = 0;
  if (plat::Size(f, fileSize) != 0) Fail("Error reading language file ", path);
  int64_t left = fileSize - static_cast<int64_t>(kHeaderSize);
  std::array<std::vector<uint8_t>, 3> tables;
  for (int i = 0; i < 3; ++i) {
    int32_t size = GetInt32(header.data() + 32 + 4 * i);
    // left shrinks with each table, so the three together cannot exceed the file: of 100 bytes 56
    // remain after the header, and sizes 40 and 20 fail at the second.
    if (size < 0 || size > left) Fail("Error reading language file ", path);
    tables[i].resize(static_cast<size_t>(size));
    if (size > 0 && !ReadExactly(f, tables[i].data(), tables[i].size())) Fail("Error reading language file ", path);
    left -= size;
  }
  plat::Close(f);
  loadedTables = std::move(tables);
}

std::string FindText(std::span<const uint8_t> table, int number) {
  size_t pos = 0;
  // An entry is a two-byte number, low byte first, then a length byte and the text, so a text has
  // at most 255 bytes. Number 0 or a cut-off entry ends the search.
  while (pos + 2 <= table.size()) {
    int entry = table[pos] | table[pos + 1] << 8;
    if (entry == 0 || pos + 3 > table.size()) break;
    size_t length = table[pos + 2];
    size_t start = pos + 3;
    if (start + length > table.size()) break;
    if (entry == number) return std::string(reinterpret_cast<const char*>(table.data() + start), length);
    pos = start + length;
  }
  return {};
}

std::string Text(int table, int number) {
  if (table < 1 || table > 3) return {};
  return FindText(loadedTables[table - 1], number);
}

// Index 1 of "A^B^C" skips one caret and gives "B". An empty item between two carets is valid and
// gives an empty string.
std::string PickFromList(std::string_view list, int index) {
  if (index < 0) return "<undefined>";
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    size_t caret = list.find('^', start);
    if (caret == std::string_view::npos) return "<undefined>";
    start = caret + 1;
  }
  size_t end = list.find('^', start);
  std::string_view item = list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  // An empty list has no item 0 either.
  if (item.empty() && end == std::string_view::npos && list.empty()) return "<undefined>";
  return std::string(item);
}

}  // namespace tx
