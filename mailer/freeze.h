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

// Fills the mailer state from MailerType (after the configuration is loaded).
void SetUpMailer();

// Asks the mailer to pause before an index is written. True: go on; false:
// skip that index. Once the resume procedure is installed it answers true at
// once.
bool PauseMailer();

// The exit procedure that lets the mailer go on; installed by the first pause
// step that placed a freeze or ran MAILEROF.CMD.
void ResumeMailer();

const MailerState& CurrentMailerState();

// The wait's time-out and poll interval, and where the waiting text goes
// (nullptr: the status line). Tests shorten the times.
struct MailerWaitSettings {
  int32_t TimeoutSeconds = 300;
  unsigned PollMilliseconds = 1998;
  void (*ShowStatus)(std::string_view text) = nullptr;
};
void SetMailerWaitSettings(const MailerWaitSettings& settings);

// Back to the state before SetUpMailer, with the default wait settings
// (tests; the exit chain is the caller's to reset).
void ResetMailer();

}  // namespace tx
