// The mailer of one run: its state from the configuration, and the resume
// procedure.
#include "common/exitproc.h"
#include "mailer/freeze.h"

namespace tx {

Mailer::Mailer(RunContext& ctx) : ctx_(ctx), semaphores_(ctx.Cfg.SemPath) {
  switch (ctx.Cfg.MailerType) {
    case 2:
      state_.Name = "Frontdoor";
      state_.Alive.Name = "fdalive.0";
      state_.Freeze.Name = "fdfreeze.0";
      state_.Frozen.Name = "fdfrozen.0";
      break;
    case 3:
      state_.Name = "Intermail";
      state_.Freeze.Name = "imsleep.now";
      break;
    default:
      break;
  }
}

void Mailer::InstallResumeOnce() {
  if (state_.ResumeInstalled) return;
  state_.ResumeInstalled = true;
  InstallExitProcedure([this](int) { Resume(); });
}

}  // namespace tx
