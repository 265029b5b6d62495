// Error numbers to text, the file-error reporters and the exit-time line.
#pragma once

#include <string>
#include <string_view>

namespace tx {

// The text of an error number; unknown numbers read "Unknown Error:" + number.
std::string ErrorText(int code);

// A file-error reporter: called with the error number and the file's name,
// returns the number that the failing operation then returns.
using ErrorReporter = int (*)(int code, std::string_view fileName);

// The reporter the buffered file layer calls; starts as FatalReporter.
ErrorReporter GetFileErrorHandler();
ErrorReporter SetFileErrorHandler(ErrorReporter reporter);  // returns the old one

// name + " " + text as one line, then the program ends with the code.
int FatalReporter(int code, std::string_view fileName);
// Nothing written; returns the code.
int SilentReporter(int code, std::string_view fileName);
// Records FirstErrorCode; "1Unexpected error N text", "1Caused by name".
int UnexpectedWithCauseReporter(int code, std::string_view fileName);
// Records FirstErrorCode; "1Unexpected error N text", "1" + name.
int UnexpectedReporter(int code, std::string_view fileName);

// The first code given to one of the two unexpected reporters (0: none).
int FirstErrorCode();
void ResetFirstErrorCode();  // tests

// Installs a reporter for the lifetime of the object and puts the old back.
class ScopedErrorHandler {
 public:
  explicit ScopedErrorHandler(ErrorReporter reporter) : saved_(SetFileErrorHandler(reporter)) {}
  ~ScopedErrorHandler() { SetFileErrorHandler(saved_); }
  ScopedErrorHandler(const ScopedErrorHandler&) = delete;
  ScopedErrorHandler& operator=(const ScopedErrorHandler&) = delete;

 private:
  ErrorReporter saved_;
};

// The tag of the exit-time line: "XMS" above 255, "RUN" 200-254, "PRG"
// 109-199, "DOS" 1-108.
std::string ExitTag(int code);

// Installs the exit-time error line as an exit procedure: for an exit code
// other than 0 and 255 it writes tag + " error: " + ErrorText(code), after
// ending an open line.
void InstallExitTimeErrorLine();

}  // namespace tx
