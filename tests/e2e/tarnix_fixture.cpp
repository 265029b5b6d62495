/*
 * Builds the scratch tree and runs the tarnix binary inside it. The constructor makes the
 * directories that StandardBin later names as DOS paths, and links the program into TX, where
 * Install puts the configuration. Tarnix and StartTarnix assemble the same command line and
 * environment, so a test has to install its configuration and lists before calling either.
 */
#include "tests/e2e/tarnix_fixture.h"

#include <unistd.h>

#include <sstream>

namespace txtest {

TarnixTree::TarnixTree() {
  for (const char* d : {"TX", "FIDO/NODELIST", "FIDO/INBOUND", "FIDO/OLD", "FIDO/BBS", "FIDO/SEM", "FIDO/TMP"})
    dir_.MakeDirs(d);
  LinkProgram("tarnix");
}

void TarnixTree::LinkProgram(const std::string& name) const {
  std::string target = BinDir() + "/" + name;
  // symlink succeeds even when its target is missing, so the target is checked on its own.
  if (access(target.c_str(), F_OK) != 0) ADD_FAILURE() << name << " is not built: " << target;
  if (symlink(target.c_str(), dir_.HostPath("TX/" + name).c_str()) != 0) ADD_FAILURE() << "cannot link " << target;
}

TestBin TarnixTree::StandardBin() const {
  TestBin bin;
  bin.Paths = {{"LSTPATH", "C:\\FIDO\\NODELIST\\"}, {"INBOUND", "C:\\FIDO\\INBOUND\\"},
               {"OLDPATH", "C:\\FIDO\\OLD\\"},      {"BBSPATH", "C:\\FIDO\\BBS\\"},
               {"SEMPATH", "C:\\FIDO\\SEM\\"},      {"TMPPATH", "C:\\FIDO\\TMP\\"},
               {"LOGFILE", "C:\\FIDO\\TARNIX.LOG"}};
  return bin;
}

std::vector<std::string> TarnixTree::Environment(std::vector<std::string> extra) const {
  // TARNIX_HOME of the developer's own shell must not lead a test's run
  // elsewhere.
  std::vector<std::string> full = {"TARNIX_DRIVE_C=" + dir_.Host(), "TARNIX_DRIVE_D=/", "COMSPEC=/bin/sh",
                                   "TEMP=", "TMP=", "TERM=dumb", "TARNIX_HOME="};
  // Extra entries come last, so a test's own TARNIX_HOME follows the default it replaces.
  full.insert(full.end(), extra.begin(), extra.end());
  return full;
}

RunResult TarnixTree::Tarnix(const std::vector<std::string>& args, std::vector<std::string> env) const {
  std::vector<std::string> argv = {dir_.HostPath("TX/tarnix")};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, Environment(env), {}, dir_.Host());
}

StartedProgram TarnixTree::StartTarnix(const std::vector<std::string>& args, std::vector<std::string> env) const {
  std::vector<std::string> argv = {dir_.HostPath("TX/tarnix")};
  argv.insert(argv.end(), args.begin(), args.end());
  return StartProgram(argv, Environment(env), {}, dir_.Host());
}

std::vector<std::string> TarnixTree::Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // The list files end lines with CR LF; getline removes only the LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace txtest
