// The included-lists file (INCLUDED.V7 and the like) as the up-to-date test
// reads it: any content must give an answer, never a crash or a hang, and
// the file the compiler writes must read back as current.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/errors.h"
#include "common/exitproc.h"
#include "compile/compile_driver.h"
#include "config/configuration.h"
#include "fuzz/fuzz_support.h"
#include "platform/paths.h"

namespace {

std::string hostFile;

void WriteInput(const uint8_t* data, size_t size) { fuzzsupport::WriteHostFile(hostFile, data, size); }

void Definition(const char* name, uint32_t time) {
  tx::NodelistDef def;
  def.DefName = def.ListName = name;
  def.CurrentFile = std::string(name) + ".123";
  def.CurrentFileTime = time;
  def.Options = 0x81;
  def.UpdateFlags = 7;
  tx::Cfg.NodelistTable.push_back(def);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir = fuzzsupport::MapDriveToScratch("fuzz_included");
  hostFile = dir + "/INCLUDED.V7";
  tx::Cfg.LstPath = "C:\\";
  Definition("NODELIST", 0x5A8B1234u);
  Definition("POINTS", 0x8A8B1234u);  // a stamp that reads as a negative number
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    WriteInput(data, size);
    bool first = tx::IndexIsCurrent(tx::kTargetV7, "C:\\INCLUDED.V7");
    if (first != tx::IndexIsCurrent(tx::kTargetV7, "C:\\INCLUDED.V7")) abort();
    tx::WriteIncludedLists(tx::kTargetV7, "C:\\INCLUDED.V7");
    if (!tx::IndexIsCurrent(tx::kTargetV7, "C:\\INCLUDED.V7")) abort();
  } catch (const tx::ProgramExit&) {
  }
  return 0;
}
