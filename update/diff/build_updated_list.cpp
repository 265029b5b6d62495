/*
 * Applies a nodediff to a list line by line and builds the result under a temporary name.
 * BuildUpdatedList opens the old list, the nodediff and the output, lets Engine carry out the
 * commands, then puts the new file in place or discards it. Each input is read forward only, so
 * the commands must run in the order they stand. Error numbers in the low byte of the code stop
 * the work and discard the output; the result bits above it do not.
 */
#include "update/diff/build_updated_list.h"

#include "common/errors.h"
#include "common/fileops.h"
#include "common/output_file.h"
#include "platform/writeback.h"

namespace tx {
namespace {

constexpr int32_t kDiffBuffer = 65520;
constexpr uint8_t kEndOfFile = 0x1A;

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The new list must reach the disk before it is put in place: its blocks
// are sent on their way as they are written, so that the flush at the end
// waits for little more than the last of them.
constexpr int64_t kWritebackStep = int64_t{2} << 20;

int WriteBlockAndStartWriteback(BufferedFile& file) {
  // The count before the write plus the block's length shows whether this block crossed a 2 MiB
  // step. With full 65520-byte blocks the 33rd goes from 2096640 to 2162160: the quotient rises
  // from 0 to 1 and writeback starts for the first 2097152 bytes.
  const int64_t before = static_cast<uint32_t>(file.Transferred);
  int rc = NodelistWriteHook(file);
  const int64_t after = before + (file.Length > 0 ? file.Length : 0);
  if (rc == 0 && after / kWritebackStep != before / kWritebackStep) {
    const int64_t end = after / kWritebackStep * kWritebackStep;
    plat::StartWriteback(file.PlatformFile(), end - kWritebackStep, kWritebackStep);
  }
  return rc;
}

// "C123\r\n": the letter and a 16-bit count that ends at the CR.
bool ParseCommand(const uint8_t* data, int32_t length, char& letter, uint32_t& count) {
  if (length < 3) return false;
  letter = static_cast<char>(data[0]);
  if (letter != 'A' && letter != 'C' && letter != 'D') return false;
  uint32_t value = 0;
  int32_t i = 1;
  for (; i < length && IsDigit(data[i]); ++i) {
    value = value * 10 + static_cast<uint32_t>(data[i] - '0');
    // Tested after each digit, so the value never exceeds 655359 and cannot wrap.
    if (value > 0xFFFF) return false;
  }
  // At least one digit is needed and the CR must follow the last one: "C123\r\n" stops with i at
  // 4, "C\r\n" with i at 1 and is refused.
  if (i == 1 || i >= length || data[i] != '\r') return false;
  count = value;
  return true;
}

class Engine {
 public:
  Engine(BufferedFile& list, BufferedFile& diff, BufferedFile& out) : list_(list), diff_(diff), out_(out) {}

  uint32_t Run() {
    int rc = diff_.Read(0);  // the copied header
    while (rc == 0 && !diff_.AtEnd && !runsPast_) {
      rc = diff_.Read(0);
      if (rc != 0 || diff_.AtEnd) break;
      char letter = 0;
      uint32_t count = 0;
      if (!ParseCommand(diff_.Data, diff_.Length, letter, count)) continue;
      switch (letter) {
        case 'A':
          // The added lines are taken from the nodediff here, so Run does not parse them as
          // commands even when they look like one.
          rc = Lines(diff_, count, true);
          break;
        case 'C':
          rc = Lines(list_, count, true);
          break;
        default:
          rc = Lines(list_, count, false);
          break;
      }
    }
    // The old list is read to its end whatever the commands took, so that
    // its header and CRC are checked over the whole file.
    while (rc == 0 && !list_.AtEnd) rc = list_.Read(list_.BufferSize);
    if (rc != 0) return static_cast<uint32_t>(rc);
    return runsPast_ ? static_cast<uint32_t>(kDiffRunsPast) : 0u;
  }

