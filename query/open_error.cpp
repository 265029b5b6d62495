/*
 * Builds the messages for a file that did not open and for a read that failed; ReadError takes an
 * error code of 0 to mean that the read ran past the end.
 */
#include "query/open_error.h"

#include "common/errors.h"

namespace tx::query {

std::string OpenError(const Opened& opened) {
  return opened.Name + ": cannot be opened: " + ErrorText(opened.Error) + " (error " + std::to_string(opened.Error) +
         ")";
}

std::string ReadError(const Source& file, const std::string& what) {
  if (file.Error() != 0)
    return file.Name() + ": " + what + " cannot be read: " + ErrorText(file.Error()) + " (error " +
           std::to_string(file.Error()) + ")";
  return file.Name() + ": " + what + " is past the end of the file (" + std::to_string(file.Size()) + " bytes)";
}

}  // namespace tx::query
