/*
 * Completes the directories of the loaded configuration and checks them against the file system. A
 * problem prints its line and raises run.ErrorCount instead of stopping, so one run can report
 * several. The count is tested twice, after the global directories and after the nodelist
 * definitions, which come second because they inherit global paths.
 */
#include "tarnix/configuration_checks.h"

#include <utility>

#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "common/textout.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace tx {
namespace {

// TEMP, else TMP, else the host's own TMPDIR, when it names an existing
// directory; else /tmp. The root of the current drive comes last only: on
// this host it is rarely writable. /tmp is shared, which the sort's work
// files allow for: they are never created through a symbolic link.
std::string DefaultTempDirectory() {
  for (const char* name : {"TEMP", "TMP", "TMPDIR"}) {
    std::string value = plat::GetEnvPath(name);
    if (!value.empty() && DirExists(value)) return AddBackslash(value);
  }
  std::string tmp = UpperCase(plat::HostToDos("/tmp"));
  if (!tmp.empty() && DirExists(tmp)) return AddBackslash(tmp);
  // Returned untested; CheckConfiguredDirectories checks the result like a configured path.
  return "\\";
}

void CheckListDirectory(RunState& run, std::string& dir, const std::string& fallback, const char* what,
                        const std::string& name) {
  // Changes dir in place. The fallback needs no test here, since the caller has already checked it
  // and would have halted.
  if (dir.empty()) {
    dir = fallback;
  } else if (!DirExists(dir)) {
    SayLine(std::string(what) + name + " does not exist");
    ++run.ErrorCount;
  }
}

}  // namespace

void CheckDirectory(RunState& run, const std::string& label, const std::string& path) {
  if (path.empty()) {
    SayLine(label + " " + path + " is undefined");
    ++run.ErrorCount;
  } else if (!DirExists(path)) {
    SayLine("Unable to access " + label + " " + path);
    ++run.ErrorCount;
  }
}

void CheckOverlap(RunState& run, const std::string& a, const std::string& b) {
  // Optional directories may both be unset, so empty paths never count as equal. Case makes no
  // difference.
  if (a.empty() || b.empty() || !EqualNoCase(a, b)) return;
  SayLine("1All directories should have different locations");
  SayLine("1" + a + " | " + b);
  ++run.ErrorCount;
}

void CheckConfiguredDirectories(Configuration& c, RunState& run) {
  if (c.TmpPath.empty()) c.TmpPath = DefaultTempDirectory();
  CheckDirectory(run, "TempPath", c.TmpPath);
  CheckDirectory(run, "LstPath", c.LstPath);
  // An unset V7Path takes LstPath, which was checked just above, so only a path of its own is
  // tested. TerPath works the same way.
  if (c.V7Path.empty())
    c.V7Path = c.LstPath;
  else
    CheckDirectory(run, "V7Path", c.V7Path);
  if (c.TerPath.empty())
    c.TerPath = c.LstPath;
  else
    CheckDirectory(run, "TermailPath", c.TerPath);
  // With a MailerType other than 0 an empty SemPath is an error; with 0 it is not looked at.
  if (c.MailerType != 0) CheckDirectory(run, "Semaphore Path ", c.SemPath);
  if (!c.Inbound.empty()) CheckDirectory(run, "InBound", c.Inbound);
  if (!c.Inbound2.empty()) CheckDirectory(run, "Inbound2", c.Inbound2);
  if (!c.PopPath.empty()) CheckDirectory(run, "PortalPath", c.PopPath);
  CheckDirectory(run, "OldPath", c.OldPath);
  CheckDirectory(run, "BbsPath", c.BbsPath);

  // Each equal pair counts its own error: the same path for OldPath, LstPath and BbsPath gives
  // three. V7Path and TerPath are not compared, since by default they equal LstPath.
  const std::pair<const std::string*, const std::string*> overlaps[] = {
      {&c.Inbound, &c.LstPath}, {&c.Inbound, &c.Inbound2}, {&c.OldPath, &c.LstPath},
      {&c.OldPath, &c.Inbound2}, {&c.OldPath, &c.BbsPath}, {&c.OldPath, &c.Inbound},
      {&c.BbsPath, &c.Inbound}, {&c.BbsPath, &c.Inbound2}, {&c.BbsPath, &c.LstPath},
  };
  for (const auto& [a, b] : overlaps) CheckOverlap(run, *a, *b);
  // The count belongs to the whole run, so an error counted before this function was called ends
  // the program here too.
  if (run.ErrorCount > 0) Halt(kExitConfiguration);

  for (NodelistDef& def : c.NodelistTable) {
    CheckListDirectory(run, def.OwnLstPath, c.LstPath, "1%Lstpath for ", def.DefName);
    CheckListDirectory(run, def.OwnBbsPath, c.BbsPath, "1%Bbspath for ", def.DefName);
  }
  if (run.ErrorCount > 0) Halt(kExitConfiguration);
}

}  // namespace tx
