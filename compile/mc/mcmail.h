// The McMail index: NODEX.MMN (the list files) and NODEX.MMI (where each
// zone, region, net and point section begins in them) in LstPath, with
// INCLUDED.MC. User lists have no place in either file.
#pragma once

#include "compile/index_table.h"
#include "config/configuration.h"

namespace tx {

void CompileMcMail(CompileContext& ctx);

inline constexpr IndexType kMcMailIndex{"MC", "Mc", kTargetMc, CompileMcMail};

// Whether the parser saw the line as holding nothing (blank, or a comment):
// such a line leaves the record of the line before it in place.
bool LineHoldsNothing(const char* line);

}  // namespace tx
