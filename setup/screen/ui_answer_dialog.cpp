/*
 * Puts a question with a row of answer buttons on the screen and returns the index of the chosen
 * one, or -1 when the user leaves without choosing. The box is sized from the text, the title and
 * the buttons; then a loop repaints, reads a key and moves the selection until an answer is taken.
 * The two questions built on it translate the index, and both take -1 as the cautious answer:
 * Back, or no overwriting.
 */
#include <algorithm>

#include "common/fileops.h"
#include "common/textout.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_dialogs.h"
#include "setup/screen/ui_keys.h"
#include "setup/screen/ui_status.h"
#include "setup/screen/ui_window.h"

namespace tx::ui {

namespace {

char UpperLetter(int key) {
  return (key >= 'a' && key <= 'z') ? static_cast<char>(key - 'a' + 'A') : static_cast<char>(key);
}

}  // namespace

int AnswerDialog(std::string_view title, std::string_view text, std::initializer_list<int> answers) {
  std::vector<std::string> lines = SplitLines(text);
  std::vector<std::string> labels;
  for (int number : answers) labels.push_back(Text(kTableGeneral, number));
  // Without interaction the first answer is taken, so the order of the answers matters: for the
  // two questions below it means Save and Yes.
  if (!Interactive()) {
    MessageBox(text, title);
    if (!labels.empty()) SayLine("> " + labels[0]);
    return 0;
  }
  size_t buttonsWidth = 0;
  // Four columns beyond the label: a blank on either side of it and two between buttons, matching
  // the steps in the drawing code.
  for (const std::string& label : labels) buttonsWidth += label.size() + 4;
  size_t widest = buttonsWidth;
  for (const std::string& line : lines) widest = std::max(widest, line.size());
  widest = std::max(widest, title.size() + 2);  // the title stands in the frame
  // Two rows more than the text, an empty one and the buttons: three lines make 5 rows, with the
  // buttons in row 4.
  int rows = static_cast<int>(lines.size()) + 2;
  Window box(CentredRect(static_cast<int>(widest) + 2, rows), title);
  box.FollowScreen([&] { return CentredRect(static_cast<int>(widest) + 2, rows); });
  StatusScope status(kStsAnswer);

  int count = static_cast<int>(labels.size());
  int chosen = 0;
  box.SetContent([&] {
    for (size_t i = 0; i < lines.size(); ++i) box.PrintCentred(static_cast<int>(i), lines[i], Style::Window);
    int col = (box.InnerWidth() - static_cast<int>(buttonsWidth)) / 2;
    for (int i = 0; i < count; ++i) {
      std::string button = " " + labels[static_cast<size_t>(i)] + " ";
      box.Print(rows - 1, col + 1, button, i == chosen ? Style::ButtonSelected : Style::Button);
      col += static_cast<int>(button.size()) + 2;
    }
  });
  for (;;) {
    box.Repaint();
    int key = ReadKey();
    switch (key) {
      case kKeyEnter:
      case kKeySpace: return chosen;
      case kKeyQuit:
      case kKeyEsc: return -1;
      case kKeyLeft:
      case kKeyUp:
      // Adding count keeps the step back from 0 from going negative: with three answers 0 becomes
      // (0 + 2) % 3 = 2. The max prevents a division by zero when there are no answers.
      case kKeyShiftTab: chosen = (chosen + count - 1) % std::max(count, 1); break;
      case kKeyRight:
      case kKeyDown:
      case kKeyTab: chosen = (chosen + 1) % std::max(count, 1); break;
      default:
        // The first letter of an answer chooses it at once.
        for (int i = 0; i < count; ++i)
          if (!labels[static_cast<size_t>(i)].empty() && UpperLetter(key) == UpperLetter(labels[static_cast<size_t>(i)][0]))
            return i;
    }
  }
}

SaveAnswer AskSaveChanges() {
  int answer = AnswerDialog(Text(kTableGeneral, kTxtSaveTitle), Text(kTableGeneral, kTxtSaveQuestion),
                            {kTxtAnswerSave, kTxtAnswerDiscard, kTxtAnswerBack});
  switch (answer) {
    case 0: return SaveAnswer::Save;
    case 1: return SaveAnswer::Discard;
    default: return SaveAnswer::Back;
  }
}

bool AskOverwrite(std::string_view path) {
  std::string text = Text(kTableGeneral, kTxtOverwriteQuestion) + ";;" + std::string(path);
  return AnswerDialog(Text(kTableGeneral, kTxtOverwriteTitle), text, {kTxtAnswerYes, kTxtAnswerNo}) == 0;
}

}  // namespace tx::ui
