// The start-up check of the editor's item table: a layout fault, a missing
// text or a target that names nothing is caught here, not by a sysop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "setup/items/fields.h"
#include "setup/items/item_layout.h"
#include "setup/items/item_table.h"
#include "setup/items/window_records.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "tests/support/scratch.h"

namespace txtest {
namespace {

class ItemTableCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteFile("NLSETUP.LNG", ReadHostFile(BinDir() + "/nlsetup.lng"));
    tx::LoadLanguageFile("C:\\NLSETUP.LNG");
  }
  ScratchDir dir;
  const tx::ItemTable& table = tx::EditorItems();
};

TEST_F(ItemTableCheck, EveryWindowFitsEveryTextExistsEveryTargetExists) {
  EXPECT_THAT(tx::CheckItemTable(table), ::testing::IsEmpty());
}

}  // namespace
}  // namespace txtest
