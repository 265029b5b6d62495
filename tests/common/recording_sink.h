// Catches what the program writes through the common text output.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/textout.h"

namespace txtest {

class RecordingSink : public tx::TextSink {
 public:
  RecordingSink() : saved_(tx::SetOutput(this)) {}
  ~RecordingSink() override { tx::SetOutput(saved_); }
  RecordingSink(const RecordingSink&) = delete;
  RecordingSink& operator=(const RecordingSink&) = delete;

  void Write(std::string_view text) override {
    text_.append(text);
    writes_.emplace_back(text);
  }

  const std::string& Text() const { return text_; }
  const std::vector<std::string>& Writes() const { return writes_; }
  // The text split at line ends; an unfinished last line is kept.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text_.size()) {
      size_t end = text_.find('\n', start);
      if (end == std::string::npos) end = text_.size();
      lines.push_back(text_.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
  void Clear() {
    text_.clear();
    writes_.clear();
  }

 private:
  tx::TextSink* saved_;
  std::string text_;
  std::vector<std::string> writes_;
};

}  // namespace txtest
