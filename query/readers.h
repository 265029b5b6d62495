// The readers of the seven index types, one row each, in the order the
// compile phase builds them.
#pragma once

#include <string_view>
#include <vector>

#include "query/address.h"
#include "query/results.h"
#include "query/source.h"

namespace tx::query {

struct IndexReader {
  const char* Code;   // "V7", as the index switches name it
  const char* Title;  // "Version7"
  // Whether the files of this index are there.
  bool (*Present)(Files& files);
  void (*FindAddress)(Files& files, const Address& where, LookupResult& result);
  // nullptr: the index has no names (a section index).
  void (*FindName)(Files& files, std::string_view name, LookupResult& result);
  void (*Check)(Files& files, CheckReport& report);
};

const std::vector<IndexReader>& IndexReaders();
// By code, any letter case; nullptr when there is none.
const IndexReader* FindIndexReader(std::string_view code);

// The rows (each in the reader's own file).
extern const IndexReader kMaindoorReader;
extern const IndexReader kFrontdoorReader;
extern const IndexReader kVersion7Reader;
extern const IndexReader kGoldEdReader;
extern const IndexReader kMcMailReader;
extern const IndexReader kTermailReader;
extern const IndexReader kRemoteAccessReader;

}  // namespace tx::query
