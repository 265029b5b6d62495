#include "fileareas/lists/line_reader.h"

namespace tx {
namespace {

constexpr uint8_t kLF = 0x0A;

}  // namespace

bool LineReader::Fill() {
  if (left_ > 0) return true;
  if (error_ != 0 || in_.AtEnd) return false;
  int rc = in_.Read(kPiece);
  if (rc != 0) {
    error_ = rc;
    return false;
  }
  at_ = in_.Data;
  left_ = static_cast<size_t>(in_.Length > 0 ? in_.Length : 0);
  return left_ > 0;
}

void LineReader::TakeLineEnd(std::string* into, ListWriter* out) {
  const char first = static_cast<char>(*at_);
  ++at_;
  --left_;
  std::string_view end = first == '\r' ? "\r" : "\n";
  bool pair = false;
  if (first == '\r' && Fill() && *at_ == kLF) {
    ++at_;
    --left_;
    pair = true;
  }
  if (pair) end = "\r\n";
  if (into) into->assign(end);
  if (out) out->Put(end);
}

bool LineReader::Next() {
  if (open_) Skip();
  head_.clear();
  end_.clear();
  restPending_ = false;
  last_ = false;
  if (!Fill()) return false;
  open_ = true;
  while (head_.size() < kHeadLimit) {
    if (!Fill()) {  // the last line has no line end
      last_ = true;
      return error_ == 0;
    }
    const size_t room = kHeadLimit - head_.size();
    const size_t n = left_ < room ? left_ : room;
    const uint8_t* end = FindLineEnd(at_, n);
    const size_t text = end ? static_cast<size_t>(end - at_) : n;
    head_.append(reinterpret_cast<const char*>(at_), text);
    at_ += text;
    left_ -= text;
    if (end) {
      TakeLineEnd(&end_, nullptr);
      return error_ == 0;
    }
  }
  // The rest, its line end included, is copied or skipped later.
  restPending_ = true;
  return error_ == 0;
}

bool LineReader::IsEndMark() const {
  return last_ && !head_.empty() && head_.find_first_not_of('\x1A') == std::string::npos;
}

bool LineReader::TakeEndMark(std::string& mark) {
  if (!IsEndMark()) return false;
  mark = head_;
  Skip();
  return true;
}

void LineReader::Finish(ListWriter* out) {
  if (!open_) return;
  open_ = false;
  if (out) out->Put(head_);
  while (restPending_) {
    if (!Fill()) break;
    const uint8_t* end = FindLineEnd(at_, left_);
    const size_t text = end ? static_cast<size_t>(end - at_) : left_;
    if (out) out->Put(std::string_view(reinterpret_cast<const char*>(at_), text));
    at_ += text;
    left_ -= text;
    if (end) {
      TakeLineEnd(nullptr, out);
      restPending_ = false;
    }
  }
  restPending_ = false;
  if (out) out->Put(end_);
}

}  // namespace tx
