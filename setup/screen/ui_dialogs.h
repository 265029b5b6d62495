// The dialogs of nlsetup: message boxes, the input line and the answer
// dialogs. Without a terminal each takes its first answer at once and its
// texts are written as plain lines.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tx::ui {

// The text split at ";" into lines (";;" gives an empty line).
std::vector<std::string> SplitLines(std::string_view text);

// A box of centred lines with the title in its frame and a footer below;
// waits for one key and returns it (Enter without a terminal).
int MessageBox(std::string_view text, std::string_view title);

// A one-line editor for at most `size` characters, starting with `initial`;
// Enter accepts, Esc abandons (nullopt). Without a terminal: `initial`.
std::optional<std::string> InputLine(std::string_view title, std::string_view prompt, std::string_view initial,
                                     size_t size);

// The same editor in place: a field of `width` columns at a screen position
// (from 0). The first character typed replaces the old value; the cursor
// keys keep it for changing.
std::optional<std::string> EditField(int row, int col, int width, std::string_view initial, size_t size);

// The text and a row of answers (language-file text numbers); the index of
// the chosen answer, -1 for Esc. Without a terminal: 0, the first answer.
int AnswerDialog(std::string_view title, std::string_view text, std::initializer_list<int> answers);

enum class SaveAnswer { Save, Discard, Back };
// The question whether to save a changed configuration; Esc is Back.
SaveAnswer AskSaveChanges();
// Whether to overwrite an existing file; Esc is no.
bool AskOverwrite(std::string_view path);

}  // namespace tx::ui
