// TARNIX.BIN: loading it in tarnix, reading and writing it in nlsetup.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "config/configuration.h"

namespace tx {

// Offsets of the fixed blocks in the file.
inline constexpr int kHeaderOffset = 0;
inline constexpr int kSectionDirectoryOffset = 10;
inline constexpr int kListSummaryOffset = 66;
inline constexpr int kFlagNamesOffset = 74;
inline constexpr int kArchiversOffset = 1226;
inline constexpr int kSwapOptionsOffset = 7742;
inline constexpr int kPathsOffset = 7746;
inline constexpr int kDialOptionsOffset = 8870;
inline constexpr int kSwitchesOffset = 8920;
inline constexpr int kV7XlatTableOffset = 8948;
inline constexpr int kReservedBlockOffset = 9460;
inline constexpr int kNodelistTemplateOffset = 10092;
inline constexpr int kVariablePartOffset = 10703;

// Sizes of the records of the lists.
inline constexpr int kNodelistDefSize = 611;
inline constexpr int kExecEntrySize = 90;
inline constexpr int kMagicEntrySize = 82;
inline constexpr int kArchiverDefSize = 181;

enum class DecodeResult {
  Ok,
  BadMagic,     // not "Tarnix"
  BadVersion,   // version byte not 1
  BadPlatform,  // platform byte not 1
  Damaged,      // truncated, a section outside the file, or a table whose lengths run past it
};

// Decodes a whole TARNIX.BIN image into a configuration, as tarnix reads it:
// the fixed blocks and the six tables located by the section directory. Never
// reads outside the image nor allocates what the image merely claims.
DecodeResult DecodeConfiguration(std::span<const uint8_t> image, Configuration& cfg);
// The same, naming what is wrong with a damaged image.
DecodeResult DecodeConfiguration(std::span<const uint8_t> image, Configuration& cfg, std::string& fault);

// Why a file of `fileSize` bytes cannot be a TARNIX.BIN that tarnix loads
// (empty when it can): more than kMaxConfigFileSize, or an image that does
// not decode.
std::string ConfigurationFault(std::span<const uint8_t> image, uint64_t fileSize);

// tarnix: loads the file into cfg, retrying ten times while it is locked
// (about two seconds apart); every failure writes its line, adds one to
// errorCount (the run's ErrorCount) and ends the program (Halt) with the exit
// code of the run control: 114 missing, unreadable or damaged, 120 locked, 0
// another version or platform. The instance lock is the caller's, after this.
void LoadConfiguration(std::string_view path, Configuration& cfg, uint16_t& errorCount);

// What nlsetup needs from its user interface while it reads or writes.
class ConfigPrompts {
 public:
  virtual ~ConfigPrompts() = default;
  // The "Waiting" box for a locked file, text plus the number of failed
  // attempts; false when the user answered Esc. Asked after every failed
  // attempt; the next attempt follows about a second after it returns.
  virtual bool KeepWaiting(const std::string& text, int attempts) = 0;
  // The "Warning" box asked after Esc while saving; true when the user
  // pressed Esc again (the save is abandoned).
  virtual bool ConfirmAbandon(const std::string& text) = 0;
  // A conflict found while a table is compiled: the title text ("Dial:",
  // "Flags:", "Incl/Excl:" ...), what the conflict is, and the entry.
  enum class Conflict { Different, InvalidAddress };
  virtual void TableConflict(const std::string& title, Conflict what, const std::string& entry) = 0;
  // The three steps of the save (1, 2, 3), for the progress window.
  virtual void SaveStep(int step) {}
};

// The defaults of a new configuration (blocks zero, then Country 1, SysopNdx 1,
// UseRouting 1, stored LogLevel 5, MaxBaud 9600, ExeSwap 6, ArcSwap 14,
// template UpdateFlags 7, the alphabet of V7XlatTable, the built-in archiver
// fields).
void SetNewConfigurationDefaults(SetupConfiguration& setup);

// Writes the built-in extension, identifier, signature offset and signature
// of the nine archivers into all four arrays.
void SetBuiltInArchiverFields(Configuration& cfg);

// nlsetup: false when the file does not exist or the user gave up waiting
// (or it cannot be opened for another reason than a lock, after a line), and
// when it is damaged: then `damage` names the fault and nothing was taken
// over. Sets `changed` when the file came from another platform. A file of
// another version ends the program (exit code 0).
bool ReadBinaryConfiguration(std::string_view path, SetupConfiguration& setup, ConfigPrompts& ui,
                             bool& changed, std::string* damage = nullptr);

// nlsetup: compiles the tables and writes the whole file; false when the user
// abandoned the save, or the file could not be opened (other than locked) or
// written, after a line. A compiled table over its limit, or a file larger
// than tarnix loads, ends the program after its lines (exit code 0), leaving
// the old file as it was. The new file is written under a temporary name and
// renamed over the old one while the old one is locked, so that a crash or a
// full disk leaves the old file or the new one, never a part of one.
bool WriteBinaryConfiguration(std::string_view path, SetupConfiguration& setup, ConfigPrompts& ui);

}  // namespace tx
