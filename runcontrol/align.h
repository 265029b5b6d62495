// Alignment helpers of the screen texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tx {

std::string LeftAlign(std::string_view text, size_t width);
std::string RightAlign(std::string_view text, size_t width);
std::string Centre(std::string_view text, size_t width);
std::string ProgressBar(int32_t value, int32_t total);

}  // namespace tx
