// Where the configuration lives, and where the data files of the
// installation are found.
#include <filesystem>
#include <string>

#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "common/program_start.h"
#include "common/textout.h"
#include "platform/installation.h"
#include "platform/paths.h"
#include "platform/system.h"

#ifndef TX_DATA_FROM_BIN
// Decides which directory holds the configuration and looks up data files by name. The environment
// variable wins over the program's own directory, and a bad value is reported as a problem instead
// of falling back. RequireHomeDirectory turns such a problem into a message and the end of the
// program. Data files are sought beside the program first, then in the installation's data
// directory, whose default below is relative to the directory of the installed program file.
#define TX_DATA_FROM_BIN "../share/tarnix"
#endif

namespace tx {
namespace {

constexpr char kHomeVariable[] = "TARNIX_HOME";

std::string HomeProblem(const std::string& given, const char* what) {
  return std::string(kHomeVariable) + " " + given + " " + what;
}

// The host directory of the installation's data files, from the installed
// program file; empty when the host does not tell where that is.
std::string DataDirectory() {
  std::string program = plat::InstalledProgramFile();
  if (program.empty()) return {};
  std::filesystem::path dir = std::filesystem::path(program).parent_path() / TX_DATA_FROM_BIN;
  // Resolves the ".." by text alone, without touching the disk: /usr/bin/../share/tarnix becomes
  // /usr/share/tarnix.
  std::string text = dir.lexically_normal().string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

}  // namespace

// Exactly one of Path and Problem is normally filled; callers test Problem first.
HomeDirectory FindHomeDirectory(const std::string& programPath) {
  HomeDirectory home;
  const std::string given = plat::GetEnv(kHomeVariable);
  if (given.empty()) {
    home.Path = DirectoryOf(programPath);
    return home;
  }
  std::string dos;
  // A leading slash marks a host path, which must map to a drive; anything else is expanded as a
  // DOS path.
  if (given[0] == '/') {
    dos = plat::HostToDos(given);
    if (dos.empty()) {
      home.Problem = HomeProblem(given, "is on no drive (a TARNIX_DRIVE_ variable maps one)");
      return home;
    }
  } else if (int rc = plat::ExpandPath(given, dos)) {
    // 15 is the "Invalid drive" number of the error table.
    home.Problem = HomeProblem(given, rc == 15 ? "is on a drive that does not exist" : "is not a valid path");
    return home;
  }
  switch (plat::ExamineDirectory(dos)) {
    case plat::DirectoryState::Usable: home.Path = AddBackslash(UpperCase(dos)); break;
    case plat::DirectoryState::Missing: home.Problem = HomeProblem(given, "does not exist"); break;
    case plat::DirectoryState::NotADirectory: home.Problem = HomeProblem(given, "is not a directory"); break;
    case plat::DirectoryState::SymbolicLink:
      home.Problem = HomeProblem(given, "is a symbolic link; name the directory it leads to");
      break;
    case plat::DirectoryState::ReadOnly: home.Problem = HomeProblem(given, "is not writable"); break;
  }
  return home;
}

std::string RequireHomeDirectory(const std::string& programPath) {
  HomeDirectory home = FindHomeDirectory(programPath);
  if (!home.Problem.empty()) {
    SayLine(home.Problem);
    // Halt throws, so a home with a problem never reaches the return below.
    Halt(kExitConfiguration);
  }
  return home.Path;
}

// Path stays empty when nothing is found; Looked then lists the directories tried, in order.
DataFile FindDataFile(const std::string& programPath, std::string_view name) {
  DataFile file;
  const std::string programDirectory = DirectoryOf(programPath);
  if (!programDirectory.empty()) {
    file.Looked.push_back(programDirectory);
    if (FileExists(programDirectory + std::string(name))) {
      file.Path = programDirectory + std::string(name);
      return file;
    }
  }
  const std::string data = DataDirectory();
  if (data.empty()) return file;
  file.Looked.push_back(data);
  // Looked keeps the host form, while the file test needs the DOS form, which is empty when no
  // drive covers the directory.
  const std::string dos = plat::HostToDos(data);
  if (!dos.empty() && FileExists(AddBackslash(dos) + std::string(name))) file.Path = AddBackslash(dos) + std::string(name);
  return file;
}

}  // namespace tx
