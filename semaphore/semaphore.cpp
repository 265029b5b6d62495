#include "semaphore/semaphore.h"

#include <string>

#include "common/dates.h"
#include "common/fileops.h"
#include "config/configuration.h"
#include "platform/files.h"

namespace tx {
namespace {

bool Unset(std::string_view name) { return Cfg.SemPath.empty() || name.empty(); }

std::string PathOf(std::string_view name) { return AddBackslash(Cfg.SemPath) + std::string(name); }

}  // namespace

bool CreateSemaphore(std::string_view name, uint32_t& time) {
  if (Unset(name)) return true;
  plat::File file;
  if (plat::Create(file, PathOf(name), plat::Share::DenyNone) != 0) return false;
  plat::Close(file);
  uint32_t stamp = 0;
  if (plat::GetFileTime(PathOf(name), stamp) == 0) time = stamp;
  return true;
}

bool SemaphoreExists(std::string_view name, uint32_t& time) {
  if (Unset(name)) return true;
  uint16_t attributes = 0;
  std::string path = PathOf(name);
  if (plat::GetAttributes(path, attributes) != 0) return false;
  if (attributes & (plat::kAttrDirectory | plat::kAttrVolume)) return false;
  if (time == 0) {
    uint32_t stamp = 0;
    if (plat::GetFileTime(path, stamp) == 0) time = stamp;
  }
  return true;
}

bool TouchSemaphore(std::string_view name, uint32_t newTime, uint32_t& time) {
  time = 0;
  if (Unset(name)) return true;
  if (SetFileTime(PathOf(name), newTime) != 0) return false;
  return SemaphoreExists(name, time);
}

bool RemoveSemaphore(std::string_view name) {
  if (Unset(name)) return true;
  return FileDelete(PathOf(name)) == 0;
}

bool OlderThan(int32_t seconds, uint32_t time) { return time != 0 && Age(time) > seconds; }

}  // namespace tx
