// The pause request and its wait.
#include <string>

#include "common/dates.h"
#include "mailer/freeze.h"
#include "platform/system.h"
#include "runcontrol/status_screen.h"

namespace tx {

void Mailer::ShowStatus(std::string_view text) {
  if (settings_.ShowStatus)
    settings_.ShowStatus(text);
  else
    ctx_.Screen.ShowWide(text);
}

bool Mailer::Pause() {
  if (state_.ResumeInstalled) return true;
  const int type = ctx_.Cfg.MailerType;
  state_.WaitStart = NowPacked();
  // Type 1 and unknown types leave in the first pass. Type 3 never sets done, so it ends only
  // through the block that tests kMailerFreezePlaced, by free index files or by the timeout.
  for (;;) {
    bool done = false;
    switch (type) {
      case 1:
        if (!CommandFilePauseStep()) return false;
        done = true;
        break;
      case 2:
        done = FrontdoorPauseStep();
        break;
      case 3:
        IntermailPauseStep();
        break;
      default:
        done = true;
        break;
    }
    if (done) return true;
    ShowStatus("Waiting for " + state_.Name + " to stop..  " + Elapsed(state_.WaitStart));
    if (state_.Timeout == 0) state_.Timeout = static_cast<uint16_t>(settings_.TimeoutSeconds);
    if (state_.Flags & kMailerFreezePlaced) {
      // Tested before the timeout, so index files released during the last sleep still count as
      // success even when the time is already up.
      if (IndexFilesFree()) return true;
      if (OlderThan(state_.Timeout, state_.WaitStart)) {
        ctx_.Line("2" + state_.Name + " timeout");
        ctx_.CountError();
        return false;
      }
    }
    PollKeyboard();
    plat::SleepMs(settings_.PollMilliseconds);
    PollKeyboard();
  }
}

}  // namespace tx
