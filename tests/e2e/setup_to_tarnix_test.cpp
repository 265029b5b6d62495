// The two programs meet only through TARNIX.BIN: what nlsetup makes of a text
// configuration is what tarnix runs on.
#include "platform/paths.h"
#include "query/v7_reader.h"
#include "tests/e2e/tarnix_fixture.h"

namespace txtest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class SetupToTarnix : public TarnixTree {
 protected:
  SetupToTarnix() {
    LinkProgram("nlsetup");
    LinkProgram("nlsetup.lng");
  }

  RunResult Nlsetup(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {dir_.HostPath("TX/nlsetup")};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, Environment(), {}, dir_.Host());
  }
};

TEST_F(SetupToTarnix, ATextConfigurationWithIncludedFilesRunsTarnix) {
  dir_.WriteFile("FIDO/NODELIST/NODELIST.122", ReadTestData("real/NODELIST.122"));
  // Directories given in DOS form and as host paths, in an included file.
  dir_.WriteFile("TX/PATHS.CFG",
                 "LSTPATH c:\\fido\\nodelist\n"
                 "INBOUND " + dir_.HostPath("FIDO/INBOUND") + "\n"
                 "OLDPATH C:\\FIDO\\OLD\n"
                 "BBSPATH C:\\FIDO\\BBS\n"
                 "SEMPATH C:\\FIDO\\SEM\n"
                 "TMPPATH C:\\FIDO\\TMP\n");
  dir_.WriteFile("TX/TARNIX.CFG",
                 "INCLUDEFILE PATHS.CFG\n"
                 "LOGFILE C:\\FIDO\\TARNIX.LOG\n"
                 "LOGTYPE FRONTDOOR\n"
                 "LOGLEVEL 2\n"
                 "COUNTRY 2\n"
                 "DIAL 0 00\n"
                 "END\n"
                 "COST 10 50\n"
                 "END\n"
                 "NODEFLAG\n"
                 "  V32B B9\n"
                 "MODEMTYPE\n"
                 "  V32B B3 9600\n"
                 "SYSOPNDX YES\n"
                 "FIDOUSER YES\n"
                 "NODELIST 7 NODELIST\n");
  RunResult setup = Nlsetup({"-CONFIG"});
  ASSERT_EQ(setup.ExitCode, 0) << setup.Output;
  ASSERT_TRUE(dir_.Exists("TX/TARNIX.BIN"));

  RunResult r = Tarnix({"/D"});
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_TRUE(dir_.Exists("FIDO/NODELIST/NODEX.NDX"));
  // LOGTYPE FRONTDOOR and LOGLEVEL 2: a Frontdoor begin line, no level-3
  // summary and no level-5 lines in the file.
  std::string log = Log();
  EXPECT_EQ(log.rfind("\n----------  ", 0), 0u) << log;
  EXPECT_THAT(log, Not(HasSubstr("No updates")));
  EXPECT_THAT(log, Not(HasSubstr("V7 including")));
  EXPECT_TRUE(dir_.Exists("FIDO/NODELIST/FIDOUSER.LST"));

  // The dial table: domestic numbers (country 2) lose "2-" for "0", others
  // get "00" in front; a node is looked up as a mailer would.
  setenv("TARNIX_DRIVE_C", dir_.Host().c_str(), 1);
  plat::ReloadDriveTable();
  auto found = tx::FindV7Node("C:\\FIDO\\NODELIST\\NODEX.NDX", 2, 2, 0, 0);
  unsetenv("TARNIX_DRIVE_C");
  plat::ReloadDriveTable();
  ASSERT_TRUE(found.Found);
  std::string dat = dir_.ReadFile("FIDO/NODELIST/NODEX.DAT");
  size_t phoneLength = static_cast<uint8_t>(dat[found.DataOffset + 15]);
  std::string phone = dat.substr(found.DataOffset + 22, phoneLength);
  EXPECT_TRUE(phone.rfind("00", 0) == 0 || phone.rfind("0", 0) == 0) << phone;
  EXPECT_NE(dat[found.DataOffset + 8] | dat[found.DataOffset + 9], 0) << "a call cost from the COST block";

  // A second run finds the index current.
  r = Tarnix({"/D"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_THAT(r.Output, Not(HasSubstr("V7 active for ")));
}

}  // namespace
}  // namespace txtest
