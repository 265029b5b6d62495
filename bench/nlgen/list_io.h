// Streaming list files: an output written under a temporary name with a running
// CRC, and a reader of lines that leaves out the end-of-file characters that
// end a file.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace nlgen {

inline constexpr char kEof = 0x1A;
inline constexpr std::string_view kCrLf = "\r\n";

// A file written whole under a temporary name beside its final name and
// renamed into place by Commit; dropped without Commit, the temporary is
// removed. Bytes between StartCrc and StopCrc feed Crc().
class OutputFile {
 public:
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Room for n bytes at the end of the buffer; Advance(end) keeps what was
  // written up to end.
  char* Room(size_t n) {
    if (capacity_ - used_ < n) Flush(n);
    return buffer_.data() + used_;
  }
  void Advance(const char* end) { used_ = static_cast<size_t>(end - buffer_.data()); }
  void Put(std::string_view text) {
    char* p = Room(text.size());
    std::memcpy(p, text.data(), text.size());
    used_ += text.size();
  }
  void PutLine(std::string_view text) {
    Put(text);
    Put(kCrLf);
  }

  uint64_t Offset() const { return written_ + used_; }
  void StartCrc();
  void StopCrc();
  uint16_t Crc() const { return crc_; }  // after StopCrc

  // Writes bytes over what was written at `offset` (a header whose CRC is
  // known at the end); the length must not change.
  void Patch(uint64_t offset, std::string_view bytes);
  void Commit();
  const std::string& Path() const { return path_; }

 private:
  void Flush(size_t need = 0);
  void SumPending();

  std::string path_, temporary_;
  int fd_ = -1;
  std::vector<char> buffer_;
  size_t capacity_ = 0, used_ = 0;
  uint64_t written_ = 0;
  bool crcOn_ = false;
  size_t crcFrom_ = 0;
  uint16_t crc_ = 0;
  struct PendingPatch {
    uint64_t Offset;
    std::string Bytes;
  };
  std::vector<PendingPatch> patches_;
};

// Lines of a file, each with its line end (LF or CR LF; the last line may
// have none). The 0x1A characters that end the file are not part of it.
class LineReader {
 public:
  explicit LineReader(const std::string& path);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line, valid until the next call; false at the end.
  bool Next(std::string_view& line);
  uint64_t LineNumber() const { return lineNumber_; }
  const std::string& Path() const { return path_; }

 private:
  bool Fill();

  std::string path_;
  int fd_ = -1;
  uint64_t left_ = 0;  // bytes of the file not read yet, end-of-file characters excluded
  std::vector<char> buffer_;
  size_t begin_ = 0, end_ = 0;
  uint64_t lineNumber_ = 0;
};

// The line without its line end.
inline std::string_view Chomp(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Directory and file name of a path ("." for a bare name).
std::string DirectoryOf(const std::string& path);
std::string BaseNameOf(const std::string& path);
std::string JoinPath(const std::string& dir, const std::string& name);
void MakeDirectories(const std::string& dir);

}  // namespace nlgen
