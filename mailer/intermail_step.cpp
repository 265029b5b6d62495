// Asking Intermail to sleep.
#include "mailer/mailer_steps.h"
#include "semaphore/semaphore.h"

namespace tx {

void IntermailPauseStep() {
  MailerState& state = MutableMailerState();
  if (state.Flags & kMailerFreezePlaced) return;
  uint32_t readBack = 0;
  CreateSemaphore(state.Freeze.Name, readBack);
  if (readBack != 0) {
    state.Freeze.Time = readBack;
    state.WaitStart = readBack;
  }
  state.Flags |= kMailerFreezePlaced;
  InstallResumeOnce();
}

}  // namespace tx
