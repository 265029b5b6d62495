// The export of the configuration as text in the keyword syntax of
// TARNIX.CFG: the directories, the log settings, EXESWAP, COUNTRY and the
// DIAL, COST and MSGFEE blocks.
#pragma once

#include <string>
#include <string_view>

#include "config/configuration.h"

namespace tx {

// The text of the export, lines ended by CR LF. The log type is named by the
// language file's list of log types.
std::string TextConfiguration(const SetupConfiguration& setup);

// Creates or truncates the file and writes the text; 0 or the error number.
int WriteTextConfiguration(std::string_view path, const SetupConfiguration& setup);

}  // namespace tx
