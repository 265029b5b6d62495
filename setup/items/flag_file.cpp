/*
 * Offers a file name, turns the flag list into the file's text, and writes a text to a path. The
 * three calls share no state; the caller carries the results from one to the next.
 */
#include "setup/items/flag_file.h"

#include "common/fileops.h"
#include "common/output_file.h"
#include "platform/files.h"
#include "platform/system.h"

namespace tx {

namespace {

constexpr size_t kNameColumns = 30;

// The 30 columns hold keyword and name together, and a longer pair is not cut. Bit 3 is written as
// b2; bit 0 would wrap in the unsigned subtraction, so FlagFileText leaves such flags out.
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

// Only a file written whole takes the place of the one there.
int WriteFlagFile(std::string_view path, std::string_view text) { return WriteFileWhole(path, text); }

}  // namespace tx
