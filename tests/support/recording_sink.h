// Records what the program writes through the common text output.
#pragma once

#include <string>
#include <vector>

#include "common/textout.h"

namespace txtest {

class RecordingSink : public tx::TextSink {
 public:
  RecordingSink() : previous_(tx::SetOutput(this)) {}
  ~RecordingSink() override { tx::SetOutput(previous_); }
  void Write(std::string_view text) override { text_ += text; }

  const std::string& Text() const { return text_; }
  std::vector<std::string> Lines() const;
  bool Has(std::string_view line) const;  // a whole line equal to it
  void Clear() { text_.clear(); }

 private:
  std::string text_;
  tx::TextSink* previous_;
};

}  // namespace txtest
