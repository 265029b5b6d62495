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

#include "compile/index_table.h"
#include "config/configuration.h"
#include "nodelist/parser.h"

namespace tx {

// The bit set at run time in a definition whose list file was not found.
inline constexpr uint16_t kListMissing = 0x8000;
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
OutputFileRecord& OutputFiles();

// The entry of the compile phase: the index types in their order of
// compilation.
void RunCompilePhase(std::span<const IndexType> types);

// Fills the found-file fields of every taking-part definition; sets `missing`
// when some list file was not found. Returns the number found.
int FindListFiles(bool& missing);
void OrderListsByDate();

// Whether a definition takes part in compiling the target (0: any target).
bool TakesPart(const NodelistDef& def, uint16_t target);
// The directory of a definition's list, with its backslash.
std::string ListDirectory(const NodelistDef& def);

// The common start of an index compilation; false means skip this index.
bool BeginIndex(std::string_view separator, uint8_t defaultExclusion, uint16_t target);
bool IndexIsCurrent(uint16_t target, std::string_view includedFile);
void WriteIncludedLists(uint16_t target, std::string_view includedFile);
// True when the file does not exist or holds fewer than minimum bytes.
bool MissingOrSmall(std::string_view path, int64_t minimum);

// The reading loop of the sorting compilers: every taking-part list of the
// target through the parser; each included entry goes to the handler.
using EntryHandler = std::function<void(NodelistParser& parser)>;
void ReadLists(uint16_t target, std::string_view code, int32_t bufferSize, const EntryHandler& handler);

// The common end: deletes the work file, writes the included-lists file and
// the "active for" line, and resets the current target.
void EndIndex(std::string_view screenCode, uint32_t startTime, std::string_view workFile,
              uint16_t target, std::string_view includedFile);

// The parser the compilers share.
NodelistParser& Parser();
uint16_t CurrentTarget();

// Resets the phase's state (tests).
void ResetCompilePhase();

}  // namespace tx
