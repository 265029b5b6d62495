#pragma once

#include <string>

namespace tx {

// Takes the lock "TXALIVE.NOW" in the semaphore directory: false when a lock
// younger than four hours shows another tarnix at work. A taken lock is
// removed by an exit procedure. Without a semaphore directory there is no lock.
bool TakeInstanceLock(const std::string& semaphoreDirectory);

}  // namespace tx
