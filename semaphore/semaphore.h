// Semaphore files in the semaphore directory: the mailers' freeze files and
// tarnix's own instance lock.
#pragma once

#include <cstdint>
#include <string_view>

namespace tx {

// Each works on the semaphore directory (SemPath) + name. The first four do
// nothing and report success when SemPath or the name is empty.

// Creates the file (truncating one that exists); time := its date-time.
bool CreateSemaphore(std::string_view name, uint32_t& time);
// True when a file (not a directory) of that name exists; a time of 0
// receives the file's date-time.
bool SemaphoreExists(std::string_view name, uint32_t& time);
// Stamps the file with newTime; time := the stamp read back, or 0.
bool TouchSemaphore(std::string_view name, uint32_t newTime, uint32_t& time);
// Deletes the file (a read-only one is made writable first).
bool RemoveSemaphore(std::string_view name);
// True when time is set and older than the given number of seconds.
bool OlderThan(int32_t seconds, uint32_t time);

}  // namespace tx
