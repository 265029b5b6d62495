// The compile phase: finds the current file of every configured list, decides
// per index type whether it is out of date, and runs each index compiler in
// the fixed order through one skeleton.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compile/index_output.h"
#include "compile/index_table.h"
#include "compile/sort.h"
#include "config/configuration.h"
#include "mailer/freeze.h"
#include "nodelist/compile_counters.h"
#include "nodelist/parser.h"
#include "runcontrol/run_context.h"

namespace tx {

// The index bits that count when lists are looked for.
inline constexpr uint16_t kCompiledTargets = 0x67F;

// The files of the index being built: the in-use check and the clean-up work
// on whatever names stand here.
struct OutputFileRecord {
  static constexpr size_t kCapacity = 12;
  std::array<std::string, kCapacity> Names;
  void Clear() { Names = {}; }
  void Add(std::string name);
  std::vector<std::string> List() const;
};

// The list line that ReadLists hands to the handler: which list, where the
// line starts in its file and its line number, for the formats that point
// into the list files.
struct ListLine {
  const NodelistDef* Def = nullptr;
  int32_t ListNumber = 0;  // among the lists read in this compilation, from 0
  int32_t Offset = 0;      // of the line's first byte in its file
  int32_t Number = 0;      // the reader's line count, from 1
};

// What an index compiler is handed: the run (with the counters its panel
// shows), the mailer to pause, and the compile phase's own parser, sort work
// directory and output files.
struct CompileContext {
  CompileContext(RunContext& run, Mailer& mailer);
  CompileContext(const CompileContext&) = delete;
  CompileContext& operator=(const CompileContext&) = delete;

  RunContext& Run;
  const Configuration& Cfg;
  Mailer& MailerControl;
  CompileCounters& Counters;
  NodelistParser Parser;
  SortWork Work;
  OutputFileRecord Outputs;  // every file of the index, for the in-use check
  IndexOutput Output;        // the files being written, put in place at the end
  ListLine Reading;          // the line ReadLists handed over last
  uint16_t Target = 0;           // of the index being built; 0 between indexes
  uint16_t CompiledTargets = 0;  // every index begun in this phase
};

// The entry of the compile phase: the index types in their order of
// compilation.
void RunCompilePhase(RunContext& run, Mailer& mailer, std::span<const IndexType> types);

// Fills the list records of every taking-part definition; sets `missing`
// when some list file was not found. Returns the number found.
int FindListFiles(RunContext& ctx, bool& missing);
void OrderListsByDate(RunContext& ctx);

// Whether a definition takes part in compiling the target (0: any target).
bool TakesPart(const NodelistDef& def, uint16_t target);
// The directory of a definition's list, with its backslash.
std::string ListDirectory(const Configuration& cfg, const NodelistDef& def);

// The common start of an index compilation; false means skip this index.
// The old files stay where they are: they are replaced only when the new ones
// are complete (EndIndex).
bool BeginIndex(CompileContext& ctx, std::string_view separator, uint8_t defaultExclusion, uint16_t target);
bool IndexIsCurrent(const RunContext& ctx, uint16_t target, std::string_view includedFile);
void WriteIncludedLists(const RunContext& ctx, uint16_t target, std::string_view includedFile);
// True when the file does not exist or holds fewer than minimum bytes.
bool MissingOrSmall(std::string_view path, int64_t minimum);

// The reading loop of the sorting compilers: every taking-part list of the
// target through the parser; each included entry goes to the handler, with
// ctx.Reading saying where its line lies. listEnd, when given, runs after
// each list is read and its CRC checked.
using EntryHandler = std::function<void(NodelistParser& parser)>;
void ReadLists(CompileContext& ctx, uint16_t target, std::string_view code, int32_t bufferSize,
               const EntryHandler& handler, const std::function<void()>& listEnd = {});

// The common end: deletes the work file, writes the included-lists file, puts
// the index's new files in place, writes the "active for" line and resets the
// current target.
void EndIndex(CompileContext& ctx, std::string_view screenCode, uint32_t startTime, std::string_view workFile,
              uint16_t target, std::string_view includedFile);

}  // namespace tx
