// nlsetup's load of TARNIX.BIN.
#include <string>

#include "common/errors.h"
#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "common/textout.h"
#include "config/config_blocks.h"
#include "config/config_file_io.h"
#include "config/config_image.h"
#include "config/configfile.h"
#include "platform/errors.h"

namespace tx {
namespace {

constexpr unsigned kRetryPauseMs = 999;
constexpr char kWaitingText[] = "Tarnix is currently running;;<Esc>=quit;;";

}  // namespace

bool ReadBinaryConfiguration(std::string_view path, SetupConfiguration& setup, ConfigPrompts& ui, bool& changed,
                             std::string* damage) {
  if (!FileExists(path)) return false;

  plat::File file;
  for (int attempts = 0;;) {
    const int rc = plat::Open(file, path, plat::Access::Read, plat::Share::DenyReadWrite);
    // A lock won on a file that a save replaced meanwhile: the name again.
    if (rc == plat::kOk && plat::SameFile(file, path)) break;
    if (rc == plat::kOk) {
      plat::Close(file);
      continue;
    }
    // Waiting cannot mend any other error; the caller goes on as without a file.
    if (!IsLockedError(rc)) {
      SayLine("Could not open config file " + std::string(path));
      return false;
    }
    if (!ui.KeepWaiting(kWaitingText, ++attempts)) return false;
    PauseBeforeRetry(kRetryPauseMs);
  }

  std::vector<uint8_t> image;
  bool cut = false;
  int64_t fileSize = 0;
  plat::Size(file, fileSize);
  const int rc = ReadFileImage(file, kMaxConfigFileSize, image, cut);
  plat::Close(file);

  // What tarnix would refuse is not taken over: a save of it would put the
  // defaults in the place of every path and definition the file held.
  std::string fault = rc != plat::kOk ? "the file cannot be read (" + ErrorText(rc) + ")"
                                      : ConfigurationFault(image, static_cast<uint64_t>(fileSize));
  if (!fault.empty() && image.size() >= kHeaderSize) {
    // Of another program or version the version check speaks.
    ByteReader in(std::span<const uint8_t>(image).first(kHeaderSize));
    const ConfigHeader header = ReadHeader(in);
    if (!HasConfigMagic(header) || header.Version != kConfigVersion) fault.clear();
  }
  if (!fault.empty()) {
    if (damage) *damage = fault;
    return false;
  }

  if (ParseSetupImage(image, setup, changed) == SetupImageResult::OtherVersion) Halt(kExitNormal);
  return true;
}

}  // namespace tx
