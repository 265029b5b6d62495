// Drive letters over host directories.
//
// C: is the host root unless TARNIX_DRIVE_C names a directory; any other
// letter exists only when TARNIX_DRIVE_<letter> names one. A relative value is
// taken against the working directory at the time the table is read. Each
// root is kept both as given and with its symbolic links resolved, so that a
// path given through a link (argv[0], a configured directory) and the
// resolved working directory of the host are both found on their drive.
//
// At start the drive whose root is the longest prefix of the host working
// directory is the current drive, with that directory current; every other
// drive is at its root. When no drive covers the working directory, C: is
// current at its root (the host working directory is then left alone until
// the first change of directory).
#include "platform/drive_table.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/host_util.h"
#include "platform/paths.h"

namespace plat {
namespace detail {

namespace {

struct DriveTable {
  bool loaded = false;
  std::array<bool, 26> exists{};
  std::array<Drive, 26> drives;
  char current = 'C';
};

DriveTable& Table() {
  static DriveTable table;
  return table;
}

std::string WorkingDirectory() {
  std::string buffer(PATH_MAX, '\0');
  if (getcwd(buffer.data(), buffer.size()) == nullptr) return {};
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

bool IsDirectory(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The host directory a variable names, made absolute and without trailing
// slash; empty when the variable is unset or names no directory.
std::string DirectoryFromVariable(const char* name) {
  const char* value = getenv(name);
  if (value == nullptr || *value == '\0') return {};
  std::string path = value;
  if (path[0] != '/') {
    std::string cwd = WorkingDirectory();
    if (cwd.empty()) return {};
    path = cwd + "/" + path;
  }
  if (!IsDirectory(path)) return {};
  return JoinHostPath("/", SplitHostPath(path), SIZE_MAX);
}

void SetRoot(Drive& drive, const std::string& root) {
  drive.root = root;
  drive.rootParts = SplitHostPath(root);
  char* resolved = realpath(root.c_str(), nullptr);
  drive.canonicalParts = resolved ? SplitHostPath(resolved) : drive.rootParts;
  free(resolved);
  drive.current.clear();
}

bool StartsWith(const std::vector<std::string>& path, const std::vector<std::string>& prefix) {
  if (prefix.size() > path.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (path[i] != prefix[i]) return false;
  return true;
}

void Load(DriveTable& table) {
  table.loaded = true;
  for (int i = 0; i < 26; ++i) {
    std::string name = "TARNIX_DRIVE_";
    name += static_cast<char>('A' + i);
    std::string root = DirectoryFromVariable(name.c_str());
    if (root.empty() && i == 'C' - 'A') root.assign(1, '/');
    table.exists[i] = !root.empty();
    if (table.exists[i]) SetRoot(table.drives[i], root);
  }
  table.current = 'C';
  char letter = 0;
  std::vector<std::string> parts;
  std::string cwd = WorkingDirectory();
  if (!cwd.empty() && HostToDrive(cwd, letter, parts)) {
    table.current = letter;
    table.drives[letter - 'A'].current.clear();
    for (const std::string& p : parts) table.drives[letter - 'A'].current.push_back(UpperAscii(p));
  }
}

DriveTable& LoadedTable() {
  DriveTable& table = Table();
  if (!table.loaded) Load(table);
  return table;
}

}  // namespace

Drive* FindDrive(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return nullptr;
  DriveTable& table = LoadedTable();
  return table.exists[letter - 'A'] ? &table.drives[letter - 'A'] : nullptr;
}

char& CurrentDriveLetter() { return LoadedTable().current; }

bool HostToDrive(std::string_view hostAbsolute, char& letter, std::vector<std::string>& parts) {
  if (hostAbsolute.empty() || hostAbsolute[0] != '/') return false;
  DriveTable& table = LoadedTable();
  std::vector<std::string> path = SplitHostPath(hostAbsolute);
  int best = -1;
  size_t bestLength = 0;
  for (int i = 0; i < 26; ++i) {
    if (!table.exists[i]) continue;
    for (const auto* root : {&table.drives[i].rootParts, &table.drives[i].canonicalParts}) {
      if (!StartsWith(path, *root)) continue;
      if (best < 0 || root->size() > bestLength) {
        best = i;
        bestLength = root->size();
      }
    }
  }
  if (best < 0) return false;
  letter = static_cast<char>('A' + best);
  parts.assign(path.begin() + static_cast<std::ptrdiff_t>(bestLength), path.end());
  return true;
}

}  // namespace detail

void ReloadDriveTable() { detail::Load(detail::Table()); }

std::string DriveRoot(char letter) {
  const detail::Drive* drive = detail::FindDrive(letter);
  return drive ? drive->root : std::string();
}

std::string HostToDos(std::string_view hostAbsolute) {
  char letter = 0;
  std::vector<std::string> parts;
  if (!detail::HostToDrive(hostAbsolute, letter, parts)) return {};
  std::string dos{letter, ':', '\\'};
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) dos += '\\';
    dos += parts[i];
  }
  if (!parts.empty() && hostAbsolute.back() == '/') dos += '\\';
  return dos;
}

}  // namespace plat
