// A fido tree whose board directory is described in every kind of file
// list: FILES.BBS, DESCRIPT.ION (hidden), a magic-name file with "@",
// PORTAL.OKF and a Remote Access 2.50 file base whose area 7 is the board
// directory, with last week's list, the nodediff of day 129 as a ZIP in the
// inbound and an older archive that the update retires to OldPath.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/update_fixture.h"
#include "tests/support/ra_layout.h"

namespace txtest {

// The date of the run: the Friday of day 129.
inline constexpr char kFileAreasDate[] = "2014-05-09 12:00:00";

// Length-prefixed text in a field of `width` bytes, and back.
void PutText(std::string& record, size_t at, size_t width, const std::string& text);
std::string PrefixedText(const std::string& record, size_t at);
// The lines of a text in byte order, one per line of the result.
std::string SortedLines(const std::string& text);

// A Remote Access header record with a description offset and a first
// keyword, whose other bytes hold a pattern (so that a kept record shows
// whether they survived).
std::string HeaderRecord(const std::string& name, int32_t textOffset, const std::string& keyword);
// The index record of a header record: name, upload date, keyword CRCs,
// description offset.
std::string IndexRecord(const std::string& header);
// A PORTAL.OKF record of type 2 whose kept bytes hold `kept`.
std::string PortalRecord(const std::string& name, const std::string& path, char kept);

class FileAreaTree : public UpdateTree {
 protected:
  FileAreaTree();

  static const char kFilesBbs[];
  static const char kDescriptIon[];
  static const char kMagicList[];

  // Puts the board's lists, the archives and the Remote Access files (again)
  // in their first state.
  void WriteLists() const;
  void WriteRemoteAccess() const;

  // tarnix on the day of the update, with RA naming the Remote Access directory.
  RunResult Run(const std::vector<std::string>& args) const;
};

}  // namespace txtest
