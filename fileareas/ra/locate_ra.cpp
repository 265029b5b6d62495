// Finding and checking Remote Access's configuration.
#include <array>
#include <string>

#include "common/errors.h"
#include "common/fileops.h"
#include "config/config_file_io.h"
#include "fileareas/ra/ra_file_base.h"
#include "fileareas/ra/ra_records.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/system.h"

namespace tx {
namespace {

// Remote Access's setup program holds CONFIG.RA while it saves; a lock that
// outlasts ten attempts is a program that hangs, and the file base is then
// left alone rather than the run.
constexpr int kLockedAttempts = 10;
constexpr unsigned kRetryHalfPauseMs = 1000;

struct Located {
  uint8_t Status = 1;
  std::string Line;  // what is logged, empty for nothing
  bool Warning = false;
};

Located Fail(uint8_t status, std::string line, bool warning = false) { return {status, std::move(line), warning}; }

std::string SearchList() {
  std::string list;
  if (plat::HasEnv("RA")) list = plat::GetEnvPath("RA") + ";";
  return list + ".\\;\\RA";
}

// Opens the file for reading, waiting while another program holds it.
int OpenWaiting(plat::File& file, const std::string& path, bool& locked) {
  locked = false;
  for (int attempt = 1;; ++attempt) {
    const int rc = plat::Open(file, path, plat::Access::Read, plat::Share::DenyNone);
    if (rc == plat::kOk || !IsLockedError(rc)) return rc;
    if (attempt >= kLockedAttempts) {
      locked = true;
      return rc;
    }
    // Two halves, so that the pause sees a key or a termination request
    // every second.
    PauseBeforeRetry(kRetryHalfPauseMs);
    PauseBeforeRetry(kRetryHalfPauseMs);
  }
}

int ReadWhole(plat::File& file, std::array<uint8_t, ra::kConfigSize>& image) {
  size_t got = 0;
  int rc = plat::Read(file, image.data(), image.size(), got);
  if (rc == plat::kOk && got != image.size()) rc = plat::kErrRead;
  return rc;
}

std::string PathFrom(const std::array<uint8_t, ra::kConfigSize>& image, size_t offset, const std::string& fallback) {
  std::string path(ra::GetString(&image[offset], ra::kConfigPathMax));
  if (path.empty()) path = fallback;
  return AddBackslash(UpperCase(path));
}

Located Locate(RunState& run) {
  const std::string configPath = FindProgram("CONFIG.RA", SearchList());
  if (configPath.empty()) return Fail(2, "1Cannot find config.ra!", true);

  plat::File file;
  bool locked = false;
  if (int rc = OpenWaiting(file, configPath, locked); rc != plat::kOk) {
    // Waited for all the same when the host says access denied, as the
    // system's own code for a held file is; only a lock is called one.
    if (locked && rc == plat::kErrSharing) return Fail(3, "1Config.ra is locked", true);
    return Fail(3, "1Cannot read " + configPath + " " + ErrorText(rc), true);
  }
  int64_t size = 0;
  int rc = plat::Size(file, size);
  if (rc == plat::kOk && size != ra::kConfigSize) return Fail(3, "1Config size mismatch");
  std::array<uint8_t, ra::kConfigSize> image{};
  if (rc == plat::kOk) rc = ReadWhole(file, image);
  plat::Close(file);
  if (rc != plat::kOk) return Fail(3, "1Cannot read " + configPath + " " + ErrorText(rc), true);

  const uint16_t version = ra::GetU16(&image[ra::kConfigVersion]);
  if (version >> 8 != 2) return Fail(4, "1Remote Access version mismatch!");
  run.RaV250 = version == ra::kVersion250;

  const std::string foundIn = DirectoryOf(configPath);
  run.RaSystemPath = PathFrom(image, ra::kConfigSystemPath, foundIn);
  run.RaFdbPath = PathFrom(image, ra::kConfigFdbPath, foundIn);

  if (!DirExists(run.RaSystemPath)) return Fail(5, "1Cannot find RA System dir");
  if (!FileExists(run.RaSystemPath + "FILES.RA")) return Fail(5, "1Cannot find Files.Ra");
  if (!FileExists(run.RaSystemPath + "CONFIG.RA")) return Fail(2, "1Cannot find config.ra!");
  if (!DirExists(run.RaFdbPath)) return Fail(6, "1Cannot find RA2.x FDB base dir");
  struct Subdir {
    const char* Name;
    uint8_t Status;
    const char* Line;
  };
  static constexpr Subdir kSubdirs[] = {
      {"HDR", 7, "1Cannot find RA2.x hdr dir"},
      {"IDX", 8, "1Cannot find RA2.x idx dir"},
      {"TXT", 9, "1Cannot find RA2.x txt dir"},
  };
  for (const Subdir& sub : kSubdirs)
    if (!DirExists(run.RaFdbPath + sub.Name)) return Fail(sub.Status, sub.Line);
  return {};
}

}  // namespace

void LocateRa(RunContext& ctx) {
  RunState& run = ctx.Run;
  run.RaStatus = 1;
  run.RaV250 = false;
  run.RaSystemPath.clear();
  run.RaFdbPath.clear();
  const Located located = Locate(run);
  run.RaStatus = located.Status;
  if (located.Warning) ctx.CountWarning();
  if (!located.Line.empty()) ctx.Line(located.Line);
}

}  // namespace tx
