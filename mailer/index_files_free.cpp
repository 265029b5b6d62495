// Whether the mailer still holds the index files open.
#include <string>

#include "common/buffered_file.h"
#include "common/errors.h"
#include "common/fileops.h"
#include "mailer/freeze.h"

namespace tx {
namespace {

constexpr const char* kIndexFiles[] = {"USERLIST.FDX", "NODELIST.FDX", "PHONE.FDA", "PHONE.FDX"};
constexpr int32_t kProbeBuffer = 256;
// Below this the open worked or the file does not exist.
constexpr int kFirstInUseError = 3;

}  // namespace

bool Mailer::IndexFilesFree() const {
  ScopedErrorHandler silent(SilentReporter);
  for (const char* name : kIndexFiles) {
    BufferedFile file;
    int rc = file.Open(AddBackslash(ctx_.Cfg.LstPath) + name, kModeRead | kModeDenyAll, kProbeBuffer);
    if (rc < kFirstInUseError) {
      file.Close(true);
      return true;
    }
  }
  return false;
}

}  // namespace tx
