// Freezing Frontdoor and its FM tasks through semaphore files.
#include <string>

#include "common/fileops.h"
#include "mailer/freeze.h"
#include "platform/system.h"

namespace tx {
namespace {

// The frozen semaphore that answers an alive semaphore of the same task
// ("FDALIVE.3" → "FDFROZEN.3").
std::string FrozenFor(std::string_view frozenBase, const std::string& aliveName) {
  // Without a dot, or with nothing after it, the answer is the base name alone: "FDALIVE" gives
  // "FDFROZEN".
  size_t dot = aliveName.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : aliveName.substr(dot + 1);
  return std::string(frozenBase) + (extension.empty() ? "" : "." + extension);
}

}  // namespace

// Each running task of one kind has answered; stops at the first that has not.
bool Mailer::TasksFrozen(std::string_view alivePattern, std::string_view frozenBase) const {
  plat::SearchRec rec;
  for (int rc = FindFiles(semaphores_.PathOf(alivePattern), rec); rc == 0; rc = FindNextFile(rec)) {
    uint32_t time = 0;
    if (!semaphores_.Exists(FrozenFor(frozenBase, rec.Name), time)) return false;
  }
  return true;
}

bool Mailer::AllTasksFrozen() {
  MailerState& state = state_;
  // The flag is set in FrontdoorPauseStep, not here, so that step has to call this function before
  // it sets the flag, or the two .ALL files would not be created.
  if (!(state.Flags & kMailerFreezePlaced)) {
    uint32_t time = 0;
    semaphores_.Create("FDFREEZE.ALL", time);
    semaphores_.Create("FMFREEZE.ALL", time);
    // Needed here as well as in FrontdoorPauseStep, which returns before its own call when all
    // tasks are already frozen.
    InstallResumeOnce();
  }
  if (state.Flags & kMailerFrozenSeen) return false;
  return TasksFrozen("FDALIVE.*", "FDFROZEN") && TasksFrozen("FMALIVE.*", "FMFROZEN");
}

bool Mailer::FrontdoorPauseStep() {
  if (AllTasksFrozen()) return true;
  MailerState& state = state_;
  if (!(state.Flags & kMailerAliveSeen) && semaphores_.Exists(state.Alive.Name, state.Alive.Time))
    state.Flags |= kMailerAliveSeen;
  if (!(state.Flags & kMailerFreezePlaced)) {
    uint32_t existing = 0;
    uint32_t readBack = 0;
    // A freeze semaphore that is already there is kept and given the current time.
    if (!semaphores_.Exists(state.Freeze.Name, existing))
      semaphores_.Create(state.Freeze.Name, readBack);
    else
      semaphores_.Touch(state.Freeze.Name, plat::NowPacked(), readBack);
    // With 0 read back, Freeze.Time and WaitStart keep their values; the flag is set all the same,
    // so later steps do not place the semaphore again.
    if (readBack != 0) {
      state.Freeze.Time = readBack;
      state.WaitStart = readBack;
    }
    state.Flags |= kMailerFreezePlaced;
    InstallResumeOnce();
  }
  if (!(state.Flags & kMailerFrozenSeen) && semaphores_.Exists(state.Frozen.Name, state.Frozen.Time)) {
    state.Flags |= kMailerFrozenSeen;
    return true;
  }
  return false;
}

}  // namespace tx
