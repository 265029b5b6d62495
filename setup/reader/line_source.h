// The lines of a text file, read from a byte position through a 16384-byte
// buffer. Only what the file held when it was opened is read, so a device or
// a file that keeps growing cannot keep the reader busy for ever.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace tx {

class LineSource {
 public:
  static constexpr size_t kBufferSize = 16384;
  static constexpr size_t kMaxLine = 255;

  // Opens the file with sharing mode deny-read-and-write; 0 or the error number.
  int Open(std::string_view path);
  int Seek(int64_t position);
  // The next line without its line end (CR LF or LF), its first 255
  // characters; false at the end of the file or on a read error.
  bool Next(std::string& line);
  // Byte offset just past the line last returned.
  int64_t Position() const { return bufferStart_ + static_cast<int64_t>(pos_); }
  int Error() const { return error_; }
  void Close();

 private:
  bool Fill();

  plat::File file_;
  std::vector<char> buffer_;
  size_t pos_ = 0, length_ = 0;
  int64_t bufferStart_ = 0;
  int64_t limit_ = 0;
  int error_ = 0;
};

}  // namespace tx
