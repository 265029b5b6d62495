// TARNIX.DAT as the next run reads it: any bytes after the identification
// line. Every line taken must write back as a line that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/errors.h"
#include "common/exitproc.h"
#include "fuzz/fuzz_support.h"
#include "update/files/state_file.h"

namespace {

std::string dir;
constexpr char kIdentification[] = "Tarnix 2.03i OS2";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dir = fuzzsupport::MapDriveToScratch("fuzz_state_file");
  tx::SetFileErrorHandler(tx::SilentReporter);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = std::string(kIdentification) + "\r\n";
  text.append(reinterpret_cast<const char*>(data), size);
  fuzzsupport::WriteHostFile(dir + "/TARNIX.DAT", reinterpret_cast<const uint8_t*>(text.data()), text.size());
  try {
    tx::FileList known;
    tx::ReadState("C:\\TARNIX.DAT", kIdentification, known);
    for (tx::FileNode* node = known.Newest(); node; node = node->NextFile()) {
      if (node->File.FileName.empty() || node->File.FileName.size() > 12) abort();
      tx::NodelistFile again;
      if (!tx::ParseStateLine(tx::StateLine(node->File), again) || !(again == node->File)) abort();
    }
    // The same bytes as one line.
    tx::NodelistFile file;
    if (tx::ParseStateLine(std::string_view(reinterpret_cast<const char*>(data), size), file)) {
      tx::NodelistFile again;
      if (!tx::ParseStateLine(tx::StateLine(file), again) || !(again == file)) abort();
    }
  } catch (const tx::ProgramExit&) {
    abort();
  }
  return 0;
}
