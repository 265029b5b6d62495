/*
 * Builds both forms of the list file as byte strings in memory and leaves opening, writing and
 * reporting to the caller.
 */
#include "compile/ge/ge_listfile.h"

#include <algorithm>

namespace tx {
namespace {

void PutPath(std::string& image, const std::string& path) {
  // Cutting at 79 leaves room for a closing zero: a path of 100 characters becomes 79 characters
  // and one zero byte.
  std::string field = path.substr(0, kLixPathSize - 1);
  field.resize(kLixPathSize, '\0');
  image += field;
}

void Put32(std::string& image, uint32_t v) {
  for (int i = 0; i < 4; ++i) image += static_cast<char>(v >> (8 * i));
}

}  // namespace

// The signed cast makes a date-time with its top bit set negative: 0x80000000 is written as
// -2147483648.
std::string GxlText(const std::vector<GeListEntry>& lists) {
  std::string text;
  for (const GeListEntry& list : lists)
    text += list.Path + " " + std::to_string(static_cast<int32_t>(list.Time)) + "\r\n";
  return text;
}

std::string LixImage(uint16_t listCount, const std::vector<GeListEntry>& lists, const std::string& addressFile,
                     const std::string& nameFile) {
  std::string image;
  image += static_cast<char>(listCount);
  image += static_cast<char>(listCount >> 8);
  for (size_t i = 0; i < std::min(lists.size(), kLixMaxEntries); ++i) {
    PutPath(image, lists[i].Path);
    Put32(image, lists[i].Time);
  }
  if (image.size() < kLixFilePathsOffset) image.resize(kLixFilePathsOffset, '\0');
  PutPath(image, addressFile);
  PutPath(image, nameFile);
  return image;
}

}  // namespace tx
