// Every index reader of nlquery on files made of the input: its lookups and
// its whole check must end with messages, never a crash, a hang or a huge
// allocation.
//
// Input: byte 0 picks the reader (in compile order: MD FD V7 GE MC TM RA),
// bytes 1-8 the address to look up (four 16-bit little-endian words), then
// files, each a byte naming it (an index into kNames), a 16-bit
// little-endian length and that many bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "query/readers.h"
#include "query/source.h"

namespace {

const char* const kNames[] = {
    "NODEX.NDX",    "NODEX.DAT",    "SYSOP.NDX",    "FIDOUSER.LST", "INCLUDED.V7", "NODELIST.FDX", "USERLIST.FDX",
    "PHONE.FDX",    "PHONE.FDA",    "FDNODE.FDA",   "FDNET.PVT",    "FDPOINT.PVT", "INCLUDED.FD",  "goldnode.gxn",
    "goldnode.gxa", "goldnode.gxl", "goldnode.nix", "goldnode.aix", "goldnode.lix", "INCLUDED.GE", "MDNAMES.NDX",
    "MDOOR.NDX",    "FILEIDX.MDX",  "MDPOINTS.LST", "INCLUDED.MD",  "NODEX.MMI",   "NODEX.MMN",    "INCLUDED.MC",
    "NODEIDX.RA",   "NODEINC.RA",   "TM-NODE.IDX",  "TM-NODE.INC",  "NODELIST.130", "POINTS.130",  "REGION24.130",
};
constexpr size_t kNameCount = sizeof kNames / sizeof kNames[0];

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  const auto& readers = tx::query::IndexReaders();
  const tx::query::IndexReader& reader = readers[data[0] % readers.size()];
  tx::query::Address where{Word(data + 1), Word(data + 3), Word(data + 5), Word(data + 7)};
  tx::query::MemoryFiles files;
  for (size_t at = 9; at + 3 <= size;) {
    const char* name = kNames[data[at] % kNameCount];
    size_t length = Word(data + at + 1);
    at += 3;
    if (length > size - at) length = size - at;
    files.Add(name, std::string(reinterpret_cast<const char*>(data + at), length), 0);
    at += length;
  }
  if (!reader.Present(files)) return 0;
  tx::query::LookupResult byAddress, byName;
  reader.FindAddress(files, where, byAddress);
  if (reader.FindName != nullptr) reader.FindName(files, "John Smith", byName);
  tx::query::CheckReport report;
  reader.Check(files, report);
  return 0;
}
