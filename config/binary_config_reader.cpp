// nlsetup's load of TARNIX.BIN.
#include <string>

#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "common/textout.h"
#include "config/config_file_io.h"
#include "config/config_image.h"
#include "config/configfile.h"
#include "platform/errors.h"

namespace tx {
namespace {

constexpr unsigned kRetryPauseMs = 999;
constexpr char kWaitingText[] = "Tarnix is currently running;;<Esc>=quit;;";

}  // namespace

bool ReadBinaryConfiguration(std::string_view path, SetupConfiguration& setup, ConfigPrompts& ui, bool& changed) {
  if (!FileExists(path)) return false;

  plat::File file;
  for (int attempts = 0;;) {
    const int rc = plat::Open(file, path, plat::Access::Read, plat::Share::DenyReadWrite);
    if (rc == plat::kOk) break;
    // Waiting cannot mend any other error; the caller goes on as without a file.
    if (!IsLockedError(rc)) {
      SayLine("Could not open config file " + std::string(path));
      return false;
    }
    if (!ui.KeepWaiting(kWaitingText, ++attempts)) return false;
    PauseBeforeRetry(kRetryPauseMs);
  }

  // A file that cannot be read to its end is taken as far as it was read,
  // like one that was cut short.
  std::vector<uint8_t> image;
  bool cut = false;
  ReadFileImage(file, kMaxConfigFileSize, image, cut);
  plat::Close(file);

  if (ParseSetupImage(image, setup, changed) == SetupImageResult::OtherVersion) Halt(kExitNormal);
  return true;
}

}  // namespace tx
