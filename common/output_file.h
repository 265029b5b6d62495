// A file put under its final name only once it is complete.
//
// The file is written whole under a temporary name beside the final one
// ("$TX" + five hexadecimal digits + ".$$$"), flushed to the disk, and then
// renamed over the final name, the directory flushed after the rename. A
// crash, a kill or a full disk at any moment leaves the old file or the new
// one under the final name, never a part of one; a reader that has the old
// file open keeps reading it. An object dropped before its commit removes the
// temporary, so a run that ends on an error (Halt unwinds through it) leaves
// the old file in place.
#pragma once

#include <string>
#include <string_view>

namespace tx {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { Discard(); }
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // How the final name is spelt on the host.
  enum class NameCase {
    Matched,  // an existing file of any case is replaced under its own spelling
    Exact,    // the file carries exactly the name given; twins of another case go
  };

  // Makes the empty temporary beside finalPath, for a writer to open by
  // TempPath(). Returns 0 or the platform's error.
  int Create(std::string_view finalPath, NameCase nameCase = NameCase::Matched);

  const std::string& FinalPath() const { return final_; }
  const std::string& TempPath() const { return temp_; }
  bool Pending() const { return !temp_.empty(); }

  // Once the writer has closed the temporary: flushes it to the disk and puts
  // it in the place of the final name. Returns 0 or the platform's error; on
  // an error the temporary is removed and the final name keeps the old file.
  int Commit();
  // Removes the temporary (nothing when there is none).
  void Discard();

 private:
  std::string final_;
  std::string temp_;
  NameCase case_ = NameCase::Matched;
};

// Writes bytes as the whole new content of the file at `path`, through an
// OutputFile: the old file stays until the new one is complete. Returns 0 or
// the platform's error.
int WriteFileWhole(std::string_view path, std::string_view bytes);

// The pattern of the temporaries, for the clean-up of a directory.
inline constexpr char kOutputTempPattern[] = "$TX?????.$$$";

// Removes the temporaries that a killed run left in a directory.
void RemoveLeftoverTemporaries(std::string_view directory);

}  // namespace tx
