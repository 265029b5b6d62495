/*
 * Checks the message text for numeric error codes: DOS-style codes with a row of their own,
 * run-time critical errors that share those rows, and numbers with no row. A parameterised check
 * compares chosen codes with literal text. A separate loop then covers the whole critical range,
 * which the table only samples.
 */
#include <gtest/gtest.h>

#include "common/errors.h"

namespace {

struct TextCase {
  int code;
  const char* text;
};

class ErrorTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(ErrorTextTable, GivesTheSystemsText) { EXPECT_EQ(tx::ErrorText(GetParam().code), GetParam().text); }

// The match is exact, so spelling and punctuation are part of the expected value. Code 14 has a
// row that reads "Unknown Error", without the colon and number a code lacking a row gets. The
// critical range is probed just outside both ends, at 149 and 171.
INSTANTIATE_TEST_SUITE_P(
    Rows, ErrorTextTable,
    ::testing::Values(
        TextCase{1, "Function number invalid"}, TextCase{2, "File not found"}, TextCase{3, "Path not found"},
        TextCase{4, "Too many open files (no handles available)"},
        TextCase{10, "Environment invalid (usually >32K in length)"}, TextCase{14, "Unknown Error"},
        TextCase{18, "No more files"}, TextCase{21, "Drive not ready--close door"},
        TextCase{32, "Sharing violation"}, TextCase{39, "Insufficient disk space"},
        TextCase{50, "Network request not supported"}, TextCase{65, "Network: Access denied"},
        TextCase{74, "unexpected adapter close"},
        TextCase{77, "(LANtastic v3+) disk limit exceeded on network node"}, TextCase{80, "File exists"},
        TextCase{90, "Required system component not installed"}, TextCase{100, "Disk read error"},
        TextCase{101, "Disk write error (Disk full?)"}, TextCase{109, "Missing command interpretor"},
        TextCase{111, "Invalid internal cache-size"}, TextCase{114, "Invalid config-file"},
        TextCase{120, "Program already running"}, TextCase{122, "Command line (parameters) to long"},
        TextCase{123, "Error in swap routine! Contact author!"},
        TextCase{125, "Insufficient disk space for swap file"}, TextCase{200, "Division by zero"},
        TextCase{216, "General Protection fault"}, TextCase{255, "User requested abort"},
        // The run-time library's critical errors map onto 19..39.
        TextCase{150, "Disk is write-protected"}, TextCase{152, "Drive not ready--close door"},
        TextCase{170, "Insufficient disk space"},
        // Numbers without a row: the prefix and the number, no space.
        TextCase{0, "Unknown Error:0"}, TextCase{40, "Unknown Error:40"}, TextCase{91, "Unknown Error:91"},
        TextCase{126, "Unknown Error:126"}, TextCase{149, "Unknown Error:149"},
        TextCase{171, "Unknown Error:171"}, TextCase{217, "Unknown Error:217"},
        TextCase{256, "Unknown Error:256"}, TextCase{-3, "Unknown Error:-3"}));

TEST(ErrorText, CriticalNumbersReadAsTheirDosTwins) {
  // The offset of 131 turns 150 into 19, 152 into 21 and 170 into 39. The code is streamed so that
  // a failure names the iteration that broke.
  for (int code = 150; code <= 170; ++code) EXPECT_EQ(tx::ErrorText(code), tx::ErrorText(code - 131)) << code;
}

}  // namespace
