#pragma once

namespace tx {

// Shows the switches and ends the program with exit code 0, without summary.
[[noreturn]] void ShowHelpScreen();

}  // namespace tx
