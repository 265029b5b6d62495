/*
 * Carries one nlquery command from its arguments to an exit code. RunNlquery parses, answers a
 * help request before it touches a directory, tests the directories, and lets ChosenReaders pick
 * the index readers. Lookup or Check then takes the readers in turn over one shared Files object
 * and prints what each reports. Results go to out, while usage mistakes, absent types and lookup
 * errors go to err.
 */
#include "nlquery/nlquery_main.h"

#include "common/errors.h"
#include "nlquery/command_line.h"
#include "platform/files.h"
#include "nlquery/print.h"
#include "query/readers.h"

namespace tx {
namespace {

// The readers the command names, or every one whose files are there; a
// named type whose files are not there is said when others are.
std::vector<const query::IndexReader*> ChosenReaders(const NlqueryCommand& command, query::Files& files,
                                                     std::ostream& err) {
  std::vector<const query::IndexReader*> chosen;
  std::vector<std::string> absent;
  // The outer loop runs over the reader table, so results come in the table's order, not in the
  // order of the -t options.
  for (const query::IndexReader& reader : query::IndexReaders()) {
    bool named = command.Types.empty();
    for (const std::string& t : command.Types) named = named || t == reader.Code;
    if (named && reader.Present(files)) chosen.push_back(&reader);
    else if (named && !command.Types.empty()) absent.push_back(reader.Code);
  }
  // With nothing chosen these lines are held back, because RunNlquery then prints a single message
  // naming all the asked types.
  if (!chosen.empty())
    for (const std::string& code : absent) err << "nlquery: no " << code << " index files in " << command.Dir << "\n";
  return chosen;
}

std::string TypesText(const NlqueryCommand& command) {
  if (command.Types.empty()) return "no index files";
  std::string text;
  for (const std::string& t : command.Types) text += (text.empty() ? "" : ", ") + t;
  return "no " + text + " index files";
}

int Lookup(const NlqueryCommand& command, const std::vector<const query::IndexReader*>& readers,
           query::Files& files, std::ostream& out, std::ostream& err) {
  query::Address where;
  // A target that does not parse as an address is searched for as a name.
  const bool byAddress = query::ParseAddress(command.Target, where);
  bool found = false, damaged = false;
  for (const query::IndexReader* reader : readers) {
    query::LookupResult result;
    if (byAddress) {
      reader->FindAddress(files, where, result);
    } else if (reader->FindName != nullptr) {
      reader->FindName(files, command.Target, result);
    } else {
      out << reader->Code << ": no names in a " << reader->Title << " index, only addresses\n";
      continue;
    }
    for (const std::string& note : result.Notes) out << reader->Code << ": " << note << "\n";
    for (const std::string& error : result.Errors) err << "nlquery: " << reader->Code << " " << error << "\n";
    damaged = damaged || !result.Errors.empty();
    for (const query::FoundEntry& e : result.Entries) PrintEntry(out, reader->Code, e);
    // A note takes the place of the "not found" line; errors do not, so an index that could not be
    // read may show both.
    if (result.Entries.empty() && result.Notes.empty())
      out << reader->Code << " " << command.Target << ": not found\n";
    found = found || !result.Entries.empty();
  }
  // Damage outranks success: when one index yields the entry and another reports an error, the
  // entry is printed but the exit code is 3.
  if (damaged) return kNlqueryDamaged;
  return found ? kNlqueryFound : kNlqueryNotFound;
}

// Goes on through all the readers after a fault and adds up the counts. Any fault gives exit code
// 1; the code for damage belongs to lookups.
int Check(const std::vector<const query::IndexReader*>& readers, query::Files& files, std::ostream& out) {
  size_t faults = 0;
  for (const query::IndexReader* reader : readers) {
    query::CheckReport report;
    reader->Check(files, report);
    PrintCheck(out, reader->Code, reader->Title, report);
    faults += report.Faults();
  }
  return faults == 0 ? kNlqueryFound : kNlqueryNotFound;
}

// A directory that is not there says why, rather than that it holds no index.
bool IsDirectory(const std::string& dir, const char* what, std::ostream& err) {
  uint16_t attributes = 0;
  int rc = plat::GetAttributes(dir, attributes);
  if (rc != 0) {
    err << "nlquery: " << what << " " << dir << ": " << ErrorText(rc) << " (error " << rc << ")\n";
    return false;
  }
  if ((attributes & plat::kAttrDirectory) == 0) {
    err << "nlquery: " << what << " " << dir << " is no directory\n";
    return false;
  }
  return true;
}

}  // namespace

int RunNlquery(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  NlqueryCommand command;
  std::string error;
  if (!ParseNlqueryCommand(args, command, error)) {
    err << "nlquery: " << error << "\n" << "nlquery --help tells how to use it\n";
    return kNlqueryUsage;
  }
  if (command.Action == NlqueryCommand::Mode::Help) {
    out << NlqueryHelpText();
    return kNlqueryFound;
  }
  // ListDir falls back to Dir when not given, so the comparison avoids testing the same directory
  // twice. This must come before the readers are chosen, or a mistyped path would be reported as
  // holding no index files.
  if (!IsDirectory(command.Dir, "index directory", err) ||
      (command.ListDir != command.Dir && !IsDirectory(command.ListDir, "list directory", err)))
    return kNlqueryUsage;
  query::DiskFiles files(command.Dir, command.ListDir);
  std::vector<const query::IndexReader*> readers = ChosenReaders(command, files, err);
  if (readers.empty()) {
    err << "nlquery: " << TypesText(command) << " in " << command.Dir << "\n";
    return kNlqueryUsage;
  }
  if (command.Action == NlqueryCommand::Mode::Check) return Check(readers, files, out);
  return Lookup(command, readers, files, out, err);
}

}  // namespace tx
