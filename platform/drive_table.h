// The drive table and the current directory of each drive (internal to the
// platform layer).
#pragma once

#include <string>
#include <vector>

namespace plat::detail {

struct Drive {
  std::string root;                          // host directory, no trailing slash ("/" alone)
  std::vector<std::string> rootParts;        // its components as configured
  std::vector<std::string> canonicalParts;   // and with symbolic links resolved
  std::vector<std::string> current;          // current directory below the root, upper case
};

// The drive of a letter in either case; nullptr when it does not exist. The
// table is read from the environment on first use.
Drive* FindDrive(char letter);

// The current drive letter (upper case), settable.
char& CurrentDriveLetter();

// A host absolute path in DOS form as drive letter and components below the
// drive's root (case kept); false when no drive covers it.
bool HostToDrive(std::string_view hostAbsolute, char& letter, std::vector<std::string>& parts);

}  // namespace plat::detail
