/*
 * Answers the questions of the configuration library and the reader with message boxes.
 * KeepWaiting and ConfirmAbandon share the flags that tell the caller afterwards why waiting
 * ended. SaveStep passes on to a progress window that this class does not own.
 */
#include "setup/screen/ui_prompts.h"

#include "common/textout.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_dialogs.h"
#include "setup/screen/ui_keys.h"
#include "setup/screen/ui_screen.h"

namespace tx::ui {

bool SetupPrompts::KeepWaiting(const std::string& text, int attempts) {
  if (!Interactive()) {
    if (attempts == 1) SayLine(SplitLines(text).front());
    // Attempts 1 to 9 go on waiting, the tenth gives up; only the first writes the text.
    if (attempts < kUnattendedAttempts) return true;
    SayLine(Text(kTableGeneral, kTxtWaitGaveUp));
    gaveUp_ = true;
    return false;
  }
  // The number is joined directly to the text, so a text ending in "Attempt " shows "Attempt 3".
  if (MessageBox(text + std::to_string(attempts), "Waiting") != kKeyEsc) return true;
  userQuit_ = true;
  return false;
}

bool SetupPrompts::ConfirmAbandon(const std::string& text) {
  if (!Interactive()) return true;
  // Here Esc confirms giving up, and another key returns to waiting.
  if (MessageBox(text, "Warning") == kKeyEsc) return true;
  userQuit_ = false;  // the user goes on waiting
  return false;
}

void SetupPrompts::TableConflict(const std::string& title, Conflict what, const std::string& entry) {
  int text = what == Conflict::Different ? kTxtConflictDifferent : kTxtConflictAddress;
  MessageBox(title + " " + Text(kTableGeneral, text) + ";;" + entry, Text(kTableGeneral, kTxtConflictTitle));
}

void SetupPrompts::SaveStep(int step) {
  if (progress_) progress_->Step(step);
}

void SetupPrompts::InvalidDefinition(DefinitionProblem problem, const NodelistDef& definition) {
  int text = kTxtDefinitionNoName;
  if (problem == DefinitionProblem::NoListName) text = kTxtDefinitionNoList;
  if (problem == DefinitionProblem::ListEqualsDiff) text = kTxtDefinitionListIsDiff;
  std::string names = definition.DefName;
  // The blank is added only between two names, so a list name alone has none before it.
  if (!definition.ListName.empty()) names += (names.empty() ? "" : " ") + definition.ListName;
  MessageBox(Text(kTableGeneral, text) + ";;" + names, Text(kTableGeneral, kTxtDefinitionTitle));
}

}  // namespace tx::ui
