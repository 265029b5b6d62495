// The passes of the GoldEd compiler after the names are merged: the node
// records from the name file, and the address file from the merged nodes.
#pragma once

#include <cstdint>
#include <string_view>

#include "compile/sort.h"

namespace tx {

// Reads the name file record by record, numbering from 0, writes a node
// record of each to the stream of the node sort and returns the number of
// node runs.
int SortGeNodes(const ExternalSort& nodeSort, std::string_view nameFile);

// Writes the low 16 bits of the record number of each of `count` merged
// node records of `workFile` to the address file (an empty file for none)
// and deletes the work file.
int WriteGeAddressFile(std::string_view workFile, uint32_t count, std::string_view addressFile);

}  // namespace tx
