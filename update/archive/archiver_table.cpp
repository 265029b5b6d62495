/*
 * Finds out which of nine archivers belongs to a file and where its program is. DetectArchiver
 * tries the file's content first and its extension second, then ResolveArchiver looks the program
 * up and keeps the full path in the table. Since the table remembers results, one run has to keep
 * using the same table.
 */
#include "update/archive/archivers.h"

#include "common/errors.h"
#include "common/fileops.h"
#include "platform/files.h"

namespace tx {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string UpperExtension(std::string_view path) {
  std::string name = FileNameOf(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : UpperCase(name.substr(dot));
}

}  // namespace

ArchiverTable::ArchiverTable(const Configuration& cfg) {
  for (size_t i = 0; i < 9; ++i) {
    sets_[kOpUnpack][i].Def = cfg.Archivers[kOwnUnpack][i];
    sets_[kOpPack][i].Def = cfg.Archivers[kOwnPack][i];
  }
}

int SignatureArchiver(std::string_view path) {
  // Errors are kept silent here because a file that can't be opened simply counts as unrecognised,
  // with result 0.
  ScopedErrorHandler silent(SilentReporter);
  plat::File file;
  if (plat::Open(file, path, plat::Access::Read, plat::Share::DenyNone) != 0) return 0;
  uint8_t head[5] = {};
  size_t got = 0;
  plat::Read(file, head, sizeof head, got);
  auto starts = [&](const char* text, size_t length, size_t at = 0) {
    return got >= at + length && std::string_view(reinterpret_cast<const char*>(head) + at, length) ==
                                     std::string_view(text, length);
  };
  int number = 0;
  // The long signatures go first. An archive with "-lh" at offset 2 may begin with any two bytes,
  // so it must be tested before the one- and two-byte marks.
  if (starts("HLSQZ", 5)) number = 6;
  else if (starts("Rar!", 4)) number = 5;
  else if (starts("PK\x03\x04", 4)) number = 8;
  else if (starts("ZOO", 3)) number = 9;
  else if (starts("UC2", 3)) number = 7;
  else if (starts("-lh", 3, 2)) number = 3;
  else if (starts("\x60\xEA", 2)) number = 2;
  else if (starts("\x1A", 1)) number = 1;
  // The last resort looks at the second byte from the end; files shorter than two bytes are left
  // at 0.
  if (number == 0) {
    int64_t size = 0;
    if (plat::Size(file, size) == 0 && size >= 2 && plat::Seek(file, size - 2) == 0) {
      uint8_t byte = 0;
      if (plat::Read(file, &byte, 1, got) == 0 && got == 1 && byte == 0xFE) number = 4;
    }
  }
  return number;
}

ArchiverEntry* ResolveArchiver(ArchiverTable& table, int number, int operation, std::string& reason) {
  reason.clear();
  if (number < 1 || number > 9) return nullptr;
  ArchiverEntry& entry = table.Entry(operation, number);
  if (entry.Def.Program.empty()) {
    reason = "(OS2) Archiver not defined in setup";
    return nullptr;
  }
  if (entry.RunFlags & kRunResolved) return &entry;
  std::string found = FindProgram(entry.Def.Program, "");
  if (found.empty()) {
    reason = "Archiver not found in %PATH";
    return nullptr;
  }
  // 1 - operation is the opposite set. If it names the same program, it gets the path too and
  // needs no second search; the comparison must come before entry's own name is replaced.
  ArchiverEntry& other = table.Entry(1 - operation, number);
  if (EqualNoCase(other.Def.Program, entry.Def.Program)) {
    other.Def.Program = found;
    other.RunFlags |= kRunResolved;
  }
  entry.Def.Program = found;
  entry.RunFlags |= kRunResolved;
  return &entry;
}

ArchiverEntry* DetectArchiver(ArchiverTable& table, std::string_view path, int operation, int& number,
                              std::string& reason) {
  reason.clear();
  const std::string ext = UpperExtension(path);
  // An extension that doesn't start with a letter, as in NODELIST.136, is refused at once and
  // number keeps the caller's value.
  if (ext.size() < 2 || !IsLetter(ext[1])) return nullptr;
  number = 0;
  if (FileExists(path)) number = SignatureArchiver(path);
  // A recognised signature is final: if its archiver can't be used, the extension isn't tried.
  if (number != 0) return ResolveArchiver(table, number, operation, reason);
  const std::string bare = ext.substr(1);
  const bool dayForm = bare.size() == 3 && IsDigit(bare[1]) && IsDigit(bare[2]);
  for (int n = 1; n <= 9; ++n) {
    const ArchiverDef& def = table.Entry(operation, n).Def;
    // "Z36" matches the entry with letter Z, and "ZIP" the one with that extension. The lowest
    // matching number wins.
    if ((dayForm && def.ArchiverId == bare[0]) || EqualNoCase(def.Extension, bare)) {
      number = n;
      return ResolveArchiver(table, number, operation, reason);
    }
  }
  return nullptr;
}

}  // namespace tx
