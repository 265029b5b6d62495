/*
 * Paints the list of switches over the whole console and ends the run through Halt, so the caller
 * never gets control back.
 */
#include "tarnix/help_screen.h"

#include <string>

#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "common/textout.h"
#include "config/configuration.h"
#include "platform/console.h"
#include "runcontrol/align.h"

namespace tx {
namespace {

constexpr const char* kHelpLines[] = {
    "/M Monochrome display",
    "",
    "/D Compile only (don't update)",
    "/U Update files (don't compile)",
    "",
    "/F Force compilation of all indexes",
    "/Y Refresh Magics, RA, 4Dos and/or FBBS descriptions",
    "",
    "Force compilation of:",
    "/FD compile Frontdoor     /GE compile GoldEd",
    "/MC compile McMail        /MD compile Maindoor",
    "/RA compile Remote Access /TM compile Termail",
    "/V7 compile Version7",
};

}  // namespace

void ShowHelpScreen(const StatusScreen& screen, RunState& run) {
  namespace con = plat::console;
  // Must be set before Halt: the exit procedure of the run summary reads it and then prints no
  // summary.
  run.HelpShown = true;
  uint8_t normal = screen.Attribute(6);
  con::SetAttribute(normal);
  // MainProcedure has set a window that starts at row 12, so the full console is selected before
  // clearing.
  con::SetWindow(1, 1, con::Height(), con::Width());
  con::ClearWindow();
  con::WriteAt(1, 1, std::string(80, '\xC4'), screen.Attribute(1));
  // 78 columns from column 2 leave one free at each end of the 80-column lines.
  con::WriteAt(2, 2, Centre(kVersionText, 78), normal);
  con::WriteAt(3, 1, std::string(80, '\xC4'), screen.Attribute(1));
  con::SetWindow(4, 5, con::Height(), con::Width());
  for (const char* line : kHelpLines) SayLine(line);
  Halt(kExitNormal);
}

}  // namespace tx
