// Environment and working-directory guards for the platform tests.
#pragma once

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/paths.h"

namespace txtest {

// Sets (or with nullopt removes) a variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = getenv(name_.c_str())) saved_ = old;
    if (value)
      setenv(name_.c_str(), value->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ~ScopedEnv() {
    if (saved_)
      setenv(name_.c_str(), saved_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

// Puts the host working directory back and re-reads the drive table, so that
// a test that changes directory leaves nothing behind.
class WorkingDirGuard {
 public:
  WorkingDirGuard() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer)) saved_ = buffer;
  }
  ~WorkingDirGuard() {
    if (!saved_.empty()) (void)!chdir(saved_.c_str());
    plat::ReloadDriveTable();
  }
  WorkingDirGuard(const WorkingDirGuard&) = delete;
  WorkingDirGuard& operator=(const WorkingDirGuard&) = delete;

 private:
  std::string saved_;
};

}  // namespace txtest
