// The recognition of a found file with its header parser: a plain list or
// nodediff of any content and a name made from the input, with and without
// the day number taken from the extension, at a coming Friday from the input.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/dates.h"
#include "common/errors.h"
#include "common/exitproc.h"
#include "config/configfile.h"
#include "fuzz/fuzz_support.h"
#include "runcontrol/run_context.h"
#include "update/driver.h"
#include "update/recognition.h"

namespace {

std::string dir;

class NullSink : public tx::TextSink {
 public:
  void Write(std::string_view) override {}
};

// Characters a directory search reports in a name.
char NameCharacter(uint8_t byte) {
  static const char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_$!";
  return kChars[byte % (sizeof kChars - 1)];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dir = fuzzsupport::MapDriveToScratch("fuzz_recognition");
  tx::SetFileErrorHandler(tx::SilentReporter);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  tx::Configuration cfg;
  tx::SetBuiltInArchiverFields(cfg);
  cfg.LstPath = "C:\\";
  tx::NodelistDef def;
  def.DefName = "Net";
  def.ListName = "NODELIST";
  def.DiffName = "NODEDIFF";
  def.UpdateFlags = 7;
  def.ArchiveFlags = (data[0] & 1) ? 0x20 : 0;
  cfg.NodelistTable.push_back(def);
  tx::RunState run;
  run.ReleaseDay = tx::DateToJulian(1990, 1, 5) + 7 * static_cast<int32_t>(data[1] << 8 | data[2]);
  NullSink sink;
  tx::StatusScreen screen(run);
  tx::RunContext ctx(cfg, run, sink, screen);
  const int kind = (data[0] & 2) ? 2 : 1;
  std::string name = kind == 1 ? "NODELIST." : "NODEDIFF.";
  for (int i = 3; i < 6; ++i) name += NameCharacter(data[i]);
  const uint32_t stamp = static_cast<uint32_t>(data[6]) << 24 | static_cast<uint32_t>(data[7]) << 16;
  fuzzsupport::WriteHostFile(dir + "/" + name, data + 8, size - 8);
  try {
    tx::UpdateContext u(ctx);
    tx::SelectDefinition(u, cfg.NodelistTable[0]);
    tx::NodelistFile file;
    file.FileName = name;
    file.FileTime = stamp;
    tx::RecognisePlainFile(u, file, kind, "C:\\");
    int y = 0, m = 0, d = 0;
    tx::JulianToDate(file.DateKey, y, m, d);
    if (m < 1 || m > 12 || d < 1 || d > 31) abort();
    // The same file under a pattern and as a found name.
    (void)tx::PatternMatch(name, u.ListPattern);
    (void)tx::FoundKind(tx::Extension(name), u.Names);
  } catch (const tx::ProgramExit&) {
    abort();
  }
  return 0;
}
