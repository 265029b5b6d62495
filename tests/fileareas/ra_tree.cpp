/*
 * Sets up a small Remote Access installation for each test and replaces the real waits for a
 * locked file with a hook that only records them. The constructor writes the tree, enters C:\WORK
 * and resets the error code, faults and pause record, which are shared by all tests of the
 * process; the destructor undoes the hook and the directory change. The writers store raw record
 * bytes, and the readers gather what an update left for comparison.
 */
#include "tests/fileareas/ra_tree.h"

#include <unistd.h>

#include <climits>

#include "common/errors.h"
#include "config/config_file_io.h"
#include "platform/fault_injection.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace txtest {

// Static storage lets the retry hook, which captures nothing, reach the list.
std::vector<unsigned>& RaTest::Pauses() {
  static std::vector<unsigned> pauses;
  return pauses;
}

// Returns a reference so that a test can assign its own action; null means that pauses are only
// recorded.
void (*&RaTest::PauseAction())() {
  static void (*action)() = nullptr;
  return action;
}

RaTest::RaTest() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer)) savedCwd_ = buffer;
  for (const char* d : {"RA/FDB/HDR", "RA/FDB/IDX", "RA/FDB/TXT", "FILES", "WORK"}) scratch_.MakeDirs(d);
  plat::ChangeDir("C:\\WORK");
  scratch_.WriteFile("RA/CONFIG.RA", ConfigRa(0x0250, "C:\\RA\\", "C:\\RA\\FDB\\"));
  WriteAreas({AreaRecordBytes(1, "Nodelists", "C:\\FILES\\")});
  cfg_.DescOptionsAll = tx::kDescRaFileBase;
  tx::ResetFirstErrorCode();
  plat::faults::Clear();
  Pauses().clear();
  PauseAction() = nullptr;
  tx::SetRetryPause([](unsigned ms) {
    // Recorded before the action runs, so an action that looks at the count finds its own pause
    // included.
    Pauses().push_back(ms);
    if (PauseAction()) PauseAction()();
  });
}

RaTest::~RaTest() {
  tx::SetRetryPause(nullptr);
  tx::ResetFirstErrorCode();
  plat::faults::Clear();
  // The destructor body runs before the members are destroyed, so the process has left the scratch
  // tree before scratch_ goes.
  if (!savedCwd_.empty()) (void)!chdir(savedCwd_.c_str());
}

void RaTest::WriteAreas(const std::vector<std::string>& records) const {
  std::string bytes;
  for (const auto& r : records) bytes += r;
  scratch_.WriteFile("RA/FILES.RA", bytes);
}

void RaTest::WriteArea(int n, const std::vector<std::string>& headers, const std::string& text) const {
  std::string hdr, idx;
  for (const auto& h : headers) {
    hdr += h;
    // Filler of the right length, one entry per header, that no real index entry resembles.
    idx += std::string(41, 'x');
  }
  const std::string num = std::to_string(n);
  scratch_.WriteFile("RA/FDB/HDR/FDB" + num + ".HDR", hdr);
  scratch_.WriteFile("RA/FDB/TXT/FDB" + num + ".TXT", text);
  scratch_.WriteFile("RA/FDB/IDX/FDB" + num + ".IDX", idx);
}

std::string RaTest::Snapshot(int n) const {
  std::string all;
  const std::string num = std::to_string(n);
  // The time is part of the text, so rewriting a file with the same bytes can show too.
  for (const std::string& path : {"HDR\\FDB" + num + ".HDR", "TXT\\FDB" + num + ".TXT", "IDX\\FDB" + num + ".IDX"}) {
    uint32_t time = 0;
    plat::GetFileTime("C:\\RA\\FDB\\" + path, time);
    std::string host;
    plat::DosToHost("C:\\RA\\FDB\\" + path, host);
    all += path + "@" + std::to_string(time) + ":" + ReadHostFile(host) + "|";
  }
  return all;
}

std::vector<std::string> RaTest::FdbNames() const {
  std::vector<std::string> names;
  for (const char* d : {"RA/FDB/HDR", "RA/FDB/IDX", "RA/FDB/TXT"})
    for (const auto& name : scratch_.Entries(d)) names.push_back(name);
  return names;
}

void RaTest::PutAreaFile(const std::string& name, const std::string& content, uint32_t packedTime) const {
  scratch_.WriteFile("FILES/" + name, content);
  // The time is set last because writing the content would change it.
  plat::SetFileTime("C:\\FILES\\" + name, packedTime);
}

}  // namespace txtest
