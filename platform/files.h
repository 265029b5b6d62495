// Files and directories by DOS path.
//
// Sharing modes become advisory locks (flock) held while the file is open:
// deny-read-and-write an exclusive lock, deny-write a shared lock, deny-none no
// lock; a deny-none open still fails while another open holds an exclusive
// lock. A conflicting open fails with error 32 at once (no waiting).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class Access { Read, Write, ReadWrite };
enum class Share { DenyNone, DenyWrite, DenyReadWrite };

// File attribute bits of the system.
enum Attribute : uint16_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolume = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
};

// An open host file. Move-only; closes itself when destroyed.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  // The DOS path the file was opened by (for messages).
  const std::string& Name() const { return name_; }

 private:
  friend int Open(File&, std::string_view, Access, Share);
  friend int Create(File&, std::string_view, Share, bool);
  friend int CreateNew(File&, std::string_view, Share);
  friend int Close(File&);
  int fd_ = -1;
  std::string name_;
};

// Opens an existing file. Opening a read-only file for writing, or a
// directory, is error 5; a sharing conflict 32.
int Open(File& f, std::string_view path, Access access, Share share);

// Creates a file, or truncates an existing one, and opens it for reading and
// writing. With `workFile` the final component is never followed when it is a
// symbolic link (for the system's own work files in shared directories): such
// a link fails with 5, as does an existing read-only file.
int Create(File& f, std::string_view path, Share share, bool workFile = false);

// Creates a file that does not exist yet, never through a link, and opens it
// for reading and writing: error 80 when the name exists.
int CreateNew(File& f, std::string_view path, Share share);

int Close(File& f);

// Reads up to n bytes; `got` < n only at the end of the file.
int Read(File& f, void* buffer, size_t n, size_t& got);
// Writes all n bytes; a short write (disk full) is error 101.
int Write(File& f, const void* buffer, size_t n);
int Seek(File& f, int64_t offset);
int Tell(File& f, int64_t& offset);
int Size(File& f, int64_t& size);
// Cuts the file at the current position.
int Truncate(File& f);
int GetTime(File& f, uint32_t& packed);
int SetTime(File& f, uint32_t packed);
// Waits until what was written to the file is on the disk.
int Sync(File& f);
// Whether the open file is still the one under the name (false when the name
// now names another file, or none): a program that waited for a lock on a
// file that was replaced meanwhile holds the old one.
bool SameFile(File& f, std::string_view path);

// By name.
int DeleteFile(std::string_view path);  // error 5 for a read-only file or a directory
// Never replaces an existing target (error 5); between drives error 17.
int RenameFile(std::string_view from, std::string_view to);
// Puts a file in the place of another in one step: a reader of the name sees
// the old file or the new one, and one that has the old file open keeps
// reading it. Replaces an existing target (not a directory); between drives
// error 17. The directory of the target is flushed to the disk afterwards, so
// that the rename survives a power cut.
int ReplaceFile(std::string_view from, std::string_view to);
// ReplaceFile for a file that its reader opens by a name of its own case
// (GoldED+ opens only "goldnode.gxn"): the last component of `to` is used
// exactly as given, not matched against the directory (its directories are),
// and once the file is in place every other spelling of that name in the
// directory is removed, so no twin of another case stays behind.
int ReplaceFileKeepingCase(std::string_view from, std::string_view to);
// The names in the directory of `path` that equal its last component without
// regard to case, as they are spelt there, in byte order; none is no error.
// Each one is reached exactly by its directory and that spelling.
int FindSpellings(std::string_view path, std::vector<std::string>& names);
// Flushes a directory's entries to the disk.
int SyncDirectory(std::string_view directory);
int MakeDirectory(std::string_view path);    // error 5 when it exists
// A new directory that only this user can enter (error 5 when the name
// exists, a link included): for the run's own work directory in a directory
// that others may write to.
int MakePrivateDirectory(std::string_view path);
int RemoveDirectory(std::string_view path);
int GetAttributes(std::string_view path, uint16_t& attributes);
int SetAttributes(std::string_view path, uint16_t attributes);
// Packed date-time of the modification time, local time, two-second grain.
int GetFileTime(std::string_view path, uint32_t& packed);
int SetFileTime(std::string_view path, uint32_t packed);
int GetFileSize(std::string_view path, int64_t& size);

// One entry of a directory search.
struct SearchRec {
  uint16_t Attr = 0;
  uint32_t Time = 0;
  int64_t Size = 0;
  std::string Name;  // 8.3, upper case

  // Search state.
  std::vector<std::string> pending_;  // host names not yet reported, last one next
  std::string hostDir_;
  std::string pattern_;
  uint16_t mask_ = 0;
};

// Directory search with a DOS wildcard pattern ("C:\NL\NODELIST.???",
// "C:\TMP\$ME$*.*") and attribute mask. Reports only entries whose names fit
// 8.3, in upper case; "." and ".." never. Entries with the hidden, system or
// directory attribute are reported only when the mask holds that bit. Returns
// 0, 18 when nothing (more) matches, or 3 / 15 for a bad directory.
int FindFirst(std::string_view pattern, uint16_t attributeMask, SearchRec& rec);
int FindNext(SearchRec& rec);

// DOS wildcard match of an 8.3 name against an 8.3 pattern: "*" fills the rest
// of its part with "?", "?" matches one character or none at the end of a
// part; letters compare without regard to case.
bool WildcardMatch(std::string_view name, std::string_view pattern);

// Whether a name fits 8.3 (1-8 characters, optional "." and 1-3 characters).
bool IsShortName(std::string_view name);

}  // namespace plat
