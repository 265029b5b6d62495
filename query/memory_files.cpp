// Index files held in memory, for the fuzz targets.
#include <cstring>

#include "query/source.h"

namespace tx::query {
namespace {

// Folds only a to z and leaves other bytes alone, so a key does not depend on the locale.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

// Cuts after the last slash, backslash or colon: "C:\FIDO\NODEX.MMI" gives "NODEX.MMI", and a path
// that ends in a separator gives an empty name.
std::string_view LastComponent(std::string_view path) {
  size_t cut = path.find_last_of("/\\:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// Holds a view and owns no bytes, so the buffer behind it must outlive the source.
class BytesSource : public Source {
 public:
  BytesSource(std::string name, std::string_view bytes) : Source(std::move(name)), bytes_(bytes) {}
  uint64_t Size() const override { return bytes_.size(); }
  bool ReadAt(uint64_t offset, void* out, size_t n) override {
    // Subtracting avoids the overflow that offset + n could have: of 10 bytes, 4 at offset 8 fail
    // because 2 are left, while 0 at offset 10 succeed.
    if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
    if (n > 0) std::memcpy(out, bytes_.data() + offset, n);
    return true;
  }

 private:
  std::string_view bytes_;
};

}  // namespace

std::unique_ptr<Source> MemorySource(std::string name, std::string_view bytes) {
  return std::make_unique<BytesSource>(std::move(name), bytes);
}

void MemoryFiles::Add(std::string name, std::string bytes, uint32_t time) {
  // The whole name is the key while Find strips the directory, so an entry is found only if it was
  // added without one. Adding a name again, in any letter case, replaces the bytes that an open
  // source may still view.
  files_[Upper(name)] = Entry{name, std::move(bytes), time};
}

const MemoryFiles::Entry* MemoryFiles::Find(std::string_view name) const {
  auto it = files_.find(Upper(LastComponent(name)));
  return it == files_.end() ? nullptr : &it->second;
}

Opened MemoryFiles::OpenIndex(std::string_view name) {
  Opened result;
  result.Name = std::string(name);
  const Entry* e = Find(name);
  if (e == nullptr) {
    result.Error = 2;
    return result;
  }
  result.File = MemorySource(std::string(name), e->Bytes);
  return result;
}

Opened MemoryFiles::OpenPath(std::string_view path) { return OpenIndex(path); }

int MemoryFiles::PathTime(std::string_view path, uint32_t& packed) {
  const Entry* e = Find(path);
  if (e == nullptr) return 2;
  packed = e->Time;
  return 0;
}

std::string MemoryFiles::StoredName(std::string_view name) {
  const Entry* e = Find(name);
  return e == nullptr ? std::string() : e->Name;
}

int MemoryFiles::ListTime(std::string_view name, uint32_t& packed) { return PathTime(name, packed); }

}  // namespace tx::query
