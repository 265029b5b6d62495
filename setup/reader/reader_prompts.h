// What the text reader asks of the user. The reader knows no screen: the
// screen layer implements this, tests record what is asked.
#pragma once

#include "config/configuration.h"
#include "config/entry_lists.h"

namespace tx {

class ReaderPrompts {
 public:
  virtual ~ReaderPrompts() = default;
  // A nodelist definition built from the text was invalid and left out.
  virtual void InvalidDefinition(DefinitionProblem problem, const NodelistDef& definition) = 0;
};

}  // namespace tx
