/*
 * Derives an archive's name from a pattern, the packer's entry and the file to be packed. The
 * pattern's extension chooses between the packer's own extension and its letter with two day
 * digits; name is written only on success.
 */
#include "update/archive/archive_names.h"

#include "common/dates.h"
#include "common/fileops.h"
#include "update/files/file_names.h"

namespace tx {

bool MakeArchiveName(std::string_view archivePattern, const NodelistFile& file, const ArchiverDef* packer,
                     std::string& name) {
  int year = 0, month = 0, day = 0;
  JulianToDate(file.DateKey, year, month, day);
  const int dayOfYear = DayOfYear(year, month, day);
  const std::string base = BaseName(archivePattern), ext = Extension(archivePattern);
  if (base.find('?') != std::string::npos || packer == nullptr) return false;
  std::string newExt;
  if (ext == "===") {
    newExt = packer->Extension;
  } else if (ext == "=##") {
    // The first character isn't tested, so NODELIST.136 and an archive NODELIST.A36 both give
    // "36". Otherwise day 136 from the date key is padded to "136" and loses its first digit.
    const std::string own = Extension(file.FileName);
    if (own.size() == 3 && own[1] >= '0' && own[1] <= '9' && own[2] >= '0' && own[2] <= '9')
      newExt = std::string(1, packer->ArchiverId) + own.substr(1);
    else
      newExt = std::string(1, packer->ArchiverId) + PadNumber(dayOfYear, 3).substr(1);
  } else {
    return false;
  }
  // Files the programs make are named in upper case.
  name = UpperCase(base + "." + newExt);
  return true;
}

}  // namespace tx
