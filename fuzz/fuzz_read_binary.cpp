// nlsetup's reader of TARNIX.BIN on any file.
//
// The reader must take any file without a crash or a hang, and what it took
// must survive a save and a second read unchanged.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/exitproc.h"
#include "config/config_image.h"
#include "config/configfile.h"
#include "fuzz/fuzz_support.h"
#include "setup/actions/text_writer.h"
#include "platform/paths.h"

namespace {

std::string hostFile;

// Never waits and never abandons anything: a fuzz run has nobody to ask.
class NoPrompts : public tx::ConfigPrompts {
 public:
  bool KeepWaiting(const std::string&, int) override { return false; }
  bool ConfirmAbandon(const std::string&) override { return true; }
  void TableConflict(const std::string&, Conflict, const std::string&) override {}
};

void WriteInput(const uint8_t* data, size_t size) { fuzzsupport::WriteHostFile(hostFile, data, size); }

bool SameLists(const tx::SetupConfiguration& a, const tx::SetupConfiguration& b) {
  return a.Modems == b.Modems && a.Dials == b.Dials && a.Costs == b.Costs && a.Overrides == b.Overrides &&
         a.InclExcl == b.InclExcl && a.Translations == b.Translations && a.Blocks.ExecTable == b.Blocks.ExecTable &&
         a.Blocks.MagicTable == b.Blocks.MagicTable && a.Blocks.NodelistTable == b.Blocks.NodelistTable &&
         a.Blocks.NodelistTemplate == b.Blocks.NodelistTemplate && a.Blocks.LstPath == b.Blocks.LstPath &&
         a.Blocks.Archivers == b.Blocks.Archivers;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir = fuzzsupport::MapDriveToScratch("fuzz_read_binary");
  hostFile = dir + "/TARNIX.BIN";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteInput(data, size);
  NoPrompts ui;
  tx::SetupConfiguration setup;
  tx::SetNewConfigurationDefaults(setup);
  bool changed = false;
  try {
    const tx::SetupConfiguration before = setup;
    std::string damage;
    if (!tx::ReadBinaryConfiguration("C:\\TARNIX.BIN", setup, ui, changed, &damage)) {
      // The file exists: only a damaged one is refused, named, and nothing of
      // it taken over.
      if (damage.empty() || !(setup == before)) abort();
      return 0;
    }
  } catch (const tx::ProgramExit& exit) {
    if (exit.code != 0) abort();  // another version: the only way out
    return 0;
  }
  // The export takes whatever the reader took.
  (void)tx::TextConfiguration(setup);
  try {
    tx::SetupConfiguration saved = setup;
    const std::vector<uint8_t> image = tx::BuildConfigurationImage(saved, ui);
    tx::SetupConfiguration again;
    tx::SetNewConfigurationDefaults(again);
    bool changedAgain = false;
    if (tx::ParseSetupImage(image, again, changedAgain) != tx::SetupImageResult::Loaded || changedAgain) abort();
    if (!SameLists(again, setup)) abort();
  } catch (const tx::ProgramExit& exit) {
    if (exit.code != 0) abort();  // a table over its limit
  }
  return 0;
}
