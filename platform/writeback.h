// Starting to write a file's data to the disk while more of it is made.
#pragma once

#include <cstdint>

#include "platform/files.h"

namespace plat {

// Asks the system to begin writing a range of the file to the disk now,
// without waiting for it; a later Sync then has little left to wait for.
// Where the system cannot, nothing happens. Returns 0 or the error.
int StartWriteback(File& file, int64_t offset, int64_t length);

}  // namespace plat
