// Where the readers get their bytes from.
//
// Index files are outside input: every read is checked against the size of
// the file, and nothing is ever sized by a number read out of a file, only by
// the file's own length. A reader opens the files of its index by name through
// Files, which knows the index directory and the directory of the list files;
// on disk that is DiskFiles, for the fuzz targets files held in memory.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tx::query {

// The bytes of one file.
class Source {
 public:
  explicit Source(std::string name) : name_(std::move(name)) {}
  virtual ~Source() = default;
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  virtual uint64_t Size() const = 0;
  // Reads n bytes at offset: false when they are not all in the file or the
  // read failed (Error() then tells which error, 0 for past the end).
  virtual bool ReadAt(uint64_t offset, void* out, size_t n) = 0;
  virtual int Error() const { return 0; }

  // The name for messages: the path as the index or the command line gave it.
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

struct Opened {
  std::unique_ptr<Source> File;  // nullptr when it could not be opened
  int Error = 0;                 // the system's error number then
  std::string Name;              // the name tried, for messages
};

class Files {
 public:
  virtual ~Files() = default;
  // A file of the index, by its name in the index directory (any letter case).
  virtual Opened OpenIndex(std::string_view name) = 0;
  // A list file that an index names without a directory.
  virtual Opened OpenList(std::string_view name) = 0;
  // A file by a full path an index file holds, DOS or host form.
  virtual Opened OpenPath(std::string_view path) = 0;
  // The packed DOS date and time of a file by full path, or of a list file by
  // name; returns 0 or the error number.
  virtual int PathTime(std::string_view path, uint32_t& packed) = 0;
  virtual int ListTime(std::string_view name, uint32_t& packed) = 0;

  // The name a file of the index has where it is stored, in its own letter
  // case; empty when there is none. A reader that opens its files under
  // names of one case needs them in that case.
  virtual std::string StoredName(std::string_view name) = 0;

  bool HasIndex(std::string_view name) { return OpenIndex(name).File != nullptr; }
};

// Files on disk: the index directory and the list directory as the sysop
// gave them (DOS paths or host paths, relative or absolute).
class DiskFiles : public Files {
 public:
  DiskFiles(std::string indexDir, std::string listDir);
  Opened OpenIndex(std::string_view name) override;
  Opened OpenList(std::string_view name) override;
  Opened OpenPath(std::string_view path) override;
  int PathTime(std::string_view path, uint32_t& packed) override;
  int ListTime(std::string_view name, uint32_t& packed) override;
  std::string StoredName(std::string_view name) override;

  // A directory and a file name joined the way the directory is written.
  static std::string Join(const std::string& dir, std::string_view name);

 private:
  std::string indexDir_, listDir_;
};

// Files held in memory, by name (any letter case); paths are looked up by
// their last component, list files by name.
class MemoryFiles : public Files {
 public:
  void Add(std::string name, std::string bytes, uint32_t time = 0);
  Opened OpenIndex(std::string_view name) override;
  Opened OpenList(std::string_view name) override { return OpenIndex(name); }
  Opened OpenPath(std::string_view path) override;
  int PathTime(std::string_view path, uint32_t& packed) override;
  int ListTime(std::string_view name, uint32_t& packed) override;
  std::string StoredName(std::string_view name) override;

 private:
  struct Entry {
    std::string Name;  // as added
    std::string Bytes;
    uint32_t Time = 0;
  };
  const Entry* Find(std::string_view name) const;
  std::map<std::string, Entry> files_;  // by upper-case name
};

// A source over bytes in memory (the caller keeps them alive).
std::unique_ptr<Source> MemorySource(std::string name, std::string_view bytes);

}  // namespace tx::query
