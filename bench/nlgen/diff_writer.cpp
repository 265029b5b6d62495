/*
 * Gathers single edits into counted commands. Copies and changes take turns: the start of one
 * flushes the other, so they are never both pending. Deletes and adds wait together and come out
 * as D before A, even when the calls alternate. Finish has to be the last call, or the pending run
 * is lost.
 */
#include "bench/nlgen/diff_writer.h"

namespace nlgen {

void DiffWriter::Command(char letter, uint64_t count) {
  out_.Put(std::string_view(&letter, 1));
  out_.Put(std::to_string(count));
  out_.Put(kCrLf);
}

void DiffWriter::FlushCopy() {
  // A run over the limit is split: 70000 copied lines become C65535 and C4465.
  for (; copy_ > 0; copy_ -= std::min(copy_, kMaxCount)) Command('C', std::min(copy_, kMaxCount));
}

void DiffWriter::FlushChange() {
  for (; delete_ > 0; delete_ -= std::min(delete_, kMaxCount)) Command('D', std::min(delete_, kMaxCount));
  if (addCount_ > 0) {
    Command('A', addCount_);
    out_.Put(added_);
    added_.clear();
    addCount_ = 0;
  }
}

void DiffWriter::Copy(uint64_t lines) {
  if (lines == 0) return;
  FlushChange();
  copy_ += lines;
  counts_.Copied += lines;
}

void DiffWriter::Delete(uint64_t lines) {
  if (lines == 0) return;
  FlushCopy();
  delete_ += lines;
  counts_.Deleted += lines;
}

void DiffWriter::Add(std::string_view lineWithEnd) {
  FlushCopy();
  // Tested before the line is appended, so an A command and its text stay within the limit.
  // Pending deletes go out ahead of it.
  if (addCount_ == kMaxCount) FlushChange();
  added_ += lineWithEnd;
  ++addCount_;
  ++counts_.Added;
}

void DiffWriter::Finish() {
  FlushCopy();
  FlushChange();
}

}  // namespace nlgen
