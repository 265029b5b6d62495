// The pause request and its wait.
#include <string>

#include "common/dates.h"
#include "common/textout.h"
#include "config/configuration.h"
#include "mailer/mailer_steps.h"
#include "platform/system.h"
#include "runcontrol/logchannel.h"
#include "runcontrol/runstate.h"
#include "semaphore/semaphore.h"

namespace tx {
namespace {

void ShowStatus(std::string_view text) {
  if (WaitSettings().ShowStatus)
    WaitSettings().ShowStatus(text);
  else
    ShowWide(text);
}

}  // namespace

bool PauseMailer() {
  MailerState& state = MutableMailerState();
  if (state.ResumeInstalled) return true;
  const int type = Cfg.MailerType;
  state.WaitStart = NowPacked();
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
    ShowStatus("Waiting for " + state.Name + " to stop..  " + Elapsed(state.WaitStart));
    if (state.Timeout == 0) state.Timeout = static_cast<uint16_t>(WaitSettings().TimeoutSeconds);
    if (state.Flags & kMailerFreezePlaced) {
      if (IndexFilesFree()) return true;
      if (OlderThan(state.Timeout, state.WaitStart)) {
        SayLine("2" + state.Name + " timeout");
        ++Run.ErrorCount;
        return false;
      }
    }
    PollKeyboard();
    plat::SleepMs(WaitSettings().PollMilliseconds);
    PollKeyboard();
  }
}

}  // namespace tx
