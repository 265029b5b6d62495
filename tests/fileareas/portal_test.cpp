// PORTAL.OKF: 128-byte records of a magic name and its path.
#include <gtest/gtest.h>

#include <string>

#include "fileareas/lists/file_lists.h"
#include "tests/fileareas/file_lists_fixture.h"

namespace txtest {
namespace {

constexpr size_t kRecord = 128;

// A record as another program may have left it: every byte outside the name
// and the path set, so that what is kept can be told from what is cleared.
std::string OldRecord(const std::string& name, const std::string& path, char fill) {
  std::string r(kRecord, fill);
  r[1] = static_cast<char>(name.size());
  r.replace(2, name.size(), name);
  r[22] = static_cast<char>(path.size());
  r.replace(23, path.size(), path);
  r[115] = 7;
  return r;
}

// A new record: all zero but for name, path and type 2.
std::string NewRecord(const std::string& name, const std::string& path) {
  std::string r(kRecord, '\0');
  r[1] = static_cast<char>(name.size());
  r.replace(2, name.size(), name);
  r[22] = static_cast<char>(path.size());
  r.replace(23, path.size(), path);
  r[115] = 2;
  return r;
}

class PortalTest : public FileListsTest {
 protected:
  PortalTest() {
    scratch_.MakeDirs("POP");
    cfg_.PopPath = "C:\\POP\\";
  }
};

TEST_F(PortalTest, RecordsFieldByField) {
  const std::string kept = OldRecord("FILES", "C:\\BBS\\FILES.LST", 'k');
  const std::string blankName = OldRecord("", "C:\\NONE", 'b');
  const std::string spaceName = OldRecord(" NODELIST", "C:\\SPACE", 's');
  const std::string removed = OldRecord("OLDNET", "C:\\BBS\\OLDNET.Z16", 'r');
  const std::string replaced = OldRecord("nodelist", "C:\\BBS\\NODELIST.Z16 and a longer tail", 'n');
  Put("POP/PORTAL.OKF", kept + blankName + spaceName + removed + replaced + std::string(50, 't'));
  Job("=\\NODELIST", "C:\\BBS\\NODELIST.Z23", tx::kDescMagic | tx::kDescPortal);
  Job("=\\NODEDIFF", "C:\\BBS\\NODEDIFF.A23", tx::kDescMagic | tx::kDescPortal);
  Job("+\\OLDNET", std::nullopt, tx::kDescMagic | tx::kDescPortal);

  EXPECT_EQ(tx::UpdatePortal(ctx_, jobs_), 0);

  // The replaced record keeps every byte but its path's; the path field holds
  // the new path and nothing of the old one.
  std::string newPath = replaced;
  const std::string path = "C:\\BBS\\NODELIST.Z23";
  newPath.replace(22, 80, std::string(80, '\0'));
  newPath[22] = static_cast<char>(path.size());
  newPath.replace(23, path.size(), path);
  const std::string after = Read("POP/PORTAL.OKF");
  ASSERT_EQ(after.size(), 5 * kRecord);
  EXPECT_EQ(after.substr(0, kRecord), kept);
  EXPECT_EQ(after.substr(kRecord, kRecord), blankName);
  EXPECT_EQ(after.substr(2 * kRecord, kRecord), spaceName);
  EXPECT_EQ(after.substr(3 * kRecord, kRecord), newPath);
  EXPECT_EQ(after.substr(4 * kRecord, kRecord), NewRecord("NODEDIFF", "C:\\BBS\\NODEDIFF.A23"));
  EXPECT_TRUE(log_.Has("5Updated C:\\POP\\PORTAL.OKF"));
  EXPECT_FALSE(Exists("POP/PORTAL.TRX"));
}

TEST_F(PortalTest, NewRecordsCutNameAndPathToTheirFields) {
  const std::string name(25, 'N');
  const std::string path = "C:\\" + std::string(100, 'P');
  Job("=\\" + name, path, tx::kDescMagic | tx::kDescPortal);

  tx::UpdatePortal(ctx_, jobs_);

  EXPECT_EQ(Read("POP/PORTAL.OKF"), NewRecord(name.substr(0, 20), path.substr(0, 79)));
}

TEST_F(PortalTest, APortalListWhoseRecordsAllGoIsDeleted) {
  Put("POP/PORTAL.OKF", OldRecord("OLDNET", "C:\\X", 'r') + "short");
  Job("=\\NODELIST", "C:\\BBS\\NODELIST.Z23", tx::kDescMagic);  // not for Portal
  Job("+\\OLDNET", std::nullopt, tx::kDescPortal);

  tx::UpdatePortal(ctx_, jobs_);

  EXPECT_EQ(scratch_.Entries("POP"), std::vector<std::string>{});
}

// When the Portal list is left alone.
struct PortalSkipCase {
  const char* what;
  const char* popPath;
  uint16_t options;
  bool magicNames;
};

class PortalSkipped : public PortalTest, public ::testing::WithParamInterface<PortalSkipCase> {};

TEST_P(PortalSkipped, NothingIsWritten) {
  const PortalSkipCase& c = GetParam();
  cfg_.PopPath = c.popPath;
  cfg_.DescOptionsAll = c.options;
  if (c.magicNames) Job("=\\NODELIST", "C:\\BBS\\NODELIST.Z23");
  Job("+\\NODELIST.???", std::nullopt);

  tx::UpdatePortal(ctx_, jobs_);

  EXPECT_EQ(scratch_.Entries("POP"), std::vector<std::string>{});
  EXPECT_TRUE(log_.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Settings, PortalSkipped,
                         ::testing::Values(PortalSkipCase{"NoPath", "", kAllTargets, true},
                                           PortalSkipCase{"NoOption", "C:\\POP\\", kAllTargets & ~tx::kDescPortal, true},
                                           PortalSkipCase{"NoMagicNames", "C:\\POP\\", kAllTargets, false}),
                         [](const ::testing::TestParamInfo<PortalSkipCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace txtest
