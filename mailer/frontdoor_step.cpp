// Freezing Frontdoor and its FM tasks through semaphore files.
#include <string>

#include "common/fileops.h"
#include "config/configuration.h"
#include "mailer/mailer_steps.h"
#include "platform/system.h"
#include "semaphore/semaphore.h"

namespace tx {
namespace {

// The frozen semaphore that answers an alive semaphore of the same task
// ("FDALIVE.3" → "FDFROZEN.3").
std::string FrozenFor(std::string_view frozenBase, const std::string& aliveName) {
  size_t dot = aliveName.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : aliveName.substr(dot + 1);
  return std::string(frozenBase) + (extension.empty() ? "" : "." + extension);
}

// Each running task of one kind has answered; stops at the first that has not.
bool TasksFrozen(std::string_view alivePattern, std::string_view frozenBase) {
  plat::SearchRec rec;
  for (int rc = FindFiles(AddBackslash(Cfg.SemPath) + std::string(alivePattern), rec); rc == 0;
       rc = FindNextFile(rec)) {
    uint32_t time = 0;
    if (!SemaphoreExists(FrozenFor(frozenBase, rec.Name), time)) return false;
  }
  return true;
}

}  // namespace

bool AllTasksFrozen() {
  MailerState& state = MutableMailerState();
  if (!(state.Flags & kMailerFreezePlaced)) {
    uint32_t time = 0;
    CreateSemaphore("FDFREEZE.ALL", time);
    CreateSemaphore("FMFREEZE.ALL", time);
    InstallResumeOnce();
  }
  if (state.Flags & kMailerFrozenSeen) return false;
  return TasksFrozen("FDALIVE.*", "FDFROZEN") && TasksFrozen("FMALIVE.*", "FMFROZEN");
}

bool FrontdoorPauseStep() {
  if (AllTasksFrozen()) return true;
  MailerState& state = MutableMailerState();
  if (!(state.Flags & kMailerAliveSeen) && SemaphoreExists(state.Alive.Name, state.Alive.Time))
    state.Flags |= kMailerAliveSeen;
  if (!(state.Flags & kMailerFreezePlaced)) {
    uint32_t existing = 0;
    uint32_t readBack = 0;
    if (!SemaphoreExists(state.Freeze.Name, existing))
      CreateSemaphore(state.Freeze.Name, readBack);
    else
      TouchSemaphore(state.Freeze.Name, plat::NowPacked(), readBack);
    if (readBack != 0) {
      state.Freeze.Time = readBack;
      state.WaitStart = readBack;
    }
    state.Flags |= kMailerFreezePlaced;
    InstallResumeOnce();
  }
  if (!(state.Flags & kMailerFrozenSeen) && SemaphoreExists(state.Frozen.Name, state.Frozen.Time)) {
    state.Flags |= kMailerFrozenSeen;
    return true;
  }
  return false;
}

}  // namespace tx
