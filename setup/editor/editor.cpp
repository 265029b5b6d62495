#include "setup/editor/editor.h"

#include "setup/editor/editor_context.h"
#include "setup/editor/run_window.h"
#include "setup/items/item_layout.h"
#include "setup/items/item_table.h"
#include "setup/screen/ui_screen.h"

namespace tx {

namespace {

// The editor's windows stand where the table puts them; below this size
// the screen shows only a notice until it is large enough again.
class MinimumSize {
 public:
  MinimumSize() { ui::SetMinimumSize(kSmallestScreenCols, kSmallestScreenRows); }
  ~MinimumSize() {
    ui::SetMinimumSize(0, 0);
    ui::RepaintAll();
  }
};

}  // namespace

std::string LayoutFaultMessage(int windowText) {
  return "Invalid window coordinates of ID:" + std::to_string(windowText);
}

EditorEnd RunEditor(SetupState& state, ui::SetupPrompts& prompts) {
  const ItemTable& table = EditorItems();
  EditorContext ctx{state, prompts, table, EditTarget{}, nullptr};
  ctx.Target.Blocks = &state.Config.Blocks;
  MinimumSize minimum;
  ui::RepaintAll();
  try {
    RunWindow(ctx, 0, table.Window(WindowId::MenuBar));
  } catch (const LayoutFault& fault) {
    return EditorEnd{true, fault.WindowText};
  }
  return {};
}

}  // namespace tx
