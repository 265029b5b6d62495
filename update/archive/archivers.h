// The archivers: which one made an archive, where its program is, and
// running it in the work directory.
//
// The run works on its own copy of the configured unpacking and packing
// sets, where it notes the programs it has looked up and those that failed
// for lack of memory; the configuration itself stays as loaded.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/run_report.h"
#include "config/configuration.h"
#include "platform/limited_run.h"
#include "runner/exec_record.h"

namespace tx {

enum ArchiverOperation : int { kOpUnpack = 0, kOpPack = 1 };

enum ArchiverRunFlags : uint8_t {
  kRunResolved = 2,    // Program holds the full path found
  kRunNoMemory = 4,    // failed for lack of memory: not started again
};

struct ArchiverEntry {
  ArchiverDef Def;
  uint8_t RunFlags = 0;
};

class ArchiverTable {
 public:
  ArchiverTable() = default;
  explicit ArchiverTable(const Configuration& cfg);
  // number 1..9
  ArchiverEntry& Entry(int operation, int number) { return sets_[operation][static_cast<size_t>(number - 1)]; }

 private:
  std::array<std::array<ArchiverEntry, 9>, 2> sets_;
};

// The archiver a file's first bytes name (0: none): HLSQZ, Rar!, PK 3 4, ZOO,
// UC2, -lh at offset 2, 0x60 0xEA, 0x1A; else 0xFE two bytes before the end.
int SignatureArchiver(std::string_view path);

// The entry of the set that handles a file, by its signature or else by its
// extension (a letter and two digits, or the archiver's own extension).
// `number` is set whenever an archiver was named; `reason` says why an entry
// could not be used.
ArchiverEntry* DetectArchiver(ArchiverTable& table, std::string_view path, int operation, int& number,
                              std::string& reason);
ArchiverEntry* ResolveArchiver(ArchiverTable& table, int number, int operation, std::string& reason);

// What a run of an archiver needs besides the table.
struct ArchiverSettings {
  std::string ComSpec;
  std::string TmpPath;
  int Seconds = 300;                      // time limit of one run
  uint64_t FileBytes = uint64_t{1} << 30; // largest file it may write
  uint64_t TreeBytes = uint64_t{1} << 30; // most it may unpack into the work directory
};

// Runs the archiver for an archive: operation 0 unpacks it into the work
// directory (after which only plain files are left there), 1 packs `files`
// into it. True on success; otherwise the record says why (ReportUnpackRun
// or ReportRun writes it). The names of entries the archive held that were
// not plain files come back in `dropped`.
bool RunArchiver(ArchiverTable& table, const ArchiverSettings& settings, int operation, int& number,
                 std::string_view workDir, std::string_view archivePath, std::string_view files, ExecRecord& record,
                 std::vector<std::string>* dropped = nullptr);

}  // namespace tx
