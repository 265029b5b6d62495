/*
 * Turns a message code into its text by searching a constant table. The reading loop prints the
 * text of its own code and, when a handler left a nonzero detail code, adds that text in quotes:
 * code 2 with detail 33 reads -Type mismatch "Invalid address". Both kinds of code draw on the
 * same table, so a number can have only one meaning.
 */
#include "setup/reader/reader_messages.h"

namespace tx {

namespace {

struct MessageRow {
  int code;
  const char* text;
};

// Rows are found by their code and not by their position, so gaps such as 43 to 46 do no harm. A
// code may stand here only once, since a second row with it would never be reached.
constexpr MessageRow kMessages[] = {
    {0, " "},
    {1, "-Invalid syntax"},
    {2, "-Type mismatch"},
    {3, "Circulair config reference"},
    {4, "-Invalid"},
    {5, "Cannot access directory"},
    {6, "Invalid filename"},
    {7, "Invalid baudrate"},
    {8, "Invalid country"},
    {9, "Invalid character"},
    {10, "Country is undefined"},
    {11, "Character already defined"},
    {12, "Invalid action flags"},
    {13, "Invalid name or no wildcards allowed"},
    {14, "Cannot include this file"},
    {15, "Invalid bit value (0..15)"},
    {16, "Invalid bit value (0..7)"},
    {17, "Reserved value"},
    {18, "Invalid value"},
    {19, "Nodelist already different defined"},
    {20, "Modemtype already different defined"},
    {21, "Translation already different defined"},
    {22, "Invalid msgfee"},
    {23, "Invalid baudrate"},
    {24, "Baudrate already different defined"},
    {25, "Nodeflag already different defined"},
    {26, "Include already different defined"},
    {27, "Exclude already different defined"},
    {28, "Password already different defined"},
    {29, "Phone already different defined"},
    {30, "Invalid zone number"},
    {31, "Invalid dial string"},
    {32, "Duplicate dial string"},
    {33, "Invalid address"},
    {34, "Invalid cost"},
    {35, "Cost already different defined"},
    {36, "Invalid archiver ID"},
    {37, "Invalid archiver extension"},
    {38, "Invalid archiver flags"},
    {39, "Invalid archiver name"},
    {40, "Invalid screen level (1..5)"},
    {41, "Invalid log level (1..5)"},
    {42, "Invalid log type (Dbridge/Frontdoor/Binkley)"},
    {47, "Line to long"},
    {48, "Duplicate exec"},
    {49, "Duplicate entry"},
    {50, "Description to long"},
    {51, "Cannot access file"},
    {52, "Too many included files (at most 256 in all)"},
    {53, "Invalid semaphore"},
    {54, "Duplicate semaphore"},
    {100, "Invalid Usename"},
    {101, "Invalid External filename"},
    {102, "Invalid Internal filename"},
    {103, "Filelink already different defined"},
    {110, "Invalid update"},
    {111, "Duplicate update"},
    {112, "Nodename can't be empty"},
};

}  // namespace

// A code without a row still gets a text, so the caller can print the result in any case.
std::string ReaderMessage(int code) {
  for (const MessageRow& row : kMessages)
    if (row.code == code) return row.text;
  return "-Unknown error ??";
}

}  // namespace tx
