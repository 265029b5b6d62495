// The language file loader on any file.
//
// A file it refuses ends the program with exit code 0 after its message and
// leaves nothing loaded; a file it takes yields texts of at most 255
// characters for any number.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/exitproc.h"
#include "common/textout.h"
#include "fuzz/fuzz_support.h"
#include "platform/paths.h"
#include "setup/language/language.h"

namespace {

std::string hostFile;

class Discard : public tx::TextSink {
 public:
  void Write(std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir = fuzzsupport::MapDriveToScratch("fuzz_language");
  hostFile = dir + "/NLSETUP.LNG";
  static Discard discard;
  tx::SetOutput(&discard);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::WriteHostFile(hostFile, data, size);

  bool loaded = true;
  try {
    tx::LoadLanguageFile("C:\\NLSETUP.LNG");
  } catch (const tx::ProgramExit& exit) {
    if (exit.code != 0) abort();
    loaded = false;
  }
  for (int table = 1; table <= 3; ++table)
    for (int number : {1, 2, 5, 10, 100, 255, 256, 65535}) {
      std::string text = tx::Text(table, number);
      if (text.size() > 255 || (!loaded && !text.empty())) abort();
    }
  (void)tx::FindText(std::span<const uint8_t>(data, size), 1);
  return 0;
}
