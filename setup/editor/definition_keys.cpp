/*
 * Copies an item to marked definitions, edits the definition template and searches for lists.
 * EditTemplate points the context's definition and view at the template while its dialog runs;
 * HandleDefinitionKey takes its source and its marks from these two fields. ConfigChanged is set
 * only when a count or a comparison shows a change.
 */
#include "setup/editor/definition_keys.h"

#include "setup/editor/dialogs.h"
#include "setup/items/definition_tools.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_dialogs.h"
#include "setup/screen/ui_keys.h"

namespace tx {

void HandleDefinitionKey(EditorContext& ctx, int key, const Item& item) {
  if (key != ui::FunctionKey(7) || !ctx.Target.Definition) return;
  static const ListView kNoMarks;
  const ListView& view = ctx.DefinitionView ? *ctx.DefinitionView : kNoMarks;
  std::optional<size_t> copied =
      CopyToMarked(ctx.State.Config.Blocks.NodelistTable, view, *ctx.Target.Definition, item);
  // No value ends silently; a count of 0 still shows the message but leaves the configuration
  // unmarked.
  if (!copied) return;
  if (*copied > 0) ctx.State.ConfigChanged = true;
  ui::MessageBox(CopiedMessage(*copied), Text(kTableGeneral, kTxtCopyTitle));
}

void EditTemplate(EditorContext& ctx, int level, ListView& view) {
  NodelistDef& templ = ctx.State.Config.Blocks.NodelistTemplate;
  // Copied before the names are cleared, so a change made by the clearing counts even if the
  // dialog alters nothing.
  const NodelistDef before = templ;
  ClearTemplateNames(templ);
  NodelistDef* previous = ctx.Target.Definition;
  ListView* previousView = ctx.DefinitionView;
  ctx.Target.Definition = &templ;
  ctx.DefinitionView = &view;
  // Both ways out restore the two pointers, since view belongs to the caller and ctx must not keep
  // pointing at it. An exception also records the edits made so far before it goes on.
  try {
    RunEntryDialog(ctx, level, WindowId::Definition);
  } catch (...) {
    ctx.Target.Definition = previous;
    ctx.DefinitionView = previousView;
    if (!(templ == before)) ctx.State.ConfigChanged = true;
    throw;
  }
  ctx.Target.Definition = previous;
  ctx.DefinitionView = previousView;
  if (!(templ == before)) ctx.State.ConfigChanged = true;
}

void SearchForLists(EditorContext& ctx, ListView& view) {
  size_t added = SearchLists(ctx.State.Config, view, [&](DefinitionProblem problem, const NodelistDef& d) {
    ctx.Prompts.InvalidDefinition(problem, d);
  });
  // Only added lists count as a change; the message appears even for 0.
  if (added > 0) ctx.State.ConfigChanged = true;
  ui::MessageBox(std::to_string(added) + " " + Text(kTableGeneral, kTxtListsFound), Text(kTableGeneral, kTxtSearchTitle));
}

}  // namespace tx
