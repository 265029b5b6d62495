/*
 * Moves list data between files and large buffers. Output collects in memory, goes to a temporary
 * file whenever the buffer runs full, and reaches its final name only in Commit. The CRC is summed
 * lazily over the buffered bytes, so it must be brought up to date before the buffer is emptied.
 * Reading refills one buffer and hands out views into it, and a refill may move or reallocate that
 * memory.
 */
#include "bench/nlgen/list_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "bench/nlgen/nlgen.h"

namespace nlgen {
namespace {

constexpr size_t kBufferSize = 4u << 20;

std::string Reason() { return std::strerror(errno); }

// write may take only part of the data or be interrupted by a signal, so it is repeated until
// nothing is left.
void WriteAll(int fd, const char* data, size_t length, const std::string& path) {
  while (length > 0) {
    ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw Error("cannot write " + path + ": " + Reason());
    data += n;
    length -= static_cast<size_t>(n);
  }
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path) {
  // Placed in the directory of the final file, because rename works only within one file system.
  temporary_ = JoinPath(DirectoryOf(path), "." + BaseNameOf(path) + ".nlgen.XXXXXX");
  fd_ = mkstemp(temporary_.data());
  if (fd_ < 0) throw Error("cannot create a file beside " + path + ": " + Reason());
  // mkstemp creates the file readable by its owner only, and the rename would carry that mode over
  // to the finished list.
  fchmod(fd_, 0644);
  buffer_.resize(kBufferSize);
  capacity_ = buffer_.size();
}

// A descriptor still open means that Commit did not finish; after Commit it is -1 and the finished
// file is left alone.
OutputFile::~OutputFile() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temporary_.c_str());
  }
}

// Sums the bytes between crcFrom_ and used_, then moves crcFrom_ up so that none is summed twice.
void OutputFile::SumPending() {
  if (crcOn_ && used_ > crcFrom_) crc_ = Crc16(crc_, buffer_.data() + crcFrom_, used_ - crcFrom_);
  crcFrom_ = used_;
}

// The CRC comes first, as the buffered bytes are given up here. written_ grows by what used_
// loses, so Offset() does not change. A need above the capacity enlarges the buffer, so one Put
// may exceed 4 MB.
void OutputFile::Flush(size_t need) {
  SumPending();
  WriteAll(fd_, buffer_.data(), used_, path_);
  written_ += used_;
  used_ = 0;
  crcFrom_ = 0;
  if (need > capacity_) {
    buffer_.resize(need);
    capacity_ = need;
  }
}

void OutputFile::StartCrc() {
  // Bytes already in the buffer stay out of the sum.
  crcFrom_ = used_;
  crcOn_ = true;
  crc_ = 0;
}

void OutputFile::StopCrc() {
  SumPending();
  crcOn_ = false;
}

// Only queued: the bytes to be replaced may still be in the buffer, so Commit applies patches
// after its flush. A patch does not alter Crc().
void OutputFile::Patch(uint64_t offset, std::string_view bytes) { patches_.push_back({offset, std::string(bytes)}); }

void OutputFile::Commit() {
  Flush();
  for (const auto& p : patches_) {
    if (::pwrite(fd_, p.Bytes.data(), p.Bytes.size(), static_cast<off_t>(p.Offset)) != static_cast<ssize_t>(p.Bytes.size()))
      throw Error("cannot write " + path_ + ": " + Reason());
  }
  // close can report a write error that was held back, so it is checked before the rename. fd_ is
  // -1 on both paths, which keeps the destructor from closing the descriptor again.
  if (::close(fd_) != 0) {
    fd_ = -1;
    ::unlink(temporary_.c_str());
    throw Error("cannot write " + path_ + ": " + Reason());
  }
  fd_ = -1;
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    // The reason is saved first because unlink can change errno.
    std::string why = Reason();
    ::unlink(temporary_.c_str());
    throw Error("cannot rename into " + path_ + ": " + why);
  }
}

LineReader::LineReader(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw Error("cannot open " + path + ": " + Reason());
  struct stat st {};
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    throw Error(path + " is not a regular file");
  }
  // The end-of-file characters at the end: read the tail backwards.
  uint64_t size = static_cast<uint64_t>(st.st_size);
  char tail[4096];
  // Steps back in blocks of up to 4096 bytes while a block holds nothing but end-of-file
  // characters, and stops at the first other byte. A 0x1A further inside the file remains ordinary
  // data.
  while (size > 0) {
    size_t n = size < sizeof tail ? static_cast<size_t>(size) : sizeof tail;
    if (::pread(fd_, tail, n, static_cast<off_t>(size - n)) != static_cast<ssize_t>(n)) {
      ::close(fd_);
      throw Error("cannot read " + path + ": " + Reason());
    }
    size_t k = n;
    while (k > 0 && tail[k - 1] == kEof) --k;
    size -= n - k;
    if (k > 0) break;
  }
  left_ = size;
  buffer_.resize(kBufferSize);
}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

// Appends more of the file behind the unread bytes. False means that the counted bytes are used
// up.
bool LineReader::Fill() {
  if (left_ == 0) return false;
  // Moves the unfinished line to the front, to make room without growing the buffer.
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);  // a line longer than the buffer
  size_t room = buffer_.size() - end_;
  size_t want = left_ < room ? static_cast<size_t>(left_) : room;
  ssize_t n;
  do n = ::read(fd_, buffer_.data() + end_, want);
  while (n < 0 && errno == EINTR);
  // left_ was above 0, so a read of 0 bytes means that the file shrank after it was opened.
  if (n <= 0) throw Error("cannot read " + path_ + ": " + (n < 0 ? Reason() : std::string("the file got shorter")));
  end_ += static_cast<size_t>(n);
  left_ -= static_cast<uint64_t>(n);
  return true;
}

bool LineReader::Next(std::string_view& line) {
  // The search resumes where the last one ended, so a long line that needs several refills is not
  // scanned again from its start.
  size_t scanned = begin_;
  for (;;) {
    const void* lf = std::memchr(buffer_.data() + scanned, '\n', end_ - scanned);
    if (lf) {
      size_t stop = static_cast<size_t>(static_cast<const char*>(lf) - buffer_.data()) + 1;
      line = std::string_view(buffer_.data() + begin_, stop - begin_);
      begin_ = stop;
      ++lineNumber_;
      return true;
    }
    // Kept relative to begin_, because Fill may shift the line to the front of the buffer.
    size_t offset = end_ - begin_;
    if (!Fill()) break;
    scanned = begin_ + offset;
  }
  // Nothing left is the end of the file; otherwise the rest is a last line without LF, returned as
  // it is.
  if (begin_ == end_) return false;
  line = std::string_view(buffer_.data() + begin_, end_ - begin_);
  begin_ = end_;
  ++lineNumber_;
  return true;
}

std::string DirectoryOf(const std::string& path) {
  std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

std::string BaseNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string JoinPath(const std::string& dir, const std::string& name) {
  return (std::filesystem::path(dir.empty() ? "." : dir) / name).string();
}

void MakeDirectories(const std::string& dir) {
  // With an error code the call does not throw for file system errors, and a directory that
  // already exists is not an error.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw Error("cannot create the directory " + dir + ": " + ec.message());
}

}  // namespace nlgen
