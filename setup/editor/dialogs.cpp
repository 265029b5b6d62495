/*
 * Opens what lies behind an item: an entry's dialog, an archiver's dialog, the shell, a menu
 * action or the help. The dialogs go through RunWindow, whose fields find their record by way of
 * ctx.Target, so the target must point at the right record before the window opens. How the window
 * ended is handed back to the caller unchanged.
 */
#include "setup/editor/dialogs.h"

#include "common/errors.h"
#include "runner/execute.h"
#include "setup/actions/actions.h"
#include "setup/editor/run_window.h"
#include "setup/help/help_viewer.h"
#include "setup/items/definition_tools.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"
#include "setup/screen/ui_dialogs.h"
#include "setup/screen/ui_screen.h"

namespace tx {

WindowResult RunEntryDialog(EditorContext& ctx, int level, WindowId window) {
  const uint32_t index = ctx.Table.Window(window);
  for (;;) {
    WindowResult result = RunWindow(ctx, level, index);
    if (window != WindowId::Definition || !ctx.Target.Definition) return result;
    // The check follows every outcome, so Alt-X is held back as well as Esc until the directory
    // exists or the field is changed.
    std::optional<MissingDirectory> missing = MissingOwnDirectory(*ctx.Target.Definition);
    if (!missing) return result;
    ui::MessageBox(Text(kTableGeneral, missing->Text) + ";;" + missing->Directory,
                   Text(kTableGeneral, ctx.Table[index].Text));
  }
}

WindowResult RunArchiverDialog(EditorContext& ctx, int level, ArchiverPlatform platform, int number) {
  if (number < 1 || number > 9) return {};
  bool own = platform == ArchiverPlatform::Own;
  Configuration& c = ctx.State.Config.Blocks;
  // Both are references into the configuration, so assigning to them in writeBack changes it.
  // Number 3 is index 2.
  ArchiverDef& pack = c.Archivers[own ? kOwnPack : kDosPack][static_cast<size_t>(number - 1)];
  ArchiverDef& unpack = c.Archivers[own ? kOwnUnpack : kDosUnpack][static_cast<size_t>(number - 1)];
  ArchiverPair copy{pack, unpack};
  ArchiverPair* previous = ctx.Target.Archiver;
  ctx.Target.Archiver = &copy;
  // The copy goes back however the dialog ends.
  auto writeBack = [&] {
    // The target must stop pointing at copy before this function returns, since copy is a local.
    ctx.Target.Archiver = previous;
    pack = copy.Pack;
    unpack = copy.Unpack;
  };
  WindowResult result;
  try {
    result = RunWindow(ctx, level, ctx.Table.Window(own ? WindowId::OwnArchiver : WindowId::DosArchiver));
  } catch (...) {
    // A LayoutFault from RunWindow passes here too, and the changes typed so far are kept.
    writeBack();
    throw;
  }
  writeBack();
  return result;
}

void RunShell(EditorContext& ctx) {
  ui::SuspendScreen();
  ExecRecord record;
  Execute(ctx.State.ComSpec, "", "", "", nullptr, 0, record);
  ui::ResumeScreen();
  // The box comes after ResumeScreen because it is drawn on the editor's own screen.
  if (record.Code != 0)
    ui::MessageBox(Text(kTableGeneral, kTxtShellFailed) + ";;" + ctx.State.ComSpec + ";" + ErrorText(record.Code),
                   Text(kTableGeneral, kTxtShellTitle));
}

void RunAction(EditorContext& ctx, ActionId action) {
  switch (action) {
    case ActionId::Information: ShowProgramInformation(); break;
    case ActionId::Export: ExportTextConfiguration(ctx.State); break;
    case ActionId::Import: ImportTextConfiguration(ctx.State, ctx.Prompts); break;
    case ActionId::Count: break;
  }
}

void ShowTopic(const EditorContext& ctx, int topic) {
  if (!ctx.State.HelpAvailable) return;
  const SetupState& s = ctx.State;
  ShowHelp(s.HelpDirectory.empty() ? s.ProgramDirectory : s.HelpDirectory, topic);
}

}  // namespace tx
