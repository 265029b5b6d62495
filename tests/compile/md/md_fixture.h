// The compile phase with the Maindoor index on a scratch tree, and what the
// tests read back from its files.
#pragma once

#include <string>
#include <vector>

#include "tests/compile/driver_fixture.h"
#include "tests/support/md_index_reader.h"

namespace txtest {

class CompileMd : public CompileTree {
 protected:
  tx::NodelistDef& AddMdList(const std::string& name, uint16_t kind = tx::kListNodelist, uint16_t zone = 2) {
    return AddList(name, kind, tx::kTargetMd, zone);
  }

  std::string File(const std::string& name) const { return dir_.ReadFile("NL/" + name); }
  MdIndexReader Names() const { return MdIndexReader(File("MDNAMES.NDX")); }
  MdIndexReader Door() const { return MdIndexReader(File("MDOOR.NDX")); }
  // The keys in tree order.
  static std::vector<std::string> Keys(const MdIndexReader& index);

  // The text of a file from an offset up to its line end.
  static std::string LineAt(const std::string& text, uint32_t offset);

  // Every MDOOR.NDX entry's pointer lands on a line of its address and kind:
  // in the list file that FILEIDX.MDX numbers for nodes, in MDPOINTS.LST for
  // points; it is the pointer of one of the MDNAMES.NDX entries of its
  // address, and every name has its address entry. Returns the number of
  // address entries checked (the placeholder's not counted).
  size_t ExpectPointersLand() const;
};

// The fields of a list line split at its commas.
std::vector<std::string> Fields(const std::string& line);

}  // namespace txtest
