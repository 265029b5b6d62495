// The current text sink and the tracking of an unfinished line.
#include "common/textout.h"

#include <string>

#include "platform/console.h"

namespace tx {
namespace {

class ConsoleSink final : public TextSink {
 public:
  void Write(std::string_view text) override { plat::console::WriteText(text); }
};

ConsoleSink& PlainConsole() {
  static ConsoleSink sink;
  return sink;
}

TextSink* current = nullptr;
bool lineOpen = false;

void Emit(std::string_view text) {
  if (text.empty()) {
    // An empty statement still reaches the sink: the log channel filters it
    // like any other write, which is how the panel prompts a screen refresh.
    Output().Write(text);
    return;
  }
  lineOpen = text.back() != '\n';
  Output().Write(text);
}

}  // namespace

TextSink& Output() { return current ? *current : PlainConsole(); }

TextSink* SetOutput(TextSink* sink) {
  TextSink* old = current;
  current = sink;
  return old;
}

void Say(std::string_view text) { Emit(text); }

void SayLine(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 1);
  line.append(text);
  line.push_back('\n');
  Emit(line);
}

bool OutputLineOpen() { return lineOpen; }

}  // namespace tx
