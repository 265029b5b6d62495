// The files of the index being built, replaced together.
//
// Each file is written under a temporary name beside its own (OutputFile)
// and put in place by Commit only once every one is complete, in the order
// they were added; the driver adds the included-lists file last, so a run
// that ends between two renames leaves a stale included-lists file and the
// next run builds the index again. Files of the index that this compilation
// does not write (SYSOP.NDX without SysopNdx) are dropped at the commit. An
// index that ends early (an error, Halt) leaves every old file in place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/output_file.h"

namespace tx {

class IndexOutput {
 public:
  // Makes the temporary of a file and returns the path its writer writes to.
  // A temporary that cannot be made goes to the file error handler, as a
  // file that cannot be created does.
  // With NameCase::Exact the file is put in place under exactly the name
  // given, and files of the same name in another case are removed.
  std::string Add(std::string_view finalPath, OutputFile::NameCase nameCase = OutputFile::NameCase::Matched);
  // A file of the index that this compilation leaves out (deleted at the
  // commit); a temporary already made for it is removed now.
  void Drop(std::string_view finalPath);

  // Puts every file in place and deletes the dropped ones. The first error
  // goes to the file error handler with the final name and is returned; the
  // files not yet in place keep their old contents.
  int Commit();
  // Removes every temporary; the old files stay.
  void Discard();

 private:
  std::vector<OutputFile> files_;
  std::vector<std::string> dropped_;
};

}  // namespace tx
