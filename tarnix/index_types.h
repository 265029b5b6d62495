// The index types tarnix compiles, in their order of compilation.
#pragma once

#include <span>

#include "compile/index_table.h"

namespace tx {

std::span<const IndexType> TarnixIndexTypes();

}  // namespace tx
