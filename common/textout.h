// The program's one text output.
//
// Every message of the common library and of the subsystems goes through the
// current sink: tarnix installs its level-filtering log channel, nlsetup its
// screen. Until one is installed, text goes to the console unchanged.
#pragma once

#include <string_view>

namespace tx {

class TextSink {
 public:
  virtual ~TextSink() = default;
  // One completed write statement; may hold several lines ended by "\n".
  virtual void Write(std::string_view text) = 0;
};

TextSink& Output();
// Installs a sink (nullptr: back to the plain console). Returns the old one.
TextSink* SetOutput(TextSink* sink);

// Writes text as one statement, without a line end.
void Say(std::string_view text);
// Writes text followed by a line end, as one statement.
void SayLine(std::string_view text);

// Whether the last text written through Say ended without a line end, so that
// a closing line (the exit-time error line) can start on a line of its own.
bool OutputLineOpen();

}  // namespace tx
