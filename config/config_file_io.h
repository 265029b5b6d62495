// Opening and reading TARNIX.BIN: what the loader of tarnix and the reader
// and writer of nlsetup share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/files.h"

namespace tx {

// TARNIX.BIN is a few tens of kilobytes; a file above this is not one, and
// nothing larger is ever read into memory.
inline constexpr size_t kMaxConfigFileSize = 4 * 1024 * 1024;

// The pause between two attempts to open a locked file. Replaceable so that
// tests of the retry loops need not wait; nullptr puts the real sleep back.
using RetryPause = void (*)(unsigned milliseconds);
RetryPause SetRetryPause(RetryPause pause);
void PauseBeforeRetry(unsigned milliseconds);

// The open errors that mean the other program holds the file: access denied,
// general failure and sharing violation.
bool IsLockedError(int code);

// Reads the file from its start, at most `limit` bytes; `cut` tells that the
// file holds more. Returns the platform's error number.
int ReadFileImage(plat::File& file, size_t limit, std::vector<uint8_t>& image, bool& cut);

}  // namespace tx
