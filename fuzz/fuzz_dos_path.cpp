// DOS paths, wildcard patterns, command texts and terminal key input: the
// platform layer's readers of text that comes from the configuration, the
// file system and the keyboard. The input is split at its first zero byte
// into a path (or command) and a pattern.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/key_decode.h"
#include "platform/paths.h"
#include "platform/process.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Drive C: is a small tree of its own, so that resolution reads directories
  // but never the host's.
  static std::string root = (std::filesystem::temp_directory_path() / "fuzz_dos_path.XXXXXX").string();
  if (!mkdtemp(root.data())) return 0;
  std::filesystem::create_directories(root + "/fido/Nodelist");
  std::FILE* f = std::fopen((root + "/fido/Nodelist/nodelist.123").c_str(), "w");
  if (f) std::fclose(f);
  atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  });
  setenv("TARNIX_DRIVE_C", root.c_str(), 1);
  plat::ReloadDriveTable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t zero = input.find('\0');
  std::string_view path = input.substr(0, zero);
  std::string_view pattern = zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);

  std::string out;
  if (plat::ExpandPath(path, out) == 0 && (out.size() < 3 || out[1] != ':' || out[2] != '\\')) abort();
  plat::DosToHost(input, out);
  plat::TranslateCommand(path);
  plat::ShellQuote(path);
  bool matched = plat::WildcardMatch(path, pattern);
  if (matched && !plat::IsShortName(path)) abort();
  int keys[64];
  if (plat::detail::DecodeKeys(input, keys, 64) > 64) abort();
  return 0;
}
