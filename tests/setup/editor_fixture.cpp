/*
 * Lets tests change a configuration without a screen: it looks up the item for a window and field
 * and passes typed text to the accept function for that item's type, on a fresh configuration with
 * the language file loaded.
 */
#include "tests/setup/editor_fixture.h"

namespace txtest {

std::vector<std::string> EditorOutput::Lines() const {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text_.size()) {
    size_t end = text_.find('\n', start);
    // Text after the last line feed still counts as a line; start then moves past the end and the
    // loop stops.
    if (end == std::string::npos) end = text_.size();
    lines.push_back(text_.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

const tx::Item& ItemFor(tx::WindowId window, tx::FieldId field, uint32_t bits) {
  const tx::ItemTable& table = tx::EditorItems();
  for (const tx::Item& item : table.ItemsOf(table.Window(window))) {
    if (item.Target != static_cast<uint32_t>(field)) continue;
    if (bits && item.Parameter != bits) continue;
    return item;
  }
  ADD_FAILURE() << "no item for field " << static_cast<int>(field) << " in window " << static_cast<int>(window);
  // Static, so that the returned reference stays valid; the failure is already recorded and the
  // test runs on with an empty item.
  static const tx::Item none;
  return none;
}

EditorModelTest::EditorModelTest() {
  dir.WriteFile("NLSETUP.LNG", ReadHostFile(BinDir() + "/nlsetup.lng"));
  tx::LoadLanguageFile("C:\\NLSETUP.LNG");
  tx::SetNewConfigurationDefaults(setup);
}

tx::EditResult EditorModelTest::Type(tx::EditTarget& target, tx::WindowId window, tx::FieldId field,
                                     const std::string& text) {
  const tx::Item& item = ItemFor(window, field);
  if (item.Type == tx::kItemNumber) return tx::AcceptNumber(target, item, text);
  return tx::AcceptText(target, item, text);
}

}  // namespace txtest
