/*
 * Shows how far a save has come. The constructor sizes a window to the widest text, and Step
 * records the current step and repaints. Without a session there is no window and Step writes a
 * line instead.
 */
#include "setup/screen/ui_progress.h"

#include <algorithm>
#include <string>

#include "common/textout.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_status.h"

namespace tx::ui {

namespace {

constexpr int kStepTexts[3] = {kTxtProgressStep1, kTxtProgressStep2, kTxtProgressStep3};

}  // namespace

SaveProgress::SaveProgress() {
  if (!Interactive()) return;
  size_t widest = Text(kTableGeneral, kTxtProgressTitle).size() + 2;
  for (int text : kStepTexts) widest = std::max(widest, Text(kTableGeneral, text).size() + 4);
  window_ = std::make_unique<Window>(CentredRect(static_cast<int>(widest) + 2, 3), Text(kTableGeneral, kTxtProgressTitle));
  StatusLine(kStsSaving);
  window_->SetContent([this] {
    for (int i = 0; i < 3; ++i) {
      // At step 2 the first line has "+", the second ">" and the third blanks; before the first
      // step all are blank.
      const char* mark = i + 1 < step_ ? "+ " : (i + 1 == step_ ? "> " : "  ");
      window_->Print(i, 1, mark + Text(kTableGeneral, kStepTexts[i]), Style::Window);
    }
  });
}

SaveProgress::~SaveProgress() = default;

void SaveProgress::Step(int step) {
  // Also guards the index into kStepTexts.
  if (step < 1 || step > 3) return;
  step_ = step;
  if (!Interactive()) {
    SayLine(Text(kTableGeneral, kStepTexts[step - 1]));
    return;
  }
  Draw();
}

void SaveProgress::Draw() const {
  // Null when the object was created without a session.
  if (window_) window_->Repaint();
}

}  // namespace tx::ui
