// Termination requests: SIGTERM, SIGHUP and SIGINT.
//
// The handler only notes the request; the keyboard poll and the waits look
// at it and end the program through its normal exit path, so that its exit
// procedures run. System calls restart after the handler, but sleeps end at
// once so that a wait notices the request without delay.
#include <signal.h>

#include "platform/process.h"

namespace plat {

namespace {

volatile sig_atomic_t terminationRequested = 0;

extern "C" void NoteTermination(int) { terminationRequested = 1; }

}  // namespace

void InstallTerminationHandler() {
  struct sigaction action {};
  action.sa_handler = NoteTermination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

bool TerminationRequested() { return terminationRequested != 0; }

void ClearTerminationRequest() { terminationRequested = 0; }

}  // namespace plat
