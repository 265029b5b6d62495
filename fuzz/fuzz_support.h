// What the fuzz targets share: a scratch drive C: and writing an input into
// a file there, so that the code under test reads it as it would any file.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/paths.h"

namespace fuzzsupport {

// The scratch directory goes when the fuzzer ends.
inline std::string& ScratchDirectory() {
  static std::string dir;
  return dir;
}

inline void RemoveScratch() {
  std::error_code ignored;
  if (!ScratchDirectory().empty()) std::filesystem::remove_all(ScratchDirectory(), ignored);
}

// Maps drive C: to a new directory <tmpfs or /tmp>/<name>.XXXXXX and returns
// its host path. A file system in memory, where there is one, keeps the
// targets that create and delete files fast.
inline std::string MapDriveToScratch(const char* name) {
  const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/";
  std::string dir = std::string(base) + name + ".XXXXXX";
  if (!mkdtemp(dir.data())) abort();
  ScratchDirectory() = dir;
  atexit(RemoveScratch);
  setenv("TARNIX_DRIVE_C", dir.c_str(), 1);
  plat::ReloadDriveTable();
  return dir;
}

inline void WriteHostFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) abort();
  if (size && fwrite(data, 1, size, f) != size) abort();
  fclose(f);
}

}  // namespace fuzzsupport
