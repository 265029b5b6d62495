// Parsing and expanding DOS paths.
//
// "\" and "/" both separate components; a path that begins with "/" is a host
// absolute path and is first put into DOS form through the drive table. A
// colon is only valid after the drive letter, and a zero byte never (it would
// cut the host path short), so both make a path malformed (3).
#include "platform/dos_path.h"

#include "platform/drive_table.h"
#include "platform/errors.h"
#include "platform/host_util.h"
#include "platform/paths.h"

namespace plat {
namespace detail {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

void AddComponents(std::string_view text, std::vector<std::string>& parts) {
  size_t i = 0;
  while (i <= text.size()) {
    size_t end = i;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    std::string_view part = text.substr(i, end - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    i = end + 1;
  }
}

}  // namespace

int ParseDosPath(std::string_view path, DosPath& out) {
  out = DosPath{};
  if (path.find('\0') != std::string_view::npos) return kErrPathNotFound;
  std::string converted;
  if (!path.empty() && path[0] == '/') {
    converted = HostToDos(path);
    if (converted.empty()) return kErrInvalidDrive;
    path = converted;
  }
  std::string_view rest = path;
  char letter = CurrentDriveLetter();
  if (path.size() >= 2 && path[1] == ':') {
    if (!IsLetter(path[0])) return kErrPathNotFound;
    letter = path[0];
    rest = path.substr(2);
  }
  if (rest.find(':') != std::string_view::npos) return kErrPathNotFound;
  const Drive* drive = FindDrive(letter);
  if (drive == nullptr) return kErrInvalidDrive;
  out.drive = UpperAscii(std::string(1, letter))[0];
  if (rest.empty() || !IsSeparator(rest[0])) out.parts = drive->current;
  AddComponents(rest, out.parts);
  out.trailing = !rest.empty() && IsSeparator(rest.back()) && !out.parts.empty();
  return kOk;
}

std::string FormatDosPath(const DosPath& path) {
  std::string text{path.drive, ':', '\\'};
  for (size_t i = 0; i < path.parts.size(); ++i) {
    if (i > 0) text += '\\';
    text += path.parts[i];
  }
  if (path.trailing) text += '\\';
  return text;
}

int HostPathOf(std::string_view path, std::string& host) {
  DosPath parsed;
  int rc = ParseDosPath(path, parsed);
  if (rc != kOk) return rc;
  return ResolveHostPath(parsed, host);
}

}  // namespace detail

int ExpandPath(std::string_view path, std::string& full) {
  detail::DosPath parsed;
  int rc = detail::ParseDosPath(path, parsed);
  if (rc != kOk) return rc;
  full = detail::UpperAscii(detail::FormatDosPath(parsed));
  return kOk;
}

int DosToHost(std::string_view dosPath, std::string& hostPath) { return detail::HostPathOf(dosPath, hostPath); }

}  // namespace plat
