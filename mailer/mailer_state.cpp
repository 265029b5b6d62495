// The mailer state and its set-up from the configuration.
#include "common/exitproc.h"
#include "config/configuration.h"
#include "mailer/mailer_steps.h"

namespace tx {
namespace {

MailerState state;
MailerWaitSettings settings;

}  // namespace

MailerState& MutableMailerState() { return state; }
const MailerState& CurrentMailerState() { return state; }
const MailerWaitSettings& WaitSettings() { return settings; }
void SetMailerWaitSettings(const MailerWaitSettings& newSettings) { settings = newSettings; }

// Begins with a default state, so nothing from an earlier set-up carries over; the wait settings
// are left alone. Types other than 2 and 3 keep the default names.
void SetUpMailer() {
  state = MailerState{};
  switch (Cfg.MailerType) {
    case 2:
      state.Name = "Frontdoor";
      state.Alive.Name = "fdalive.0";
      state.Freeze.Name = "fdfreeze.0";
      state.Frozen.Name = "fdfrozen.0";
      break;
    case 3:
      state.Name = "Intermail";
      state.Freeze.Name = "imsleep.now";
      break;
    default:
      break;
  }
}

void ResetMailer() {
  state = MailerState{};
  settings = MailerWaitSettings{};
}

// The flag keeps a second call from registering ResumeMailer again. It belongs to the state, so
// SetUpMailer and ResetMailer put it back to its default.
void InstallResumeOnce() {
  if (state.ResumeInstalled) return;
  state.ResumeInstalled = true;
  InstallExitProcedure([](int) { ResumeMailer(); });
}

}  // namespace tx
