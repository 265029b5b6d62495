#include "tarnix/configuration_checks.h"

#include <utility>

#include "common/exitproc.h"
#include "common/fileops.h"
#include "common/textout.h"
#include "config/configuration.h"
#include "platform/system.h"
#include "runcontrol/runstate.h"

namespace tx {
namespace {

// TEMP, else TMP, when it names an existing directory; else the root.
std::string DefaultTempDirectory() {
  for (const char* name : {"TEMP", "TMP"}) {
    std::string value = plat::GetEnvPath(name);
    if (!value.empty() && DirExists(value)) return AddBackslash(value);
  }
  return "\\";
}

void CheckListDirectory(std::string& dir, const std::string& fallback, const char* what,
                        const std::string& name) {
  if (dir.empty()) {
    dir = fallback;
  } else if (!DirExists(dir)) {
    SayLine(std::string(what) + name + " does not exist");
    ++Run.ErrorCount;
  }
}

}  // namespace

void CheckDirectory(const std::string& label, const std::string& path) {
  if (path.empty()) {
    SayLine(label + " " + path + " is undefined");
    ++Run.ErrorCount;
  } else if (!DirExists(path)) {
    SayLine("Unable to access " + label + " " + path);
    ++Run.ErrorCount;
  }
}

void CheckOverlap(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty() || !EqualNoCase(a, b)) return;
  SayLine("1All directories should have different locations");
  SayLine("1" + a + " | " + b);
  ++Run.ErrorCount;
}

void CheckConfiguredDirectories() {
  Configuration& c = Cfg;
  if (c.TmpPath.empty()) c.TmpPath = DefaultTempDirectory();
  CheckDirectory("TempPath", c.TmpPath);
  CheckDirectory("LstPath", c.LstPath);
  if (c.V7Path.empty())
    c.V7Path = c.LstPath;
  else
    CheckDirectory("V7Path", c.V7Path);
  if (c.TerPath.empty())
    c.TerPath = c.LstPath;
  else
    CheckDirectory("TermailPath", c.TerPath);
  if (c.MailerType != 0) CheckDirectory("Semaphore Path ", c.SemPath);
  if (!c.Inbound.empty()) CheckDirectory("InBound", c.Inbound);
  if (!c.Inbound2.empty()) CheckDirectory("Inbound2", c.Inbound2);
  if (!c.PopPath.empty()) CheckDirectory("PortalPath", c.PopPath);
  CheckDirectory("OldPath", c.OldPath);
  CheckDirectory("BbsPath", c.BbsPath);

  const std::pair<const std::string*, const std::string*> overlaps[] = {
      {&c.Inbound, &c.LstPath}, {&c.Inbound, &c.Inbound2}, {&c.OldPath, &c.LstPath},
      {&c.OldPath, &c.Inbound2}, {&c.OldPath, &c.BbsPath}, {&c.OldPath, &c.Inbound},
      {&c.BbsPath, &c.Inbound}, {&c.BbsPath, &c.Inbound2}, {&c.BbsPath, &c.LstPath},
  };
  for (const auto& [a, b] : overlaps) CheckOverlap(*a, *b);
  if (Run.ErrorCount > 0) Halt(114);

  for (NodelistDef& def : c.NodelistTable) {
    CheckListDirectory(def.OwnLstPath, c.LstPath, "1%Lstpath for ", def.DefName);
    CheckListDirectory(def.OwnBbsPath, c.BbsPath, "1%Bbspath for ", def.DefName);
  }
  if (Run.ErrorCount > 0) Halt(114);
}

}  // namespace tx
