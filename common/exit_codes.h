// The exit codes both programs end with. Apart from these a run that a
// fatal file error ends carries that error's number (ErrorText names it),
// and the exit-time error line explains every code but 0 and 255.
#pragma once

namespace tx {

// Normal end; also the help screen, a TARNIX.BIN or language file of another
// version, a compiled table over its limit inside the configuration library.
inline constexpr int kExitNormal = 0;
// TARNIX.BIN could not be written (nlsetup).
inline constexpr int kExitWriteError = 101;
// The work directory of the update phase cannot be created (tarnix).
inline constexpr int kExitBadPath = 108;
// No command interpreter: COMSPEC names nothing that can run.
inline constexpr int kExitNoInterpreter = 109;
// The program's own path cannot be found (nlsetup).
inline constexpr int kExitNoProgramPath = 113;
// A fault of the program itself (nlsetup: a window of its layout that does
// not fit on the screen).
inline constexpr int kExitInternalError = 112;
// A configuration problem: TARNIX.BIN or TARNIX.CFG missing, unreadable or
// damaged, a failed check of the configured directories, a table over its
// limit at nlsetup's save.
inline constexpr int kExitConfiguration = 114;
// TARNIX.BIN stayed locked through every attempt, or another tarnix holds
// the instance lock.
inline constexpr int kExitLocked = 120;
// Memory ran out.
inline constexpr int kExitHeapOverflow = 203;
// The program was asked to end: Ctrl-C, SIGTERM, SIGHUP, or a child that
// ended with errorlevel 255 or 256.
inline constexpr int kExitUserAbort = 255;

}  // namespace tx
