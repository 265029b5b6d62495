// Index and list files read from disk through the platform's paths.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"
#include "query/source.h"

namespace tx::query {
namespace {

// Reads through a small cache of pages, so that the walks of a whole index
// (sequential within a level, local within a list) cost few system calls
// and a memory that does not grow with the file.
class DiskSource : public Source {
 public:
  static constexpr size_t kPage = 64 * 1024;
  static constexpr size_t kSlots = 64;

  DiskSource(std::string name, plat::File file, uint64_t size)
      : Source(std::move(name)), file_(std::move(file)), size_(size), pages_(kSlots) {}

  uint64_t Size() const override { return size_; }
  int Error() const override { return error_; }

  bool ReadAt(uint64_t offset, void* out, size_t n) override {
    if (offset > size_ || n > size_ - offset) {
      error_ = 0;
      return false;
    }
    auto* to = static_cast<uint8_t*>(out);
    while (n > 0) {
      uint64_t page = offset / kPage;
      const Page* p = Load(page);
      if (p == nullptr) return false;
      size_t at = static_cast<size_t>(offset - page * kPage);
      size_t take = std::min(n, p->Bytes.size() - at);
      if (take == 0) return false;
      std::memcpy(to, p->Bytes.data() + at, take);
      to += take;
      offset += take;
      n -= take;
    }
    return true;
  }

 private:
  struct Page {
    uint64_t Number = UINT64_MAX;
    std::vector<uint8_t> Bytes;
  };

  const Page* Load(uint64_t number) {
    Page& slot = pages_[number % kSlots];
    if (slot.Number == number) return &slot;
    slot.Number = UINT64_MAX;
    uint64_t start = number * kPage;
    size_t want = static_cast<size_t>(std::min<uint64_t>(kPage, size_ - start));
    slot.Bytes.resize(want);
    size_t got = 0;
    int rc = plat::Seek(file_, static_cast<int64_t>(start));
    if (rc == 0) rc = plat::Read(file_, slot.Bytes.data(), want, got);
    if (rc != 0 || got != want) {
      error_ = rc != 0 ? rc : 100;  // a file that shrank while read
      return nullptr;
    }
    slot.Number = number;
    return &slot;
  }

  plat::File file_;
  uint64_t size_;
  std::vector<Page> pages_;
  int error_ = 0;
};

// `shown` names the file in messages.
Opened OpenDisk(std::string path, std::string shown) {
  Opened result;
  result.Name = shown;
  plat::File file;
  int rc = plat::Open(file, path, plat::Access::Read, plat::Share::DenyNone);
  int64_t size = 0;
  if (rc == 0) rc = plat::Size(file, size);
  if (rc != 0) {
    result.Error = rc;
    return result;
  }
  result.File = std::make_unique<DiskSource>(shown, std::move(file), static_cast<uint64_t>(size));
  return result;
}

}  // namespace

DiskFiles::DiskFiles(std::string indexDir, std::string listDir)
    : indexDir_(std::move(indexDir)), listDir_(std::move(listDir)) {}

std::string DiskFiles::Join(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  char separator = dir[0] == '/' ? '/' : '\\';
  std::string path = dir;
  if (path.back() != '/' && path.back() != '\\' && path.back() != ':') path += separator;
  path += name;
  return path;
}

// The files of the index are named by their own names, the list files by the
// path they were found under.
Opened DiskFiles::OpenIndex(std::string_view name) { return OpenDisk(Join(indexDir_, name), std::string(name)); }
Opened DiskFiles::OpenList(std::string_view name) {
  std::string path = Join(listDir_, name);
  return OpenDisk(path, path);
}
Opened DiskFiles::OpenPath(std::string_view path) { return OpenDisk(std::string(path), std::string(path)); }

std::string DiskFiles::StoredName(std::string_view name) {
  std::string host;
  std::string path = Join(indexDir_, name);
  if (plat::DosToHost(path, host) != 0 || !OpenDisk(path, std::string(name)).File) return {};
  size_t slash = host.find_last_of('/');
  return slash == std::string::npos ? host : host.substr(slash + 1);
}

int DiskFiles::PathTime(std::string_view path, uint32_t& packed) { return plat::GetFileTime(path, packed); }
int DiskFiles::ListTime(std::string_view name, uint32_t& packed) {
  return plat::GetFileTime(Join(listDir_, name), packed);
}

}  // namespace tx::query
