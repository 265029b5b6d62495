#include "tarnix/instance_lock.h"

#include "common/dates.h"
#include "common/exitproc.h"
#include "config/configuration.h"
#include "semaphore/semaphore.h"

namespace tx {
namespace {

constexpr char kLockName[] = "TXALIVE.NOW";
constexpr int32_t kLockLifetime = 14400;  // a lock this old was left by a crashed run

}  // namespace

bool TakeInstanceLock() {
  if (Cfg.SemPath.empty()) return true;
  uint32_t stamp = 0;
  if (SemaphoreExists(kLockName, stamp) && stamp != 0 && Age(stamp) < kLockLifetime) return false;
  uint32_t created = 0;
  if (CreateSemaphore(kLockName, created))
    InstallExitProcedure([](int) { RemoveSemaphore(kLockName); });
  return true;
}

}  // namespace tx
