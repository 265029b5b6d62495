/*
 * Maps names to files in one directory and hands their date-times back to the caller, who can pass
 * them to OlderThan; the object keeps nothing but the directory.
 */
#include "semaphore/semaphore.h"

#include <string>

#include "common/dates.h"
#include "common/fileops.h"
#include "platform/files.h"

namespace tx {

std::string SemaphoreDirectory::PathOf(std::string_view name) const {
  return AddBackslash(directory_) + std::string(name);
}

bool SemaphoreDirectory::Create(std::string_view name, uint32_t& time) const {
  if (Unset(name)) return true;
  plat::File file;
  if (plat::Create(file, PathOf(name), plat::Share::DenyNone) != 0) return false;
  plat::Close(file);
  uint32_t stamp = 0;
  // If the stamp cannot be read, time keeps its old value and the creation still counts as a
  // success.
  if (plat::GetFileTime(PathOf(name), stamp) == 0) time = stamp;
  return true;
}

bool SemaphoreDirectory::Exists(std::string_view name, uint32_t& time) const {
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

bool SemaphoreDirectory::Touch(std::string_view name, uint32_t newTime, uint32_t& time) const {
  // Cleared first because Exists fills in only a zero time; the caller's old value would otherwise
  // pass for the stamp read back.
  time = 0;
  if (Unset(name)) return true;
  if (SetFileTime(PathOf(name), newTime) != 0) return false;
  return Exists(name, time);
}

bool SemaphoreDirectory::Remove(std::string_view name) const {
  if (Unset(name)) return true;
  return FileDelete(PathOf(name)) == 0;
}

// The limit is exclusive: with 60 seconds, an age of 60 gives false and 61 gives true.
bool OlderThan(int32_t seconds, uint32_t time) { return time != 0 && Age(time) > seconds; }

}  // namespace tx
