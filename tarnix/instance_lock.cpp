/*
 * Refuses the run while a fresh lock stands in the semaphore directory, and otherwise creates one
 * that is removed at exit.
 */
#include "tarnix/instance_lock.h"

#include "common/dates.h"
#include "common/exitproc.h"
#include "semaphore/semaphore.h"

namespace tx {
namespace {

constexpr char kLockName[] = "TXALIVE.NOW";
// In seconds: 4 * 3600 = 14400.
constexpr int32_t kLockLifetime = 14400;  // a lock this old was left by a crashed run

}  // namespace

bool TakeInstanceLock(const std::string& semaphoreDirectory) {
  if (semaphoreDirectory.empty()) return true;
  const SemaphoreDirectory semaphores(semaphoreDirectory);
  uint32_t stamp = 0;
  if (semaphores.Exists(kLockName, stamp) && stamp != 0 && Age(stamp) < kLockLifetime) return false;
  uint32_t created = 0;
  // Captured by copy, because the procedure runs after this function has returned.
  if (semaphores.Create(kLockName, created))
    InstallExitProcedure([semaphores](int) { semaphores.Remove(kLockName); });
  return true;
}

}  // namespace tx
