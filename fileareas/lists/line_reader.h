// Reads a list line by line without holding a whole line: what decides a
// line's fate is at its start, and a kept line is copied through as it
// stood, however long, with its own line end (CR LF, CR or LF) and every
// byte in it (zero bytes and end-of-file characters are text here).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/buffered_file.h"
#include "fileareas/lists/list_writer.h"

namespace tx {

class LineReader {
 public:
  // Enough for a file name after any run of "@" a sysop would write.
  static constexpr size_t kHeadLimit = 256;

  // `in` is open for reading records.
  explicit LineReader(BufferedFile& in) : in_(in) {}

  // Starts the next line; false at the end of the file or on a read error.
  // A line neither copied nor skipped is skipped first.
  bool Next();
  // Up to kHeadLimit bytes of the line's text, without its line end: a
  // file name and what stands before it always fit.
  std::string_view Head() const { return head_; }
  // Whether the line is the end-of-file mark of a DOS text: nothing but
  // 0x1A bytes after the last line end. Lines added to a list go before it,
  // where a reader that stops at the mark still sees them.
  bool IsEndMark() const;
  // Skips the line when it is such a mark, which `mark` then receives.
  bool TakeEndMark(std::string& mark);

  void Copy(ListWriter& out) { Finish(&out); }
  void Skip() { Finish(nullptr); }

  int Error() const { return error_; }

 private:
  static constexpr int32_t kPiece = 65536;

  bool Fill();
  // Takes the line end at the cursor (the cursor is on a CR or an LF).
  void TakeLineEnd(std::string* into, ListWriter* out);
  void Finish(ListWriter* out);

  BufferedFile& in_;
  const uint8_t* at_ = nullptr;
  size_t left_ = 0;
  std::string head_;
  std::string end_;  // the line end, when reading the head reached it
  bool restPending_ = false;
  bool open_ = false;  // a line was started and not yet copied or skipped
  bool last_ = false;  // the line ends with the file, without a line end
  int error_ = 0;
};

}  // namespace tx
