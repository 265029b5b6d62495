// Moving a file: a rename on one drive, else a copy and a delete.
#include <string>

#include "common/errors.h"
#include "common/fileops.h"
#include "common/textout.h"
#include "platform/errors.h"

namespace tx {

int FileMove(std::string_view source, std::string_view target) {
  std::string from = UpperCase(source);
  std::string to = UpperCase(target);
  int rc = 0;
  if (from == to) {
    rc = plat::kErrAccessDenied;
  } else {
    bool sameDrive = from.size() >= 3 && to.size() >= 3 && from.compare(0, 3, to, 0, 3) == 0;
    if (sameDrive && plat::RenameFile(source, target) == 0) return 0;
    rc = FileCopy(source, target);
    // The move is done only when the source is gone as well.
    if (rc == 0) rc = FileDelete(source);
  }
  if (rc != 0) {
    SayLine("1Error moving file: " + ErrorText(rc));
    SayLine("1-Move(" + std::string(source) + " to " + std::string(target) + ")");
  }
  return rc;
}

}  // namespace tx
