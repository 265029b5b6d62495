// The text configuration TARNIX.CFG and the files it includes, read into
// nlsetup's configuration.
#pragma once

#include <string_view>

#include "config/configuration.h"
#include "setup/reader/reader_prompts.h"

namespace tx {

struct ReaderOptions {
  // A file that exists but is locked by another program is tried this often,
  // this far apart, before the reader gives up on it.
  int openAttempts = 10;
  unsigned retryMilliseconds = 1000;
};

// Reads the file and everything it includes into `setup` (its blocks are
// changed in place; the entries of the text are added to the lists already
// there), reporting every rejected line on the text output, then builds the
// nodelist definitions and the other lists. A missing main file ends the
// program with exit code 114 after "Could not open config file " + path.
// Returns the number of reported errors.
int ReadTextConfiguration(std::string_view path, SetupConfiguration& setup, ReaderPrompts& prompts,
                          const ReaderOptions& options = {});

}  // namespace tx
