// nlsetup's save of TARNIX.BIN.
#include <string>

#include "common/errors.h"
#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "common/output_file.h"
#include "common/textout.h"
#include "config/config_file_io.h"
#include "config/config_image.h"
#include "config/configfile.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace tx {
namespace {

constexpr unsigned kRetryPauseMs = 999;
constexpr char kWaitingText[] = "Tarnix is currently running;;<Esc>=quit;;";
constexpr char kAbandonText[] = "Loose changes by pressing <esc> again;;";

// Opens the file for writing under the exclusive lock without cutting it: a
// file that tarnix is reading must stay whole until the lock is ours.
int OpenForSave(plat::File& file, std::string_view path, bool& created) {
  int rc = plat::Open(file, path, plat::Access::ReadWrite, plat::Share::DenyReadWrite);
  created = false;
  if (rc == plat::kErrFileNotFound) {
    rc = plat::Create(file, path, plat::Share::DenyReadWrite);
    created = rc == plat::kOk;
  }
  return rc;
}

// The new file goes under a temporary name beside the old one and is renamed
// over it while the old one is still locked: a tarnix that waits for the lock
// then finds the new file under the name (it checks that it holds the file
// the name names), and a crash or a full disk leaves the old file whole.
int WriteImage(std::string_view path, const std::vector<uint8_t>& image) {
  return WriteFileWhole(path, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
}

}  // namespace

bool WriteBinaryConfiguration(std::string_view path, SetupConfiguration& setup, ConfigPrompts& ui) {
  plat::File file;
  bool created = false;
  for (int attempts = 0;;) {
    const int rc = OpenForSave(file, path, created);
    if (rc == plat::kOk) break;
    if (!IsLockedError(rc)) {
      SayLine("Could not open config file " + std::string(path));
      return false;
    }
    if (!ui.KeepWaiting(kWaitingText, ++attempts) && ui.ConfirmAbandon(kAbandonText)) return false;
    PauseBeforeRetry(kRetryPauseMs);
  }

  // Built in memory first: a table over its limit ends the program before
  // the old file is touched, and a file made only for this save goes again,
  // so that tarnix never finds an empty one.
  std::vector<uint8_t> image;
  try {
    image = BuildConfigurationImage(setup, ui);
  } catch (...) {
    plat::Close(file);
    if (created) plat::DeleteFile(path);
    throw;
  }
  // tarnix refuses a file larger than this; saving one would lose the
  // configuration for it.
  if (image.size() > kMaxConfigFileSize) {
    plat::Close(file);
    if (created) plat::DeleteFile(path);
    SayLine("The configuration takes " + std::to_string(image.size()) + " bytes, more than the " +
            std::to_string(kMaxConfigFileSize) + " that tarnix reads");
    SayLine(std::string(path) + " was not written");
    Halt(kExitNormal);
  }
  const int rc = WriteImage(path, image);
  plat::Close(file);
  if (rc != plat::kOk) {
    if (created) plat::DeleteFile(path);
    SayLine(std::string(path) + " " + ErrorText(rc));
    return false;
  }
  return true;
}

}  // namespace tx
