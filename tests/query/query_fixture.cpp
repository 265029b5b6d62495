/*
 * Edits index files on the scratch drive and runs a reader's lookup or check on them. Patches and
 * cuts go through Read and Write, so a file is rewritten whole, while the time stamp calls use its
 * drive path under C:\IDX. Find and Check build a DiskFiles for each call and return the filled
 * result, so a test can damage a file between two calls.
 */
#include "tests/query/query_fixture.h"

#include "platform/files.h"

namespace txtest {

void IndexDir::Patch(const std::string& name, size_t at, const std::string& bytes) const {
  std::string content = Read(name);
  // A failed assertion leaves only this helper, before the write: the file keeps its bytes and the
  // calling test runs on.
  ASSERT_LE(at + bytes.size(), content.size()) << name;
  content.replace(at, bytes.size(), bytes);
  Write(name, content);
}

void IndexDir::Truncate(const std::string& name, size_t size) const { Write(name, Read(name).substr(0, size)); }

uint32_t IndexDir::TimeOf(const std::string& name) const {
  uint32_t packed = 0;
  EXPECT_EQ(plat::GetFileTime("C:\\IDX\\" + name, packed), 0) << name;
  return packed;
}

void IndexDir::Touch(const std::string& name) const {
  uint32_t packed = TimeOf(name);
  // The low five bits count two-second steps from 0 to 29, so 29 goes back to 28 rather than on to
  // 30, which would mean second 60.
  packed = (packed & 31) < 29 ? packed + 1 : packed - 1;  // two seconds on or back, a valid time still
  EXPECT_EQ(plat::SetFileTime("C:\\IDX\\" + name, packed), 0) << name;
}

tx::query::LookupResult IndexDir::Find(const tx::query::IndexReader& reader, const std::string& target) const {
  tx::query::DiskFiles files = Files();
  tx::query::LookupResult result;
  tx::query::Address where;
  // A text that is no address goes to FindName, so a reader whose FindName is null may be given
  // addresses only.
  if (tx::query::ParseAddress(target, where)) reader.FindAddress(files, where, result);
  else reader.FindName(files, target, result);
  return result;
}

tx::query::CheckReport IndexDir::Check(const tx::query::IndexReader& reader) const {
  tx::query::DiskFiles files = Files();
  tx::query::CheckReport report;
  reader.Check(files, report);
  return report;
}

bool AnyHas(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& t : texts)
    if (t.find(part) != std::string::npos) return true;
  return false;
}

std::string JoinedTexts(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& t : texts) all += t + "\n";
  return all;
}

}  // namespace txtest
