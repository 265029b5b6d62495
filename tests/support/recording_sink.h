// Records what the program writes through the common text output, for as long
// as it lives; the output it replaced is put back at the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/textout.h"

namespace txtest {

class RecordingSink : public tx::TextSink {
 public:
  RecordingSink() : previous_(tx::SetOutput(this)) {}
  ~RecordingSink() override { tx::SetOutput(previous_); }
  RecordingSink(const RecordingSink&) = delete;
  RecordingSink& operator=(const RecordingSink&) = delete;

  void Write(std::string_view text) override {
    text_ += text;
    writes_.emplace_back(text);
  }

  // Everything written, in one text.
  const std::string& Text() const { return text_; }
  // Every write as it came, for tests of how a line is handed over.
  const std::vector<std::string>& Writes() const { return writes_; }
  // The text split at line ends; an unfinished last line is kept.
  std::vector<std::string> Lines() const;
  bool Has(std::string_view line) const;  // a whole line equal to it
  void Clear() {
    text_.clear();
    writes_.clear();
  }

 private:
  std::string text_;
  std::vector<std::string> writes_;
  tx::TextSink* previous_;
};

}  // namespace txtest
