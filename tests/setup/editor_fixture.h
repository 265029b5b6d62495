// The editor's operations without a screen: the items of a window by the
// field they change, and an edit target on a configuration, so that tests
// change a configuration the way the editor's windows do.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/textout.h"
#include "config/configfile.h"
#include "setup/items/entry_list_model.h"
#include "setup/items/fields.h"
#include "setup/items/item_table.h"
#include "setup/language/language.h"
#include "tests/support/scratch.h"

namespace txtest {

// What the program writes through the text output while it lives (dialogs
// without a terminal write their texts as lines).
class EditorOutput : public tx::TextSink {
 public:
  EditorOutput() : previous_(tx::SetOutput(this)) {}
  ~EditorOutput() override { tx::SetOutput(previous_); }
  EditorOutput(const EditorOutput&) = delete;
  EditorOutput& operator=(const EditorOutput&) = delete;
  void Write(std::string_view text) override { text_ += text; }
  const std::string& Text() const { return text_; }
  std::vector<std::string> Lines() const;
  void Clear() { text_.clear(); }

 private:
  std::string text_;
  tx::TextSink* previous_;
};

// The item of the window that changes the field (and, for a check box,
// those bits). Fails the test when there is none.
const tx::Item& ItemFor(tx::WindowId window, tx::FieldId field, uint32_t bits = 0);

// A new configuration on a scratch drive C:, the shipped language file loaded.
class EditorModelTest : public ::testing::Test {
 protected:
  EditorModelTest();

  // An edit target on the configuration's blocks.
  tx::EditTarget Settings() {
    tx::EditTarget t;
    t.Blocks = &setup.Blocks;
    return t;
  }
  // Types a text into a field of a window, as the input line hands it over.
  tx::EditResult Type(tx::EditTarget& target, tx::WindowId window, tx::FieldId field, const std::string& text);

  ScratchDir dir;
  tx::SetupConfiguration setup;
};

}  // namespace txtest
