// What an installed program needs to know of the host: where its own file
// lies, and whether a directory the sysop names can hold the configuration.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// The host path of the running program's file with every symbolic link
// resolved: the place it was installed in, whatever link it was started
// through. Empty when the host does not say.
std::string InstalledProgramFile();

enum class DirectoryState {
  Usable,
  Missing,        // nothing of that name, or no such drive
  NotADirectory,  // a file or something else
  SymbolicLink,   // the path itself is a link (where it leads is not looked at)
  ReadOnly,       // no write permission for this process, or none for the owner
};

// Examines the directory a DOS path (or a host absolute path) names. The
// last component is not followed when it is a symbolic link. Read-only means
// the same as for files: without the owner's write permission a directory is
// read-only even for root.
DirectoryState ExamineDirectory(std::string_view path);

}  // namespace plat
