// The fixed blocks at the front of TARNIX.BIN, field by field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "config/byte_io.h"
#include "config/configuration.h"

namespace tx {

inline constexpr uint8_t kConfigVersion = 1;
inline constexpr uint8_t kConfigPlatform = 1;  // the platform this build writes as its own
inline constexpr size_t kHeaderSize = 10;
inline constexpr char kConfigMagic[] = "Tarnix";

// The section directory: (size, absolute offset) of each table.
struct SectionPair {
  int32_t Size = 0;
  int32_t Offset = 0;
};
enum SectionPairIndex : size_t {
  kPairDialTable = 0,
  kPairModemTable = 1,
  kPairNodeTable = 2,
  kPairUnused = 3,
  kPairExecTable = 4,
  kPairNodelistTable = 5,
  kPairMagicTable = 6,
};
using SectionDirectory = std::array<SectionPair, 7>;

struct ConfigHeader {
  std::string Magic;  // the zero-terminated text at offset 0
  uint8_t Version = 0;
  uint8_t Platform = 0;
};

// "Tarnix", zeros up to offset 7, the version, the platform.
void WriteHeader(ByteWriter& out);
ConfigHeader ReadHeader(ByteReader& in);
// The magic compared without regard to case.
bool HasConfigMagic(const ConfigHeader& header);

void WriteSectionDirectory(ByteWriter& out, const SectionDirectory& directory);
SectionDirectory ReadSectionDirectory(ByteReader& in);

// One block of the fixed part after the section directory.
struct ConfigBlock {
  const char* Name;
  size_t Offset;
  size_t Size;
  bool ReadByTarnix;
  void (*Write)(ByteWriter& out, const Configuration& cfg);
  void (*Read)(ByteReader& in, Configuration& cfg);
};

// ListSummary to NodelistTemplate, in file order.
std::span<const ConfigBlock> ConfigurationBlocks();

// The single blocks that a save rewrites at the end.
void WriteListSummary(ByteWriter& out, const Configuration& cfg);
void WriteFlagNames(ByteWriter& out, const Configuration& cfg);

}  // namespace tx
