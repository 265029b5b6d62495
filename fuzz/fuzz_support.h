// What the fuzz targets share: a scratch drive C: and writing an input into
// a file there, so that the code under test reads it as it would any file.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/paths.h"

namespace fuzzsupport {

// Maps drive C: to a new directory /tmp/<name>.XXXXXX and returns its host path.
inline std::string MapDriveToScratch(const char* name) {
  std::string dir = std::string("/tmp/") + name + ".XXXXXX";
  if (!mkdtemp(dir.data())) abort();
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
