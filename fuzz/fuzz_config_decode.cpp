// tarnix's decoder of TARNIX.BIN on any bytes.
//
// Whatever the image, the decoder answers with a result and, when it accepts
// the image, hands out tables that stay inside what the image held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "common/exitproc.h"
#include "config/compiled_tables.h"
#include "config/configfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> image(data, size);
  tx::Configuration cfg;
  try {
    if (tx::DecodeConfiguration(image, cfg) != tx::DecodeResult::Ok) return 0;
  } catch (const tx::ProgramExit&) {
    abort();  // decoding never ends the program
  }
  const auto& dial = cfg.DialTable;
  for (int32_t position : dial.Index)
    if (position < -1 || position >= static_cast<int32_t>(dial.Entries.size())) abort();
  if (cfg.ExecTable.size() * 90 > size || cfg.MagicTable.size() * 82 > size || cfg.NodelistTable.size() * 611 > size)
    abort();
  if (dial.Entries.size() * 24 > size || cfg.NodeTable.size() * 24 > size || cfg.ModemTable.size() * 10 > size)
    abort();
  // A decoded dial table encodes to a section that decodes to the same table.
  try {
    const auto bytes = tx::EncodeDialTable(dial);
    tx::DialTableData again;
    if (!tx::DecodeDialTable(bytes, again) || !(again == dial)) abort();
  } catch (const tx::ProgramExit&) {
    // Larger than nlsetup would ever have written.
  }
  return 0;
}
