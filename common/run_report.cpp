/*
 * Passes the lines of a CountingReport to the common text output.
 */
#include "common/run_report.h"

#include "common/textout.h"

namespace tx {

void CountingReport::Line(std::string_view text) { SayLine(text); }

}  // namespace tx
