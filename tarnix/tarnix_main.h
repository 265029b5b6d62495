// The spine of tarnix: start-up in its fixed order, the command line, the
// configuration and its checks, the instance lock, the two phases and the run
// summary on every way out.
#pragma once

namespace tx {

// Runs tarnix and returns its exit code; every way out has been through the
// chain of exit procedures when it returns.
int TarnixMain(int argc, char** argv);

}  // namespace tx
