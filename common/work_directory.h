// A directory of a run's own inside a directory that others may share (the
// temporary directory): the sort's work files live there and nowhere else.
//
// It is made new ("TXW" + five hexadecimal digits), never through a link,
// readable only by its owner, and holds a lock file open for as long as the
// run lives; a directory whose lock is free belongs to a run that has ended,
// however it ended, and any later run may remove it.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace tx {

class WorkDirectory {
 public:
  WorkDirectory() = default;
  ~WorkDirectory() { Remove(); }
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;

  // Makes the directory inside `parent`. Returns 0 or the platform's error.
  int Create(std::string_view parent);
  // With its backslash; empty before Create and after Remove.
  const std::string& Path() const { return path_; }
  // The directory and everything in it.
  void Remove();

 private:
  std::string path_;
  plat::File lock_;
};

// Removes the work directories in `parent` whose runs have ended.
void RemoveEndedWorkDirectories(std::string_view parent);

}  // namespace tx
