// The message for a file that could not be opened or read.
#pragma once

#include <string>

#include "query/source.h"

namespace tx::query {

std::string OpenError(const Opened& opened);
std::string ReadError(const Source& file, const std::string& what);

}  // namespace tx::query
