// Nodelist definitions from the text: one per UPDATE line, completed by the
// LINKFILE, DESCRIBE, PREEXEC, PSTEXEC and NODELIST-type lines that name its
// list, and one for every NODELIST-type line no UPDATE line took.
#include <unordered_map>

#include "common/fileops.h"
#include "config/entry_lists.h"
#include "setup/reader/keyword_handlers.h"
#include "setup/reader/reader_steps.h"

namespace tx {

namespace {

constexpr uint16_t kOptionFromText = 0x80;
constexpr uint16_t kArchiveNamedNodelist = 0x20;

// The first entry of a list by upper-case name, as the lines gave them.
template <class T>
std::unordered_map<std::string, const T*> FirstByName(const std::vector<T>& items, std::string T::*name) {
  std::unordered_map<std::string, const T*> first;
  // An existing key is left alone by emplace, so of two lines with the same name the earlier one
  // counts. The map stores pointers into `items`, which must not grow or move while the map is in
  // use.
  for (const T& item : items) first.emplace(UpperCase(item.*name), &item);
  return first;
}

template <class T>
const T* Lookup(const std::unordered_map<std::string, const T*>& map, const std::string& name) {
  auto it = map.find(UpperCase(name));
  return it == map.end() ? nullptr : it->second;
}

// An invalid definition is reported at once; the valid ones go into the
// list together.
void Insert(std::vector<NodelistDef>& accepted, ReaderPrompts& prompts, NodelistDef def) {
  // Normalised first, so that the check judges the same form that is stored.
  NormaliseDefinition(def);
  if (const DefinitionProblem problem = CheckDefinition(def); problem != DefinitionProblem::None) {
    prompts.InvalidDefinition(problem, def);
    return;
  }
  accepted.push_back(std::move(def));
}

void TakeNodelistLine(NodelistDef& def, NodelistLine& line) {
  def.Zone = line.Zone;
  // Assigned as a whole, so the bit for the text has to be added again: targets 0x04 give 0x84.
  def.Options = static_cast<uint16_t>(line.Targets | kOptionFromText);
  def.ListKind = line.Kind;
  // Keeps the second loop of BuildDefinitions from making another definition of this line.
  line.Consumed = true;
}

}  // namespace

void BuildDefinitions(ReaderContext& c, ReaderPrompts& prompts) {
  ReaderEntries& e = c.entries;
  NodelistDef& tmpl = c.Template();
  tmpl.Options |= kOptionFromText;
  // The template gathers the targets of all NODELIST-type lines: 0x01 and 0x04 add up to 0x85 with
  // the bit set above. No definition inherits this union, since both loops set Options anew.
  for (const NodelistLine& line : e.Nodelists.Items()) tmpl.Options |= line.Targets;

  auto links = FirstByName(e.Links.Items(), &LinkLine::UseName);
  auto pre = FirstByName(e.PreCommands.Items(), &CommandLine::Name);
  auto post = FirstByName(e.PostCommands.Items(), &CommandLine::Name);
  auto descriptions = FirstByName(e.Descriptions.Items(), &DescribeLine::Name);
  // Not const like the other maps, because taking a line marks it Consumed. Of two lines with the
  // same file only the first is found here; the second gets its own definition in the last loop.
  std::unordered_map<std::string, NodelistLine*> nodelists;
  for (NodelistLine& line : e.Nodelists.Items()) nodelists.emplace(UpperCase(line.File), &line);

  std::vector<NodelistDef> accepted;
  for (const UpdateLine& update : e.Updates.Items()) {
    NodelistDef def = tmpl;
    def.UpdateFlags = 7;
    def.Options = kOptionFromText;
    def.DefName = update.Name;
    def.ListName = update.List[0] == '_' ? std::string() : update.List;
    def.DiffName = (update.Diff.empty() || update.Diff[0] == '_') ? std::string() : update.Diff;
    def.OwnBbsPath = update.Directory;
    // Tested before the links are applied, so the name on the UPDATE line decides, not the one a
    // LINKFILE line puts in its place.
    if (EqualNoCase(def.ListName, "NODELIST")) def.ArchiveFlags |= kArchiveNamedNodelist;
    // Without a letter, or with one that no archiver has, the template's archivers stay.
    if (update.Archiver != 0)
      if (uint16_t number = ArchiverNumberOf(c.Cfg(), update.Archiver)) def.ListArchiver = def.DiffArchiver = number;

    if (const LinkLine* link = Lookup(links, def.ListName)) {
      if (!link->Internal.empty()) def.ListArcName = link->Internal;
      if (!link->External.empty()) def.ListName = link->External;
    }
    if (!def.DiffName.empty())
      if (const LinkLine* link = Lookup(links, def.DiffName)) {
        if (!link->Internal.empty()) def.DiffArcName = link->Internal;
        if (!link->External.empty()) def.DiffName = link->External;
      }

    // Commands and descriptions name the list as it is after the links.
    if (const CommandLine* command = Lookup(pre, def.ListName)) def.PreApplyCommand = command->Command;
    if (const CommandLine* command = Lookup(post, def.ListName)) def.PostUpdateCommand = command->Command;
    if (const DescribeLine* text = Lookup(descriptions, def.ListName)) def.ListDescTemplate = text->Text;
    if (!def.DiffName.empty())
      if (const DescribeLine* text = Lookup(descriptions, def.DiffName)) def.DiffDescTemplate = text->Text;

    auto it = nodelists.find(UpperCase(def.ListName));
    // The line is consumed even when Insert then rejects the definition, so it does not come back
    // as a second one below. A later UPDATE line for the same list can still take it.
    if (it != nodelists.end()) TakeNodelistLine(def, *it->second);
    Insert(accepted, prompts, def);
  }

  for (NodelistLine& line : e.Nodelists.Items()) {
    if (line.Consumed) continue;
    NodelistDef def = tmpl;
    def.UpdateFlags = 1;
    def.DefName = line.File;
    def.ListName = line.File;
    TakeNodelistLine(def, line);
    Insert(accepted, prompts, def);
  }
  InsertAll(c.Cfg().NodelistTable, std::move(accepted));
  tmpl.UpdateFlags |= 7;
}

}  // namespace tx
