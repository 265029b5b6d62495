// The text reader with its keyword handlers on any TARNIX.CFG.
//
// The input is the text configuration; a zero byte in it starts a second
// file, B.CFG beside it, which the first may include. Whatever the text, the
// reader must end, and every value it stored must fit its field in
// TARNIX.BIN. (The save and the export run on any configuration in the
// fuzz target of the binary reader.)
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/exitproc.h"
#include "common/textout.h"
#include "config/configfile.h"
#include "fuzz/fuzz_support.h"
#include "platform/paths.h"
#include "setup/reader/text_reader.h"

namespace {

std::string hostDir;

class Discard : public tx::TextSink {
 public:
  void Write(std::string_view) override {}
};

class NoPrompts : public tx::ConfigPrompts, public tx::ReaderPrompts {
 public:
  bool KeepWaiting(const std::string&, int) override { return false; }
  bool ConfirmAbandon(const std::string&) override { return true; }
  void TableConflict(const std::string&, Conflict, const std::string&) override {}
  void InvalidDefinition(tx::DefinitionProblem, const tx::NodelistDef&) override {}
};

void WriteFile(const std::string& name, std::string_view content) {
  fuzzsupport::WriteHostFile(hostDir + "/" + name, reinterpret_cast<const uint8_t*>(content.data()), content.size());
}

void Fits(const std::string& text, size_t width) {
  if (text.size() > width) abort();
}

void CheckWidths(const tx::SetupConfiguration& s) {
  const tx::Configuration& c = s.Blocks;
  for (const std::string* p : {&c.LstPath, &c.Inbound, &c.TmpPath, &c.V7Path, &c.SemPath, &c.TerPath, &c.BbsPath,
                               &c.Inbound2, &c.OldPath, &c.PopPath, &c.LogFile})
    Fits(*p, 79);
  Fits(c.DialDomestic, 19);
  Fits(c.DialInternational, 19);
  for (const auto& set : c.Archivers)
    for (const tx::ArchiverDef& a : set) {
      Fits(a.Program, 79);
      Fits(a.Arguments, 79);
    }
  for (const tx::NodelistDef& d : c.NodelistTable) {
    Fits(d.DefName, 31);
    for (const std::string* n : {&d.ListName, &d.ListArcName, &d.DiffName, &d.DiffArcName}) Fits(*n, 12);
    for (const std::string* t : {&d.OwnBbsPath, &d.ListDescTemplate, &d.DiffDescTemplate, &d.PreApplyCommand,
                                 &d.PostUpdateCommand})
      Fits(*t, 79);
  }
  for (const tx::ExecEntry& e : c.ExecTable) Fits(e.Command, 79);
  for (const tx::MagicEntry& m : c.MagicTable) Fits(m.File, 79);
  for (const tx::ModemSource& m : s.Modems) Fits(m.Name, 11);
  for (const tx::DialSource& d : s.Dials) {
    Fits(d.Pattern, 31);
    Fits(d.Replacement, 31);
  }
  for (const tx::CostSource& k : s.Costs) {
    Fits(k.Pattern, 31);
    Fits(k.Cost, 4);
    Fits(k.Fee, 4);
    Fits(k.Comment, 31);
    Fits(k.Code, 4);
  }
  for (const tx::NodeOverrideSource& o : s.Overrides) {
    Fits(o.Address, 31);
    Fits(o.Phone, 31);
    Fits(o.Password, 31);
    Fits(o.FlagList, 31);
  }
  for (const tx::NodeInclExclSource& n : s.InclExcl) Fits(n.Address, 31);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string dir = fuzzsupport::MapDriveToScratch("fuzz_config_text");
  hostDir = dir;
  static Discard discard;
  tx::SetOutput(&discard);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\0');
  WriteFile("TARNIX.CFG", input.substr(0, split));
  WriteFile("B.CFG", split == std::string_view::npos ? std::string_view() : input.substr(split + 1));

  tx::SetupConfiguration setup;
  tx::SetNewConfigurationDefaults(setup);
  NoPrompts prompts;
  tx::ReaderOptions options{1, 0};
  try {
    tx::ReadTextConfiguration("C:\\TARNIX.CFG", setup, prompts, options);
  } catch (const tx::ProgramExit&) {
    abort();  // the file is there: reading it never ends the program
  }
  CheckWidths(setup);
  return 0;
}
