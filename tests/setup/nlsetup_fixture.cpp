/*
 * Fixture and readers behind the nlsetup tests. SetUp puts a link to the built program and a copy
 * of its language file into a scratch directory, which Nlsetup() then presents to the program as
 * drive C:. After a run, Bin() fetches the TARNIX.BIN it saved in that root, and U16, I32, Chars
 * and Pascal pick fields out of those bytes. The offset readers use at(), so an image that is too
 * short throws out_of_range.
 */
#include "tests/setup/nlsetup_fixture.h"

#include <filesystem>

namespace txtest {

void NlsetupTree::SetUp() {
  std::string program = BinDir() + "/nlsetup";
  ASSERT_TRUE(std::filesystem::exists(program)) << "nlsetup is not built: " << program;
  std::filesystem::create_symlink(program, dir.HostPath("nlsetup"));
  dir.WriteFile("nlsetup.lng", ReadHostFile(BinDir() + "/nlsetup.lng"));
}

RunResult NlsetupTree::Nlsetup(const std::vector<std::string>& args, const std::vector<std::string>& env) const {
  std::vector<std::string> argv{dir.HostPath("nlsetup")};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> full{"COMSPEC=/bin/sh", "TARNIX_DRIVE_C=" + dir.Host(), "TARNIX_HOME="};
  // The caller's entries come after the defaults, so a test can name TARNIX_HOME or COMSPEC again
  // to replace what is set here.
  full.insert(full.end(), env.begin(), env.end());
  return RunProgram(argv, full, {}, dir.Host(), 60);
}

std::vector<uint8_t> NlsetupTree::Bin() const {
  std::string bytes = dir.ReadFile("TARNIX.BIN");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<std::string> NlsetupTree::Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // Text after the last newline still counts as a line, while a final newline adds no empty one:
    // "a\nb" and "a\nb\n" both give two lines.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

uint16_t U16(const std::vector<uint8_t>& image, size_t offset) {
  return static_cast<uint16_t>(image.at(offset) | image.at(offset + 1) << 8);
}

int32_t I32(const std::vector<uint8_t>& image, size_t offset) {
  return static_cast<int32_t>(static_cast<uint32_t>(image.at(offset)) | static_cast<uint32_t>(image.at(offset + 1)) << 8 |
                              static_cast<uint32_t>(image.at(offset + 2)) << 16 |
                              static_cast<uint32_t>(image.at(offset + 3)) << 24);
}

std::string Chars(const std::vector<uint8_t>& image, size_t offset, size_t width) {
  std::string text;
  for (size_t i = 0; i < width && image.at(offset + i) != 0; ++i) text.push_back(static_cast<char>(image[offset + i]));
  return text;
}

std::string Pascal(const std::vector<uint8_t>& image, size_t offset) {
  size_t length = image.at(offset);
  return std::string(reinterpret_cast<const char*>(image.data() + offset + 1), length);
}

}  // namespace txtest
