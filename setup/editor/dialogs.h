// The dialogs the editor's items open beyond plain windows: an entry's
// dialog (a definition's with the check of its own directories), an
// archiver's dialog on a copy of its two records, the shell, the menu
// actions and the help.
#pragma once

#include <cstdint>

#include "setup/editor/editor_context.h"

namespace tx {

// Runs the dialog of an entry on the work copy the target points at. A
// definition's dialog opens again while an own directory is set that does
// not exist.
WindowResult RunEntryDialog(EditorContext& ctx, int level, WindowId window);

// The archiver dialog of the row (archiver number 1..9, the row's platform)
// on a copy of the pack and unpack records, written back when it closes.
WindowResult RunArchiverDialog(EditorContext& ctx, int level, ArchiverPlatform platform, int number);

// The command interpreter, the screen saved before and restored after.
void RunShell(EditorContext& ctx);

// Information, export, import.
void RunAction(EditorContext& ctx, ActionId action);

// F1: the help of a topic, when the help files were found at start.
void ShowTopic(const EditorContext& ctx, int topic);

}  // namespace tx
