// Running an archiver in the work directory.
#include <memory>
#include <string>

#include "common/dates.h"
#include "common/fileops.h"
#include "platform/errors.h"
#include "platform/work_tree.h"
#include "runner/execute.h"
#include "update/archive/archivers.h"

namespace tx {
namespace {

// Arguments of 128 characters or more are refused, so 127 is the longest that passes.
constexpr size_t kArgumentLimit = 128;
constexpr int kErrArchiverUndefined = 121;
constexpr int kErrArgumentsTooLong = 122;
constexpr int kErrNoMemory = 8;

std::string Cut80(std::string text) {
  if (text.size() > kExecMessageWidth) text.resize(kExecMessageWidth);
  return text;
}

// The work directory may hold what an archive unpacked: its size is looked
// at now and then while the unpacker runs.
plat::RunLimits LimitsFor(const ArchiverSettings& settings, int operation, std::string_view workDir) {
  plat::RunLimits limits;
  limits.Seconds = settings.Seconds;
  limits.FileBytes = settings.FileBytes;
  if (operation == kOpUnpack && !workDir.empty() && settings.TreeBytes > 0) {
    std::string dir(workDir);
    uint64_t most = settings.TreeBytes;
    // The count is shared, so copies of the callback keep counting together.
    auto calls = std::make_shared<unsigned>(0);
    // The tree is measured on every twentieth call only, because walking it costs time. False
    // means the limit is exceeded; a TreeBytes of 0 sets no watch at all.
    limits.Watch = [dir, most, calls]() { return ++*calls % 20 != 0 || plat::TreeBytes(dir) <= most; };
  }
  return limits;
}

// A normal end leaves Message2 alone. The shift turns bytes into MB, so 1 << 30 is shown as 1024.
void StoppedText(plat::LimitedEnd end, const ArchiverSettings& settings, ExecRecord& record) {
  if (end == plat::LimitedEnd::TimeLimit)
    record.Message2 = Cut80("Stopped: no end after " + std::to_string(settings.Seconds) + " seconds");
  else if (end == plat::LimitedEnd::Watch)
    record.Message2 = Cut80("Stopped: it unpacked more than " + std::to_string(settings.TreeBytes >> 20) + " MB");
  else if (end == plat::LimitedEnd::Termination)
    record.Message2 = "Stopped: the run was asked to end";
}

}  // namespace

bool RunArchiver(ArchiverTable& table, const ArchiverSettings& settings, int operation, int& number,
                 std::string_view workDir, std::string_view archivePath, std::string_view files, ExecRecord& record,
                 std::vector<std::string>* dropped) {
  record.Clear();
  std::string reason;
  ArchiverEntry* entry = DetectArchiver(table, archivePath, operation, number, reason);
  if (entry == nullptr) {
    record.Code = kErrArchiverUndefined;
    record.Message1 = Cut80("Can't find requested archiver for " + FileNameOf(archivePath));
    record.Message2 = Cut80(reason);
    return false;
  }
  // An earlier run failed for lack of memory, so the program isn't started again with this table.
  if (entry->RunFlags & kRunNoMemory) {
    record.Code = kErrNoMemory;
    record.Message1 = Cut80(entry->Def.Program + " needs more memory to run");
    return false;
  }
  // An archive inside the work directory is passed by its bare name, as that directory is current
  // during the run. This relies on workDir ending in a separator; archives elsewhere keep their
  // full path.
  std::string archive(archivePath);
  if (!workDir.empty() && archive.size() >= workDir.size() && EqualNoCase(archive.substr(0, workDir.size()), workDir))
    archive = archive.substr(workDir.size());
  std::string arguments = entry->Def.Arguments;
  // Empty parts add no blank. Packing with "-9jq" gives, for example, "-9jq NODELIST.Z36
  // NODELIST.136".
  for (const std::string& part : {archive, std::string(files)}) {
    if (part.empty()) continue;
    if (!arguments.empty()) arguments += ' ';
    arguments += part;
  }
  if (arguments.size() >= kArgumentLimit) {
    record.Code = kErrArgumentsTooLong;
    record.Message1 = "Exec arguments take more than 128 characters";
    return false;
  }
  std::string saved;
  if (!workDir.empty()) {
    // The current directory of the work drive is remembered so that it can be restored after the
    // run.
    GetDriveDir(workDir[0], saved);
    if (int rc = ChangeDir(workDir); rc != 0) {
      record.Code = static_cast<uint16_t>(rc);
      record.Message1 = Cut80("Error changing directory, " + std::string(workDir));
      return false;
    }
  }
  // The packer must start a new archive rather than add to an old one. This comes after detection,
  // which may read the old file's signature.
  if (operation == kOpPack) FileDelete(archivePath);

  plat::LimitedEnd end = plat::LimitedEnd::Normal;
  bool ok = ExecuteLimited(settings.ComSpec, entry->Def.Program, arguments, LimitsFor(settings, operation, workDir),
                           record, end);
  StoppedText(end, settings, record);
  if (!ok) {
    if (record.Code == kErrNoMemory) {
      const std::string program = FileNameOf(entry->Def.Program);
      // Both sets are searched, and by file name alone, because one entry may hold a full path
      // while another still has the bare program name.
      for (int op : {kOpUnpack, kOpPack})
        for (int n = 1; n <= 9; ++n)
          if (EqualNoCase(FileNameOf(table.Entry(op, n).Def.Program), program)) table.Entry(op, n).RunFlags |= kRunNoMemory;
    }
    // The run failed without an error code, so whatever was written of the archive is removed.
    if (operation == kOpPack && record.Code == 0) FileDelete(archivePath);
  }
  // What the archive left that is no plain file goes unread.
  if (operation == kOpUnpack && !workDir.empty()) {
    // This also happens after a failed unpacking. The early returns above leave dropped untouched.
    std::vector<std::string> removed;
    plat::KeepOnlyPlainFiles(workDir, removed);
    if (dropped) *dropped = std::move(removed);
  }
  if (!saved.empty()) ChangeDir(saved);
  // Success takes all three: the run was carried out, no error code was recorded and the program
  // ended with errorlevel 0.
  return ok && record.Code == 0 && record.Errorlevel == 0;
}

}  // namespace tx
