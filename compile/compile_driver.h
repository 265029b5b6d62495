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
// target through the parser; each included entry goes to the handler.
using EntryHandler = std::function<void(NodelistParser& parser)>;
void ReadLists(CompileContext& ctx, uint16_t target, std::string_view code, int32_t bufferSize,
               const EntryHandler& handler);

// One line of a list as the reading loop hands it on, after the parser.
struct ListLine {
  const NodelistDef* Def = nullptr;
  const ListRun* List = nullptr;
  const char* Text = nullptr;  // as read, line end cut, zero-terminated
  size_t Length = 0;
  int32_t Offset = 0;          // where the line begins in its file
  int32_t Number = 0;          // counted from 1, comment lines included
  bool Included = false;       // the parser's answer
  bool Malformed = false;      // not included, and the parser's status says why
  std::string_view View() const { return {Text, Length}; }
};

// What the loop does after a line: go on, or stop reading altogether (the
// rest of this list and every later list stay unread, and the list cut short
// gets no CRC check).
enum class AfterLine { Go, Stop };

// The reading loop with every hook a compiler may need.
struct ListReading {
  std::string_view Code;  // of the "including" line
  int32_t BufferSize = 32 * 1024;
  // Malformed lines are reported (two lines and a warning each) or skipped.
  bool ReportMalformed = true;
  // Before each taking-part definition of the target in table order, found,
  // missing or unreadable (ListRun says which); false leaves it unread. A
  // list without a readable file is never read. Empty: every found list is
  // read.
  std::function<bool(const NodelistDef& def, const ListRun& list)> BeforeList;
  // Every line but one too long for the buffer, included or not.
  std::function<AfterLine(NodelistParser& parser, const ListLine& line)> OnLine;
  // After each list that was read, its CRC checked.
  std::function<void(const NodelistDef& def, const ListRun& list)> AfterList;
};
void ReadListsWith(CompileContext& ctx, uint16_t target, const ListReading& reading);

// Whether a DOS path names an existing file whose host name is exactly the
// path's last component, in that case: for readers of this host that open a
// file by a name of their own case.
bool HostFileHasExactName(std::string_view dosPath);
// Whether two DOS paths lead to the same host file.
bool SameHostFile(std::string_view a, std::string_view b);

// The common end: deletes the work file, writes the included-lists file, puts
// the index's new files in place, writes the "active for" line and resets the
// current target. An index without a work file or without an included-lists
// file passes an empty name.
void EndIndex(CompileContext& ctx, std::string_view screenCode, uint32_t startTime, std::string_view workFile,
              uint16_t target, std::string_view includedFile);

}  // namespace tx
