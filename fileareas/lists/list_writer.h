// The temporary file a list is written to, through a buffer of 64 KB.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/buffered_file.h"

namespace tx {

class ListWriter {
 public:
  static constexpr int32_t kBufferSize = 65536;

  // Opens an existing (empty) file for writing.
  int Open(std::string_view path);
  // Writes bytes of any length; after the first error nothing more is written.
  void Put(std::string_view bytes);
  // Ends a last line that was copied without a line end, so that a line
  // written after it starts a line of its own.
  void EndOpenLine();
  // Writes what is buffered, waits until it is on the disk and closes.
  int Finish();
  // Closes without caring for the contents (after a failure).
  void Abandon();

  int64_t Written() const { return written_; }
  int Error() const { return error_; }

 private:
  BufferedFile file_;
  int64_t written_ = 0;
  uint8_t last_ = 0;
  int error_ = 0;
};

}  // namespace tx
