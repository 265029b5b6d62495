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
#include "common/textout.h"
#include "compile/compile_driver.h"
#include "config/configuration.h"
#include "fuzz/fuzz_support.h"
#include "platform/paths.h"
#include "runcontrol/run_context.h"

namespace {

std::string hostFile;
tx::Configuration cfg;
tx::RunState run;
tx::StatusScreen screen{run};
tx::RunContext ctx{cfg, run, tx::Output(), screen};

void WriteInput(const uint8_t* data, size_t size) { fuzzsupport::WriteHostFile(hostFile, data, size); }

void Definition(const char* name, uint32_t time) {
  tx::NodelistDef def;
  def.DefName = def.ListName = name;
  def.Options = 0x81;
  def.UpdateFlags = 7;
  cfg.NodelistTable.push_back(def);
  tx::ListRun list;
  list.CurrentFile = std::string(name) + ".123";
  list.CurrentFileTime = time;
  ctx.Lists.push_back(list);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir = fuzzsupport::MapDriveToScratch("fuzz_included");
  hostFile = dir + "/INCLUDED.V7";
  cfg.LstPath = "C:\\";
  Definition("NODELIST", 0x5A8B1234u);
  Definition("POINTS", 0x8A8B1234u);  // a stamp that reads as a negative number
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    WriteInput(data, size);
    bool first = tx::IndexIsCurrent(ctx, tx::kTargetV7, "C:\\INCLUDED.V7");
    if (first != tx::IndexIsCurrent(ctx, tx::kTargetV7, "C:\\INCLUDED.V7")) abort();
    tx::WriteIncludedLists(ctx, tx::kTargetV7, "C:\\INCLUDED.V7");
    if (!tx::IndexIsCurrent(ctx, tx::kTargetV7, "C:\\INCLUDED.V7")) abort();
  } catch (const tx::ProgramExit&) {
  }
  return 0;
}
