#include "setup/items/flag_file.h"

#include "common/fileops.h"
#include "platform/files.h"
#include "platform/system.h"

namespace tx {

namespace {

constexpr size_t kNameColumns = 30;

std::string FlagLine(const char* keyword, const std::string& name, unsigned bit) {
  std::string line = std::string(keyword) + name;
  if (line.size() < kNameColumns) line.resize(kNameColumns, ' ');
  return line + " b" + std::to_string(bit - 1) + "\r\n";
}

}  // namespace

std::string DefaultFlagFileName() {
  std::string directory = UpperCase(plat::GetEnvPath("GOLDED"));
  if (directory.empty()) directory = UpperCase(plat::GetEnv("GOLDED"));
  if (!directory.empty() && directory.back() != '\\') directory += '\\';
  return directory + "GOLDED.FLG";
}

std::string FlagFileText(const std::vector<ModemSource>& flags) {
  std::string text;
  for (const ModemSource& f : flags)
    if (!f.Name.empty() && f.ModemBit) text += FlagLine("NODEV7MODEM ", f.Name, f.ModemBit);
  text += "\r\n";
  for (const ModemSource& f : flags)
    if (!f.Name.empty() && f.NodeBit) text += FlagLine("NODEV7FLAGS ", f.Name, f.NodeBit);
  return text;
}

int WriteFlagFile(std::string_view path, std::string_view text) {
  std::string temporary = DirectoryOf(path) + "GOLDED.$$$";
  plat::File file;
  if (int rc = plat::Create(file, temporary, plat::Share::DenyWrite, true)) return rc;
  int rc = plat::Write(file, text.data(), text.size());
  int closed = plat::Close(file);
  if (rc == 0) rc = closed;
  // Only a file written whole replaces the one there.
  if (rc == 0 && FileExists(path)) rc = plat::DeleteFile(path);
  if (rc == 0) rc = plat::RenameFile(temporary, path);
  if (rc != 0) plat::DeleteFile(temporary);
  return rc;
}

}  // namespace tx
