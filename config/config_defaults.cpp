// The defaults of a new configuration and the built-in archiver fields.
#include <array>

#include "config/configfile.h"
#include "config/v7_translations.h"

namespace tx {
namespace {

struct BuiltInArchiver {
  const char* Extension;
  char Id;
  int32_t SigOffset;
  // The zero ends the text, so a signature that contains a zero byte cannot be entered here.
  const char* Signature;  // raw bytes, zero-terminated
};

// By archiver number 1..9.
constexpr std::array<BuiltInArchiver, 9> kBuiltInArchivers = {{
    {"ARC", 'A', 0, "\x1A"},
    {"ARJ", 'J', 0, "\x60\xEA"},
    {"LZH", 'L', 2, "-lh"},
    {"PAK", 'P', -2, "\xFE"},
    {"RAR", 'R', 0, "Rar!"},
    {"SQZ", 'S', 0, "HLSQZ"},
    {"UC2", 'U', 0, "UC2"},
    {"ZIP", 'Z', 0, "PK\x03\x04"},
    {"ZOO", 'O', 0, "ZOO"},
}};

}  // namespace

// All sets get the same nine rows. Swap, Program and Arguments are left alone, so a save can run
// this again without losing the configured commands.
void SetBuiltInArchiverFields(Configuration& cfg) {
  for (auto& set : cfg.Archivers) {
    for (size_t i = 0; i < kBuiltInArchivers.size(); ++i) {
      const auto& builtIn = kBuiltInArchivers[i];
      set[i].Extension = builtIn.Extension;
      set[i].ArchiverId = builtIn.Id;
      set[i].SigOffset = builtIn.SigOffset;
      set[i].Signature = builtIn.Signature;
    }
  }
}

void SetNewConfigurationDefaults(SetupConfiguration& setup) {
  // Must come first: it drops whatever setup held, lists included, and the assignments below then
  // replace single defaults.
  setup = SetupConfiguration{};
  Configuration& c = setup.Blocks;
  c.Country = 1;
  c.SysopNdx = 1;
  c.UseRouting = 1;
  c.LogLevel = 5;
  c.MaxBaud = 9600;
  c.ExeSwap = 6;
  c.ArcSwap = 14;
  c.NodelistTemplate.UpdateFlags = 7;
  SetXlatAlphabet(c.V7XlatTable);
  SetBuiltInArchiverFields(c);
}

}  // namespace tx
