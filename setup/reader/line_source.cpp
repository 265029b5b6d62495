/*
 * Reads a text file line by line through one block buffer, never past the size measured at
 * opening. Open comes first, since it fixes that limit and sizes the buffer. Next takes characters
 * from the buffer and calls Fill when it runs out; Seek empties it. bufferStart_ plus pos_ is at
 * all times the file offset of the next character.
 */
#include "setup/reader/line_source.h"

#include <algorithm>

namespace tx {

int LineSource::Open(std::string_view path) {
  Close();
  error_ = 0;
  if (int rc = plat::Open(file_, path, plat::Access::Read, plat::Share::DenyReadWrite)) return rc;
  if (int rc = plat::Size(file_, limit_)) {
    Close();
    return rc;
  }
  buffer_.resize(kBufferSize);
  return 0;
}

int LineSource::Seek(int64_t position) {
  position = std::clamp<int64_t>(position, 0, limit_);
  if (int rc = plat::Seek(file_, position)) return rc;
  bufferStart_ = position;
  pos_ = length_ = 0;
  return 0;
}

bool LineSource::Fill() {
  // Steps over the block just used up; this must happen before length_ is cleared.
  bufferStart_ += static_cast<int64_t>(length_);
  pos_ = length_ = 0;
  int64_t left = limit_ - bufferStart_;
  if (left <= 0 || !file_.IsOpen()) return false;
  size_t want = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(buffer_.size())));
  size_t got = 0;
  // A read error ends the lines just as the end of the file does; Error() tells the two apart.
  if (int rc = plat::Read(file_, buffer_.data(), want, got)) {
    error_ = rc;
    return false;
  }
  length_ = got;
  return got > 0;
}

bool LineSource::Next(std::string& line) {
  line.clear();
  bool any = false;
  bool endsWithCr = false;
  size_t rawLength = 0;
  for (;;) {
    if (pos_ == length_ && !Fill()) break;
    any = true;
    char c = buffer_[pos_++];
    if (c == '\n') break;
    // One character more than a line keeps, so that a CR right after the
    // 255th character is still recognised as part of the line end.
    if (line.size() <= kMaxLine) line.push_back(c);
    ++rawLength;
    endsWithCr = c == '\r';
  }
  // With 255 characters and a CR both sizes are 256 and the CR goes. In a longer line the final CR
  // was not kept, the sizes differ, and nothing may be removed.
  if (endsWithCr && line.size() == rawLength) line.pop_back();
  if (line.size() > kMaxLine) line.resize(kMaxLine);
  // An empty line still returns true, because its LF was read.
  return any;
}

void LineSource::Close() {
  if (file_.IsOpen()) plat::Close(file_);
  pos_ = length_ = 0;
  bufferStart_ = 0;
}

}  // namespace tx
