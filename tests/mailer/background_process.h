// A process that runs beside the test (a mailer holding its files, a task
// answering a semaphore); killed and reaped when the object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace txtest {

class BackgroundProcess {
 public:
  explicit BackgroundProcess(const std::vector<std::string>& argv);
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // Waits (up to the seconds given) until a host file exists.
  static bool WaitForFile(const std::string& path, int seconds);

 private:
  pid_t pid_ = -1;
};

}  // namespace txtest
