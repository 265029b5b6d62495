// What the configuration library and the text reader ask of the user, as
// nlsetup's dialogs answer it: the "Waiting" and "Warning" boxes for a locked
// TARNIX.BIN, the conflicts found while compiling the tables, the progress of
// the save and the nodelist definitions left out.
//
// Without a terminal nobody can press a key: a locked file is waited for a
// bounded number of attempts, then given up (and the save abandoned).
#pragma once

#include "config/configfile.h"
#include "setup/reader/reader_prompts.h"
#include "setup/screen/ui_progress.h"

namespace tx::ui {

class SetupPrompts : public ConfigPrompts, public ReaderPrompts {
 public:
  static constexpr int kUnattendedAttempts = 10;

  bool KeepWaiting(const std::string& text, int attempts) override;
  bool ConfirmAbandon(const std::string& text) override;
  void TableConflict(const std::string& title, Conflict what, const std::string& entry) override;
  void SaveStep(int step) override;
  void InvalidDefinition(DefinitionProblem problem, const NodelistDef& definition) override;

  void SetProgress(SaveProgress* progress) { progress_ = progress; }
  // Whether the user chose to stop waiting (Esc), or the unattended run gave up.
  bool UserQuit() const { return userQuit_; }
  bool GaveUp() const { return gaveUp_; }
  void ResetWaiting() { userQuit_ = gaveUp_ = false; }

 private:
  SaveProgress* progress_ = nullptr;
  bool userQuit_ = false;
  bool gaveUp_ = false;
};

}  // namespace tx::ui
