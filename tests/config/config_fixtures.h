// Helpers shared by the configuration tests: prompts that record what they
// were asked, a configuration with a distinct value in every field, and
// little-endian readers of raw bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/textout.h"
#include "config/configfile.h"
#include "config/configuration.h"

namespace cfgtest {

class RecordingPrompts : public tx::ConfigPrompts {
 public:
  struct ConflictShown {
    std::string Title;
    Conflict What;
    std::string Entry;
  };

  bool KeepWaiting(const std::string& text, int attempts) override {
    WaitingTexts.push_back(text);
    WaitingAttempts.push_back(attempts);
    if (OnWaiting) OnWaiting(attempts);
    return attempts < GiveUpAfter;
  }
  bool ConfirmAbandon(const std::string& text) override {
    AbandonTexts.push_back(text);
    return AbandonOnEsc;
  }
  void TableConflict(const std::string& title, Conflict what, const std::string& entry) override {
    Conflicts.push_back({title, what, entry});
  }
  void SaveStep(int step) override { Steps.push_back(step); }

  int GiveUpAfter = 1000000;  // KeepWaiting answers Esc from this attempt on
  bool AbandonOnEsc = true;
  std::function<void(int)> OnWaiting;
  std::vector<std::string> WaitingTexts;
  std::vector<int> WaitingAttempts;
  std::vector<std::string> AbandonTexts;
  std::vector<ConflictShown> Conflicts;
  std::vector<int> Steps;
};

// A configuration in which every field of the fixed blocks and every list
// holds a value of its own.
tx::SetupConfiguration RichSetup();

// The image a save of `setup` writes (prompts that never conflict).
std::vector<uint8_t> SavedImage(tx::SetupConfiguration setup);

uint16_t U16At(const std::vector<uint8_t>& bytes, size_t at);
int32_t I32At(const std::vector<uint8_t>& bytes, size_t at);
// The zero-terminated text in the field of `width` bytes at `at`.
std::string CharsAt(const std::vector<uint8_t>& bytes, size_t at, size_t width);
void PutI32At(std::vector<uint8_t>& bytes, size_t at, int32_t value);

}  // namespace cfgtest
