// Asking Intermail to sleep.
#include "mailer/freeze.h"

namespace tx {

void Mailer::IntermailPauseStep() {
  MailerState& state = state_;
  if (state.Flags & kMailerFreezePlaced) return;
  uint32_t readBack = 0;
  semaphores_.Create(state.Freeze.Name, readBack);
  // While readBack stays zero, WaitStart keeps the time Pause set; otherwise the timeout runs from
  // the value read back.
  if (readBack != 0) {
    state.Freeze.Time = readBack;
    state.WaitStart = readBack;
  }
  state.Flags |= kMailerFreezePlaced;
  InstallResumeOnce();
}

}  // namespace tx
