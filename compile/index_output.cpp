/*
 * Files wait in a list between Add and Commit. Commit and Discard both empty it, so the same
 * object can serve the next index.
 */
#include "compile/index_output.h"

#include <vector>

#include "common/errors.h"
#include "common/fileops.h"

namespace tx {

std::string IndexOutput::Add(std::string_view finalPath, OutputFile::NameCase nameCase) {
  OutputFile& file = files_.emplace_back();
  int rc = file.Create(finalPath, nameCase);
  if (rc != 0) GetFileErrorHandler()(rc, finalPath);
  // Without a pending temporary the writer gets the final path itself, and Commit has nothing to
  // rename for it.
  return file.Pending() ? file.TempPath() : std::string(finalPath);
}

void IndexOutput::Drop(std::string_view finalPath) {
  std::erase_if(files_, [finalPath](const OutputFile& file) { return file.FinalPath() == finalPath; });
  dropped_.emplace_back(finalPath);
}

int IndexOutput::Commit() {
  int error = 0;
  for (OutputFile& file : files_) {
    if (error == 0 && file.Pending()) {
      error = file.Commit();
      if (error != 0) GetFileErrorHandler()(error, file.FinalPath());
    }
    file.Discard();
  }
  // Deletions come last, so a failed rename leaves the dropped files in place too.
  if (error == 0)
    for (const std::string& path : dropped_) FileDelete(path);
  files_.clear();
  dropped_.clear();
  return error;
}

void IndexOutput::Discard() {
  files_.clear();
  dropped_.clear();
}

}  // namespace tx
