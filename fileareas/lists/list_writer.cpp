#include "fileareas/lists/list_writer.h"

#include <algorithm>

namespace tx {

int ListWriter::Open(std::string_view path) {
  written_ = 0;
  last_ = 0;
  error_ = file_.Open(path, kModeWriteInPlace, kBufferSize);
  return error_;
}

void ListWriter::Put(std::string_view bytes) {
  // The buffered file refuses a piece larger than its buffer.
  while (!bytes.empty() && error_ == 0) {
    const size_t piece = std::min(bytes.size(), static_cast<size_t>(kBufferSize));
    error_ = file_.Write(bytes.data(), static_cast<int32_t>(piece));
    if (error_ != 0) break;
    written_ += static_cast<int64_t>(piece);
    last_ = static_cast<uint8_t>(bytes[piece - 1]);
    bytes.remove_prefix(piece);
  }
}

void ListWriter::EndOpenLine() {
  if (written_ > 0 && last_ != '\r' && last_ != '\n') Put("\r\n");
}

int ListWriter::Finish() {
  if (error_ == 0) error_ = file_.Flush();
  if (error_ == 0) error_ = plat::Sync(file_.PlatformFile());
  int closed = file_.Close(true);
  if (error_ == 0) error_ = closed;
  return error_;
}

void ListWriter::Abandon() { file_.Close(true); }

}  // namespace tx
