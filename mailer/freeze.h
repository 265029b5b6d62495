// Pausing the mailer while the index files are rebuilt, and resuming it when
// tarnix ends.
//
// MailerType 1 runs MAILEROF.CMD and, at the end, MAILERON.CMD; 2 (Frontdoor)
// places freeze semaphores and waits for the frozen ones or for free index
// files; 3 (Intermail) places "imsleep.now" and waits for free index files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runcontrol/run_context.h"
#include "semaphore/semaphore.h"

namespace tx {

struct MailerSemaphore {
  std::string Name;   // up to 12 characters, in the semaphore directory
  uint32_t Time = 0;  // packed date-time last read
};

// Bits of MailerState::Flags; each is set together with its twin.
enum MailerFlagBits : uint8_t {
  kMailerAliveSeen = 0x03,
  kMailerFreezePlaced = 0x0C,
  kMailerFrozenSeen = 0x30,
};

struct MailerState {
  std::string Name;  // "Frontdoor" or "Intermail", for the waiting and time-out texts
  MailerSemaphore Alive;
  MailerSemaphore Freeze;
  MailerSemaphore Frozen;
  uint8_t Flags = 0;
  uint32_t WaitStart = 0;  // packed date-time
  uint16_t Timeout = 0;    // seconds; 0 until the first wait
  bool ResumeInstalled = false;
};

// The wait's time-out and poll interval, and where the waiting text goes
// (nullptr: the status line). Tests shorten the times.
struct MailerWaitSettings {
  int32_t TimeoutSeconds = 300;
  unsigned PollMilliseconds = 1998;
  void (*ShowStatus)(std::string_view text) = nullptr;
};

// The mailer of one run.
class Mailer {
 public:
  // The state as MailerType asks (the configuration is loaded by now).
  explicit Mailer(RunContext& ctx);
  Mailer(const Mailer&) = delete;
  Mailer& operator=(const Mailer&) = delete;

  // Asks the mailer to pause before an index is written. True: go on; false:
  // skip that index. Once the resume procedure is installed it answers true
  // at once.
  bool Pause();

  // Lets the mailer go on; installed as an exit procedure by the first pause
  // step that placed a freeze or ran MAILEROF.CMD, so the object must live
  // until the exit procedures have run.
  void Resume();

  const MailerState& State() const { return state_; }
  void SetWaitSettings(const MailerWaitSettings& settings) { settings_ = settings; }

  // Every running Frontdoor or FM task (FDALIVE.* / FMALIVE.*) has answered
  // with its frozen semaphore; true also when none runs.
  bool AllTasksFrozen();
  // One of the index files the mailer keeps open can be had exclusively (or
  // does not exist).
  bool IndexFilesFree() const;

 private:
  void ShowStatus(std::string_view text);
  void InstallResumeOnce();
  // Type 1: runs MAILEROF.CMD. False when it cannot be found.
  bool CommandFilePauseStep();
  // Runs a mailer command file found beside the program, in the saved list
  // directory, in LstPath or along PATH; false when it cannot be found. True
  // in ran: it ran without error.
  bool RunMailerCommandFile(std::string_view name, bool& ran);
  // Type 2: true when the tasks are frozen.
  bool FrontdoorPauseStep();
  bool TasksFrozen(std::string_view alivePattern, std::string_view frozenBase) const;
  // Type 3: places "imsleep.now".
  void IntermailPauseStep();

  RunContext& ctx_;
  SemaphoreDirectory semaphores_;
  MailerState state_;
  MailerWaitSettings settings_;
};

}  // namespace tx
