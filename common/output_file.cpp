/*
 * Carries new file content from a temporary name to its final one. A non-empty temp_ is the sole
 * mark that an object owns a temporary: Create sets it, Commit and Discard clear it, and a move
 * hands it over. Between Create and Commit the caller opens TempPath() and writes it.
 * WriteFileWhole runs that sequence for bytes already in memory, while RemoveLeftoverTemporaries
 * goes by name pattern alone and needs no object.
 */
#include "common/output_file.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include "common/fileops.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/system.h"

namespace tx {
namespace {

// Names are tried from a point that differs from process to process, so that
// two programs writing into one directory rarely meet on a name; the create
// itself refuses a name that exists.
std::string TemporaryName(unsigned number) {
  char name[16];
  // The mask keeps five hexadecimal digits, so 0x123456 gives "$TX23456.$$$": twelve characters,
  // which fit the buffer with their terminator.
  std::snprintf(name, sizeof name, "$TX%05X.$$$", number & 0xFFFFFu);
  return name;
}

unsigned NextNumber() {
  static std::atomic<unsigned> next{static_cast<unsigned>(plat::ProcessId()) * 4099u};
  return next++;
}

}  // namespace

OutputFile::OutputFile(OutputFile&& other) noexcept
    : final_(std::move(other.final_)), temp_(std::move(other.temp_)), case_(other.case_) {
  // A moved-from string may still hold text, and the other object's destructor would then delete
  // the file that now belongs here.
  other.temp_.clear();
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    Discard();
    final_ = std::move(other.final_);
    temp_ = std::move(other.temp_);
    case_ = other.case_;
    other.temp_.clear();
  }
  return *this;
}

int OutputFile::Create(std::string_view finalPath, NameCase nameCase) {
  Discard();
  final_ = std::string(finalPath);
  case_ = nameCase;
  const std::string directory = DirectoryOf(finalPath);
  // Starting from "exists" lets the loop begin. Only a name clash is tried again, any other error
  // ends the loop at once, and 64 clashes in a row return the clash itself.
  int rc = plat::kErrFileExists;
  for (int attempt = 0; attempt < 64 && rc == plat::kErrFileExists; ++attempt) {
    std::string candidate = directory + TemporaryName(NextNumber());
    plat::File file;
    rc = plat::CreateNew(file, candidate, plat::Share::DenyNone);
    if (rc == 0) temp_ = candidate;
  }
  return rc;
}

int OutputFile::Commit() {
  if (temp_.empty()) return plat::kErrFileNotFound;
  plat::File file;
  int rc = plat::Open(file, temp_, plat::Access::Read, plat::Share::DenyNone);
  if (rc == 0) rc = plat::Sync(file);
  plat::Close(file);
  if (rc == 0)
    rc = case_ == NameCase::Exact ? plat::ReplaceFileKeepingCase(temp_, final_) : plat::ReplaceFile(temp_, final_);
  if (rc != 0) {
    Discard();
    return rc;
  }
  // The temporary name is gone after the rename; clearing it keeps a later Discard from deleting
  // by that name.
  temp_.clear();
  return 0;
}

void OutputFile::Discard() {
  if (temp_.empty()) return;
  plat::DeleteFile(temp_);
  temp_.clear();
}

int WriteFileWhole(std::string_view path, std::string_view bytes) {
  OutputFile output;
  int rc = output.Create(path);
  if (rc != 0) return rc;
  plat::File file;
  rc = plat::Open(file, output.TempPath(), plat::Access::Write, plat::Share::DenyReadWrite);
  if (rc == 0) rc = plat::Write(file, bytes.data(), bytes.size());
  // A failed close counts as a failed write, but an earlier error is the one returned. On any
  // error the destructor of output removes the temporary.
  const int closed = plat::Close(file);
  if (rc == 0) rc = closed;
  return rc == 0 ? output.Commit() : rc;
}

void RemoveLeftoverTemporaries(std::string_view directory) {
  const std::string dir = AddBackslash(directory);
  // The names are gathered first: the search must not watch its own deletions.
  std::vector<std::string> names;
  plat::SearchRec rec;
  for (int rc = FindFiles(dir + kOutputTempPattern, rec); rc == 0; rc = FindNextFile(rec)) names.push_back(rec.Name);
  for (const std::string& name : names) plat::DeleteFile(dir + name);
}

}  // namespace tx
