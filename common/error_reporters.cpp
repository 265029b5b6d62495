// The process-wide file-error handler and the four standard reporters.
#include <string>

#include "common/errors.h"
#include "common/exitproc.h"
#include "common/textout.h"

namespace tx {
namespace {

ErrorReporter fileErrorHandler = FatalReporter;
int firstErrorCode = 0;

void KeepFirst(int code) {
  if (firstErrorCode == 0) firstErrorCode = code;
}

std::string UnexpectedLine(int code) {
  return "1Unexpected error " + std::to_string(code) + " " + ErrorText(code);
}

}  // namespace

ErrorReporter GetFileErrorHandler() { return fileErrorHandler; }

ErrorReporter SetFileErrorHandler(ErrorReporter reporter) {
  ErrorReporter old = fileErrorHandler;
  fileErrorHandler = reporter ? reporter : FatalReporter;
  return old;
}

int FatalReporter(int code, std::string_view fileName) {
  // No level digit of its own: the line keeps the level of the one before.
  std::string line(fileName);
  line += ' ';
  line += ErrorText(code);
  SayLine(line);
  Halt(code);
}

int SilentReporter(int code, std::string_view) { return code; }

int UnexpectedWithCauseReporter(int code, std::string_view fileName) {
  KeepFirst(code);
  SayLine(UnexpectedLine(code));
  SayLine("1Caused by " + std::string(fileName));
  return code;
}

int UnexpectedReporter(int code, std::string_view fileName) {
  KeepFirst(code);
  SayLine(UnexpectedLine(code));
  SayLine("1" + std::string(fileName));
  return code;
}

int FirstErrorCode() { return firstErrorCode; }

void ResetFirstErrorCode() { firstErrorCode = 0; }

}  // namespace tx
