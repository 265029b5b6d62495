// A fido tree for whole update runs: tarnix and nlsetup linked in, the text
// configuration with the host's archivers, the project's real nodelist and
// next weeks' lists and nodediffs made from it, real archives, and the date
// of the run pinned (libfaketime) to the Friday the lists belong to.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/tarnix_fixture.h"

namespace txtest {

// The definition the weekly-update tests run: the FidoNet nodelist with its
// nodediffs, packed as ZIP for the board, two generations of lists and one
// of nodediffs kept.
inline constexpr char kWeeklyDefinition[] =
    "DEFARCHIVER Z\n"
    "ARCHIVENODE\n"
    "KEEPNODE 2\n"
    "KEEPDIFF 1\n"
    "UPDATE FidoNet NODELIST NODEDIFF\n"
    "NODELIST 7 NODELIST\n";

class UpdateTree : public TarnixTree {
 protected:
  UpdateTree();

  // The archiver block of demo/TARNIX.CFG, the paths of the tree and `extra`.
  void Configure(const std::string& extra) const;
  // Runs a program of the host with the arguments in a directory of the
  // tree; fails the test when it does not end with 0.
  void Host(const std::vector<std::string>& argv, const std::string& relativeDir) const;
  // Packs files of GEN into an archive at a relative path of the tree.
  void Zip(const std::string& archive, const std::vector<std::string>& files) const;
  void Arj(const std::string& archive, const std::vector<std::string>& files) const;

  // tarnix with the date pinned to `date` ("2014-05-16 12:00:00").
  // `extra` entries ("NAME=value") are added to the environment.
  RunResult Update(const std::vector<std::string>& args, const std::string& date = "2014-05-16 12:00:00",
                   const std::vector<std::string>& extra = {}) const;
  std::vector<std::string> Environment(const std::string& date, const std::vector<std::string>& extra = {}) const;
  // `tarnix /U` on `date`, killed by strace at the n-th call of the system
  // call `call` in any of its processes; false when the run made fewer such
  // calls (and so was not killed).
  bool KilledUpdate(const char* call, int n, const std::string& date, const std::vector<std::string>& extra = {}) const;
  std::vector<std::string> DirNames(const std::string& relative) const;

  // GEN/NODELIST.122 (the real list), .129 and .136 with NODEDIFF.129 and
  // NODEDIFF.136, made by the project's generator.
  std::string Gen(const std::string& name) const { return dir_.ReadFile("GEN/" + name); }
};

}  // namespace txtest
