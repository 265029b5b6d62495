// nlsetup's language file: three tables of numbered texts.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tx {

// Frees the tables loaded before and loads the file. A file that is missing,
// cannot be read whole (a table size past its end included) or carries
// another identification ends the program with exit code 0 after its
// message; nothing of it stays loaded then.
void LoadLanguageFile(std::string_view path);

// The text with that number in table 1, 2 or 3; empty when the number is not
// there, the table is empty or no file is loaded.
std::string Text(int table, int number);

// Item `index` (from 0) of a "^"-separated list, or "<undefined>".
std::string PickFromList(std::string_view list, int index);

// The text number lookup on one table image (also for the tests of the
// builder and the fuzz target): a linear scan that stops at number 0 or at an
// entry that runs past the image.
std::string FindText(std::span<const uint8_t> table, int number);

}  // namespace tx
