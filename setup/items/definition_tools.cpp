/*
 * Works on the nodelist definitions as a list: copies one field into the marked ones, adds
 * definitions for the files found in the list directory and looks for missing own directories.
 * Marks belong to definitions by index alone. CopyToMarked therefore walks both side by side, and
 * SearchLists repeats each insertion in the view through MarkInserted and ends with FitView.
 */
#include "setup/items/definition_tools.h"

#include "common/fileops.h"
#include "setup/items/fields.h"
#include "setup/language/language.h"
#include "setup/language/text_numbers.h"

namespace tx {

namespace {

constexpr int kLastDayOfYear = 365;

// A field not named here is refused, so a new field stays out of the copying until it is added.
bool Copyable(FieldId field) {
  switch (field) {
    case FieldId::UpdateFlags:
    case FieldId::Options:
    case FieldId::ListKind:
    case FieldId::Zone:
    case FieldId::DescFlags:
    case FieldId::ArchiveFlags:
    case FieldId::KeepNode:
    case FieldId::ListArchiver:
    case FieldId::KeepDiff:
    case FieldId::DiffArchiver:
    case FieldId::OwnLstPath:
    case FieldId::OwnBbsPath:
    case FieldId::ListDescTemplate:
    case FieldId::DiffDescTemplate:
    case FieldId::PreApplyCommand:
    case FieldId::PostUpdateCommand: return true;
    default: return false;
  }
}

// Goes through EditTarget so that the general field accessors can serve both sides. They want a
// pointer that is not const, hence the cast; `source` itself is only read.
void CopyField(const NodelistDef& source, NodelistDef& into, FieldId field, const Item& item) {
  EditTarget from{}, to{};
  from.Definition = const_cast<NodelistDef*>(&source);
  to.Definition = &into;
  if (InfoOf(field).IsText) {
    *TextField(to, field) = *TextField(from, field);
    return;
  }
  if (item.Type == kItemCheck) {
    // The parameter is the mask of the check box. With mask 4, a target of 0x0B and a source of
    // 0x06 the result is 0x0F: bit 4 comes from the source, the others stay.
    uint16_t bits = static_cast<uint16_t>(item.Parameter);
    uint16_t value = static_cast<uint16_t>((NumberField(to, field) & ~bits) | (NumberField(from, field) & bits));
    SetNumberField(to, field, value);
    return;
  }
  SetNumberField(to, field, NumberField(from, field));
  if (field == FieldId::DescFlags) into.RaAttr = source.RaAttr;
}

// "NODELIST.123": a name and an extension of one to three digits, 1..365.
bool DayNumberExtension(const std::string& name, std::string& base) {
  // The last dot counts: "A.B.045" has the base "A.B". A name whose only dot comes first has no
  // base and is refused.
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  std::string ext = name.substr(dot + 1);
  // Must come before std::stoi, which throws on text without digits. "007" passes as day 7; "000"
  // and "366" fail the range check below.
  if (ext.empty() || ext.size() > 3 || ext.find_first_not_of("0123456789") != std::string::npos) return false;
  int day = std::stoi(ext);
  if (day < 1 || day > kLastDayOfYear) return false;
  base = name.substr(0, dot);
  return true;
}

}  // namespace

std::optional<size_t> CopyToMarked(std::vector<NodelistDef>& definitions, const ListView& view,
                                   const NodelistDef& source, const Item& item) {
  if (!IsField(item.Target)) return std::nullopt;
  FieldId field = static_cast<FieldId>(item.Target);
  if (!Copyable(field)) return std::nullopt;
  // Stays 0 when nothing is marked, which differs from nullopt, the answer for a field that cannot
  // be copied.
  size_t count = 0;
  // The marks may be fewer than the definitions; those without a mark entry count as unmarked.
  for (size_t i = 0; i < definitions.size() && i < view.Marks.size(); ++i) {
    if (!view.Marks[i]) continue;
    CopyField(source, definitions[i], field, item);
    ++count;
  }
  return count;
}

std::string CopiedMessage(size_t count) {
  return std::to_string(count) + "/" + std::to_string(count) + " " + Text(kTableGeneral, kTxtDefinitionsChanged);
}

void ClearTemplateNames(NodelistDef& d) {
  d.DefName.clear();
  d.ListName.clear();
  d.ListArcName.clear();
  d.DiffName.clear();
  d.DiffArcName.clear();
}

size_t SearchLists(SetupConfiguration& setup, ListView& view,
                   const std::function<void(DefinitionProblem, const NodelistDef&)>& refused) {
  const std::string& directory = setup.Blocks.LstPath;
  if (directory.empty()) return 0;
  std::vector<std::string> names;
  plat::SearchRec rec;
  for (int rc = FindFiles(AddBackslash(directory) + "*.*", rec); rc == 0; rc = FindNextFile(rec))
    names.push_back(rec.Name);

  std::vector<NodelistDef>& list = setup.Blocks.NodelistTable;
  size_t added = 0;
  for (const std::string& name : names) {
    NodelistDef d = setup.Blocks.NodelistTemplate;
    std::string base;
    if (EqualNoCase(name, "POINTPL.LST")) {
      // This name has no day number, so the branch below would pass it over; its names are set
      // outright.
      d.DefName = name;
      d.ListName = name;
      d.ListArcName = "POINTL??.===";
      d.ListKind = kListUserlist;
    } else if (UpperCase(name).find("DIFF") == std::string::npos && DayNumberExtension(name, base)) {
      // "NODELIST.123" gives the list name "NODELIST". Only that base gets a difference name here;
      // others keep the template's.
      d.ListName = base;
      if (EqualNoCase(base, "NODELIST")) d.DiffName = "NODEDIFF";
      if (d.DefName.empty()) d.DefName = d.ListName;
    } else {
      continue;
    }
    DefinitionProblem problem = DefinitionProblem::None;
    switch (InsertDefinition(list, d, &problem)) {
      case InsertResult::Inserted:
        // The new definition is the one of its list name.
        for (size_t at = 0; at < list.size(); ++at)
          if (EqualNoCase(list[at].ListName, d.ListName)) {
            // Shifts the marks behind the new definition by one, so they stay with their own
            // definitions.
            MarkInserted(view, at);
            break;
          }
        ++added;
        break;
      case InsertResult::Invalid:
        if (refused) refused(problem, d);
        break;
      // Two days of one list, such as "NODELIST.123" and "NODELIST.130", share a base; the second
      // ends here without a message.
      case InsertResult::Duplicate: break;
    }
  }
  FitView(view, list.size());
  return added;
}

std::optional<MissingDirectory> MissingOwnDirectory(const NodelistDef& d) {
  // An empty path is no error. If both directories are missing, only this one is reported.
  if (!d.OwnLstPath.empty() && !DirExists(d.OwnLstPath)) return MissingDirectory{kTxtOwnListDirMissing, d.OwnLstPath};
  if (!d.OwnBbsPath.empty() && !DirExists(d.OwnBbsPath)) return MissingDirectory{kTxtOwnFileDirMissing, d.OwnBbsPath};
  return std::nullopt;
}

}  // namespace tx
