// Letting the mailer go on when tarnix ends.
#include "config/configuration.h"
#include "mailer/mailer_steps.h"
#include "semaphore/semaphore.h"

namespace tx {
namespace {

// Every freeze semaphore of Frontdoor and its FM tasks, and the answers.
constexpr const char* kFrontdoorSemaphores[] = {
    "FDfrozen.0", "FDfreeze.0", "FMfrozen.1", "FMfrozen.0", "FMfreeze.0", "FDfreeze.all", "FMfrozen.all", "FMfreeze.all",
};

}  // namespace

void ResumeMailer() {
  switch (Cfg.MailerType) {
    case 1:
      RunMailerCommandFile("MAILERON.CMD", nullptr);
      break;
    case 2:
      for (const char* name : kFrontdoorSemaphores) RemoveSemaphore(name);
      break;
    case 3:
      RemoveSemaphore(MutableMailerState().Freeze.Name);
      break;
    default:
      break;
  }
}

}  // namespace tx
