/*
 * Asks the file set under which spelling each name is stored and reports a fault where it differs;
 * an absent file passes.
 */
#include "query/stored_names.h"

#include <string>

namespace tx::query {

void CheckStoredNames(Files& files, std::initializer_list<std::string_view> names, CheckReport& report) {
  for (std::string_view name : names) {
    std::string stored = files.StoredName(name);
    if (!stored.empty() && stored != name)
      report.Fault(stored + ": stored under that name, its readers open it as " + std::string(name));
  }
}

}  // namespace tx::query
