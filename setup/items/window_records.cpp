/*
 * Two fixed lookups without state connect the windows to the data they edit: one leads from a
 * window to its kind of record, the other from a list to the dialog for one of its entries. Each
 * dialog the second returns has its own case in the first, so a new list needs a line in both.
 */
#include "setup/items/window_records.h"

namespace tx {

Record RecordOfWindow(WindowId window) {
  switch (window) {
    case WindowId::DosArchiver:
    case WindowId::OwnArchiver: return Record::Archiver;
    case WindowId::DialEntry: return Record::Dial;
    case WindowId::CostEntry: return Record::Cost;
    case WindowId::Definition:
    case WindowId::UpdateFlags:
    case WindowId::Options:
    case WindowId::DescFlags:
    case WindowId::RaAttr: return Record::Definition;
    case WindowId::FlagEntry: return Record::Flag;
    case WindowId::TranslationEntry: return Record::Translation;
    case WindowId::ExecEntry: return Record::Exec;
    case WindowId::OverrideEntry: return Record::Override;
    case WindowId::InclExclEntry: return Record::InclExcl;
    case WindowId::MagicEntry: return Record::Magic;
    // Windows without a case above, menus and list windows included, count as Configuration.
    default: return Record::Configuration;
  }
}

WindowId EntryWindowOf(ListId list) {
  switch (list) {
    case ListId::Definitions: return WindowId::Definition;
    case ListId::Flags: return WindowId::FlagEntry;
    case ListId::Translations: return WindowId::TranslationEntry;
    case ListId::Executes: return WindowId::ExecEntry;
    case ListId::Overrides: return WindowId::OverrideEntry;
    case ListId::InclExcl: return WindowId::InclExclEntry;
    case ListId::Magic: return WindowId::MagicEntry;
    case ListId::Dials: return WindowId::DialEntry;
    // Both leave the switch for the return below, so Count gets a result too.
    case ListId::Costs:
    case ListId::Count: break;
  }
  return WindowId::CostEntry;
}

}  // namespace tx