 private:
  int Lines(BufferedFile& from, uint32_t count, bool write) {
    for (uint32_t n = 0; n < count; ++n) {
      int rc = from.Read(0);
      if (rc != 0) return rc;
      if (from.AtEnd) {
        // Running out of lines is no read error: the flag ends the loop in Run, and 0 lets the old
        // list still be read to its end.
        runsPast_ = true;
        return 0;
      }
      // Skipped lines are read as well, since reading is what moves the old list on.
      if (write) {
        rc = out_.Write(from.Data, from.Length);
        if (rc != 0) return rc;
      }
    }
    return 0;
  }

  BufferedFile& list_;
  BufferedFile& diff_;
  BufferedFile& out_;
  bool runsPast_ = false;
};

}  // namespace

std::string UpdatedListName(std::string_view listName, std::string_view diffName) {
  std::string name(listName);
  size_t dot = name.find('.');
  std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  bool digits = ext.size() == 3;
  for (char c : ext) digits = digits && c >= '0' && c <= '9';
  if (!digits) return name;
  size_t diffDot = diffName.find('.');
  if (diffDot == std::string_view::npos) return name;
  return name.substr(0, dot) + std::string(diffName.substr(diffDot));
}

DiffOutcome BuildUpdatedList(std::string_view oldPath, std::string_view diffPath, std::string_view directory,
                             const ProgressHook& progress) {
  ScopedErrorHandler silent(SilentReporter);
  DiffOutcome outcome;
  outcome.NewPath = std::string(directory) + UpdatedListName(FileNameOf(oldPath), FileNameOf(diffPath));

  BufferedFile list, diff, out;
  OutputFile output;
  int rc = list.Open(oldPath, kModeReadRecords, kDiffBuffer);
  if (rc == 0) {
    InstallNodelistReadHook(list);
    list.Progress = progress;
    rc = diff.Open(diffPath, kModeReadRecords, kDiffBuffer);
  }
  if (rc == 0) {
    InstallNodelistReadHook(diff);
    rc = output.Create(outcome.NewPath);
  }
  if (rc == 0) rc = out.Open(output.TempPath(), kModeWriteInPlace, kDiffBuffer);
  uint32_t code = static_cast<uint32_t>(rc);
  if (rc == 0) {
    InstallNodelistWriteHook(out);
    // Set after the install so that this hook is the one that stays; it calls NodelistWriteHook
    // itself.
    out.Hook = WriteBlockAndStartWriteback;
    code = Engine(list, diff, out).Run();
    if ((code & kDiffIoMask) == 0) {
      rc = out.Write(&kEndOfFile, 1);
      if (rc == 0) rc = out.Flush();
      if (rc != 0) code = static_cast<uint32_t>(rc);
    }
  }
  int closed = out.IsOpen() ? out.Close(true) : 0;
  if (code == 0 && closed != 0) code = static_cast<uint32_t>(closed);
  // Both inputs are closed before the commit, because a list name that is kept can make the new
  // path the same as the old one.
  list.Close(true);
  diff.Close(true);
  // A list with only result bits is still put in place: 0x800 & 0xFF is 0. The caller learns of
  // the doubt from the code.
  if ((code & kDiffIoMask) == 0) {
    if (int committed = output.Commit(); committed != 0) code = static_cast<uint32_t>(committed);
  } else {
    output.Discard();
  }
  if ((code & kDiffIoMask) != 0) {
    outcome.Code = code;
    return outcome;
  }

  outcome.Old = NodelistHeaderOf(list);
  outcome.Diff = NodelistHeaderOf(diff);
  outcome.New = NodelistHeaderOf(out);
  const NodelistHeader& o = outcome.Old;
  const NodelistHeader& d = outcome.Diff;
  // The bits add up, so a wrong header and a failing new CRC give 0x500.
  if (o.DateKey != d.DateKey || o.StatedCrc != d.StatedCrc || o.HeaderCrc != d.HeaderCrc) code |= kDiffHeaderMismatch;
  if (o.StatedCrc != 0 && o.StatedCrc != o.RunningCrc) code |= kDiffOldCrcFails;
  if (outcome.New.StatedCrc != 0 && outcome.New.StatedCrc != outcome.New.RunningCrc) code |= kDiffNewCrcFails;
  outcome.Code = code;
  return outcome;
}

}  // namespace tx
