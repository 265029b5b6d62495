// Semaphore files in the semaphore directory: the mailers' freeze files and
// tarnix's own instance lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tx {

class SemaphoreDirectory {
 public:
  // The directory (SemPath); empty: there is none.
  explicit SemaphoreDirectory(std::string directory) : directory_(std::move(directory)) {}

  // The first four do nothing and report success when there is no directory
  // or the name is empty.

  // Creates the file (truncating one that exists); time := its date-time.
  bool Create(std::string_view name, uint32_t& time) const;
  // True when a file (not a directory) of that name exists; a time of 0
  // receives the file's date-time.
  bool Exists(std::string_view name, uint32_t& time) const;
  // Stamps the file with newTime; time := the stamp read back, or 0.
  bool Touch(std::string_view name, uint32_t newTime, uint32_t& time) const;
  // Deletes the file (a read-only one is made writable first).
  bool Remove(std::string_view name) const;

  // The path of a file in the directory.
  std::string PathOf(std::string_view name) const;
  bool Unset(std::string_view name) const { return directory_.empty() || name.empty(); }

 private:
  std::string directory_;
};

// True when time is set and older than the given number of seconds.
bool OlderThan(int32_t seconds, uint32_t time);

}  // namespace tx
