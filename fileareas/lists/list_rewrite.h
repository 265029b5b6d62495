// The frame in which every text or record list is rewritten: the status
// line, the list made sure to exist, the old list read and a temporary
// beside it written, each through a buffer of 64 KB (a few system calls for
// a list of thousands of lines), and at the end the temporary put in the old
// list's place in one step.
//
// The temporary is complete and on the disk before it takes the list's name;
// the old list is never deleted first. The new list keeps the attributes the
// old one had (read-only, hidden, system, archive), so that a sysop's
// setting survives the update. Nothing is replaced when the run met an
// unexpected error before (the temporary stays), nor when reading the list
// or writing the temporary failed ("Cannot update", the old list whole).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/buffered_file.h"
#include "fileareas/lists/list_writer.h"
#include "runcontrol/run_context.h"

namespace tx {

class ListRewrite {
 public:
  static constexpr int32_t kBufferSize = 65536;

  ListRewrite(RunContext& ctx, std::string path, std::string tempPath)
      : ctx_(ctx), path_(std::move(path)), temp_(std::move(tempPath)) {}
  ListRewrite(const ListRewrite&) = delete;
  ListRewrite& operator=(const ListRewrite&) = delete;

  // Shows "Checking" + kind + path, creates the list when it is missing and
  // opens it and the temporary. False: the list is skipped, the failure
  // reported and counted.
  bool Begin(std::string_view kind);

  BufferedFile& In() { return in_; }
  ListWriter& Out() { return out_; }
  const std::string& Path() const { return path_; }

  // Closes both files and puts the new list in place, deletes the list when
  // nothing was written to it, or leaves everything when `readError` (the
  // error that ended the reading, 0: none) or an earlier error of the run
  // says so. `extraAttributes` are given to the new list besides the old
  // list's own.
  void Finish(int readError, uint16_t extraAttributes = 0);

 private:
  void CannotUpdate(int code);
  void RemoveTemporary();

  RunContext& ctx_;
  std::string path_;
  std::string temp_;
  uint16_t attributes_ = 0;
  BufferedFile in_;
  ListWriter out_;
};

// The path with the extension of its last component replaced ("$$$"), or
// added when it has none.
std::string WithExtension(std::string_view path, std::string_view extension);

}  // namespace tx
