// The GoldEd index in LstPath: the name file (records sorted by name, each
// with the offset of the entry's line in its list file), the address file
// (record numbers of the name file in address order) and the list file,
// with INCLUDED.GE. Current form goldnode.gxn, .gxa, .gxl; with OldGolded
// goldnode.nix, .aix, .lix.
//
// GoldED+ on Linux opens these files only under their lower-case names, so
// they are written in lower case and replace a file of the same name in any
// case; the in-use check and the up-to-date test find either case.
#pragma once

#include "compile/index_table.h"
#include "config/configuration.h"

namespace tx {

void CompileGoldEd(CompileContext& ctx);

inline constexpr IndexType kGoldEdIndex{"GE", "Ge", kTargetGe, CompileGoldEd};

}  // namespace tx
