// What the exit codes of the archivers UC2, PKZIP/PKUNZIP and GUS mean.
#pragma once

#include <string_view>

#include "runner/exec_record.h"

namespace tx {

// Each puts prefix + errorlevel + ") " + the code's text into message 2 of the
// record: "Error UC2(", "Error ZIP(" and "Error GUS(". A code the archiver
// uses for "cancelled" (UC2's 100, ZIP's 256) becomes errorlevel 255 with an
// empty text.
void Uc2ExitText(ExecRecord& record);
void ZipExitText(ExecRecord& record);
void GusExitText(ExecRecord& record);

// Picks the routine by the program's name without directory and extension
// ("UC", "PKUNZIP", "PKZIP", "GUS", any case) and applies it. False when the
// name is none of them.
bool ArchiverExitText(std::string_view programName, ExecRecord& record);

}  // namespace tx
