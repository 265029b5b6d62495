// tarnix's load of TARNIX.BIN: open with the retries, read, decode; every
// failure is reported, counted and ends the program.
#include <string>

#include "common/errors.h"
#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "common/textout.h"
#include "config/config_file_io.h"
#include "config/configfile.h"
#include "platform/errors.h"

namespace tx {
namespace {

constexpr int kLockedAttempts = 10;
constexpr unsigned kRetrySleepMs = 999;

[[noreturn]] void Fail(uint16_t& errorCount, const std::string& line, int exitCode) {
  ++errorCount;
  SayLine(line);
  Halt(exitCode);
}

}  // namespace

void LoadConfiguration(std::string_view path, Configuration& cfg, uint16_t& errorCount) {
  const std::string name(path);
  if (!FileExists(path)) Fail(errorCount, "Could not open config file " + name, kExitConfiguration);

  plat::File file;
  for (int failures = 0;;) {
    const int rc = plat::Open(file, path, plat::Access::Read, plat::Share::DenyReadWrite);
    // nlsetup saves by renaming a new file over the old one: a lock won on
    // the file it replaced holds the old configuration, so the name is
    // opened again.
    if (rc == plat::kOk && plat::SameFile(file, path)) break;
    if (rc == plat::kOk) {
      plat::Close(file);
      continue;
    }
    // Another open error will not go away by waiting, and there is no file
    // to read on from.
    if (!IsLockedError(rc)) Fail(errorCount, "Could not open config file " + name, kExitConfiguration);
    if (++failures >= kLockedAttempts) Fail(errorCount, "1Cannot acces Tarnix.Bin!", kExitLocked);
    PauseBeforeRetry(kRetrySleepMs);
    PauseBeforeRetry(kRetrySleepMs);
  }

  std::vector<uint8_t> image;
  bool cut = false;
  int64_t fileSize = 0;
  plat::Size(file, fileSize);
  const int rc = ReadFileImage(file, kMaxConfigFileSize, image, cut);
  plat::Close(file);
  std::string fault;
  if (rc != plat::kOk) fault = "the file cannot be read (" + ErrorText(rc) + ")";
  if (cut) fault = ConfigurationFault(image, static_cast<uint64_t>(fileSize));
  const DecodeResult result = !fault.empty() ? DecodeResult::Damaged : DecodeConfiguration(image, cfg, fault);
  switch (result) {
    case DecodeResult::Ok:
      return;
    case DecodeResult::BadMagic:
    case DecodeResult::BadVersion:
      Fail(errorCount, "Configuration version error!", kExitNormal);
    case DecodeResult::BadPlatform:
      Fail(errorCount, std::string("Please start the nlsetup ") + kPlatformName + " program!", kExitNormal);
    case DecodeResult::Damaged:
      break;
  }
  SayLine("Invalid configuration file " + name);
  Fail(errorCount, "- " + fault, kExitConfiguration);
}

}  // namespace tx
