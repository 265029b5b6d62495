/*
 * Picks the reader row for an index code and runs it over files on disk, for a lookup or for a
 * check. Both functions test the row for nullptr and then ask Present before they call further
 * into it, and failures come back as texts in the result.
 */
#include "query/query.h"

namespace tx::query {

LookupResult LookUp(std::string_view code, const std::string& indexDir, const std::string& target,
                    const std::string& listDir) {
  LookupResult result;
  const IndexReader* reader = FindIndexReader(code);
  DiskFiles files(indexDir, listDir.empty() ? indexDir : listDir);
  Address where;
  if (reader == nullptr) {
    result.Errors.push_back("no index type " + std::string(code));
  } else if (!reader->Present(files)) {
    result.Errors.push_back("no " + std::string(reader->Code) + " index files in " + indexDir);
  } else if (ParseAddress(target, where)) {
    // The address form is tried first, so a target that parses as an address is not looked up as a
    // name.
    reader->FindAddress(files, where, result);
  } else if (reader->FindName != nullptr) {
    reader->FindName(files, target, result);
  } else {
    result.Notes.push_back(std::string("no names in a ") + reader->Title + " index, only addresses");
  }
  return result;
}

CheckReport CheckIndex(std::string_view code, const std::string& indexDir, const std::string& listDir) {
  CheckReport report;
  const IndexReader* reader = FindIndexReader(code);
  DiskFiles files(indexDir, listDir.empty() ? indexDir : listDir);
  if (reader == nullptr) report.Fault("no index type " + std::string(code));
  else if (!reader->Present(files)) report.Fault("no " + std::string(reader->Code) + " index files in " + indexDir);
  else reader->Check(files, report);
  return report;
}

}  // namespace tx::query
