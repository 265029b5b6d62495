// Letting the mailer go on when tarnix ends.
#include "mailer/freeze.h"

namespace tx {
namespace {

// Every freeze semaphore of Frontdoor and its FM tasks, and the answers.
constexpr const char* kFrontdoorSemaphores[] = {
    "FDfrozen.0", "FDfreeze.0", "FMfrozen.1", "FMfrozen.0", "FMfreeze.0", "FDfreeze.all", "FMfrozen.all", "FMfreeze.all",
};

}  // namespace

void Mailer::Resume() {
  switch (ctx_.Cfg.MailerType) {
    case 1: {
      bool ran = false;
      RunMailerCommandFile("MAILERON.CMD", ran);
      break;
    }
    case 2:
      for (const char* name : kFrontdoorSemaphores) semaphores_.Remove(name);
      break;
    case 3:
      semaphores_.Remove(state_.Freeze.Name);
      break;
    default:
      break;
  }
}

}  // namespace tx
