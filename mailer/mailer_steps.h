// The parts of the mailer pause, shared by its files.
#pragma once

#include <string_view>

#include "mailer/freeze.h"

namespace tx {

MailerState& MutableMailerState();
const MailerWaitSettings& WaitSettings();

// Installs ResumeMailer as an exit procedure, once per run.
void InstallResumeOnce();

// Type 1: runs MAILEROF.CMD. False when it cannot be found.
bool CommandFilePauseStep();
// Runs a mailer command file found beside the program, in the saved list
// directory, in LstPath or along PATH; false when it cannot be found. With
// onSuccess set, it is called when the file ran without error.
bool RunMailerCommandFile(std::string_view name, void (*onSuccess)());

// Type 2: true when the tasks are frozen.
bool FrontdoorPauseStep();
// Every running Frontdoor or FM task (FDALIVE.* / FMALIVE.*) has answered
// with its frozen semaphore; true also when none runs.
bool AllTasksFrozen();

// Type 3: places "imsleep.now".
void IntermailPauseStep();

// One of the index files the mailer keeps open can be had exclusively (or
// does not exist).
bool IndexFilesFree();

}  // namespace tx
