// nlquery on indexes that the real tarnix compiles from the real nodelist.
#include "tests/e2e/tarnix_fixture.h"

namespace txtest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Compiles the real nodelist afresh for each test and then runs nlquery as a separate process,
// judging it by exit code and printed text alone. The tests rely on four exit codes: 0 for an
// answer or a faultless check, 1 for an address not found or faults reported by a check, 2 for a
// directory without index files, and 3 for a lookup that meets a damaged index. Because setup
// rebuilds the index, the test that cuts it short cannot spoil another.
class NlqueryRun : public TarnixTree {
 protected:
  void SetUp() override {
    dir_.WriteFile("FIDO/NODELIST/NODELIST.122", ReadTestData("real/NODELIST.122"));
    TestBin bin = StandardBin();
    bin.Definitions.push_back({"FidoNet", "NODELIST", "", "", 0x81, 0, 7, 0});
    Install(bin);
    RunResult r = Tarnix({"/D"});
    ASSERT_EQ(r.ExitCode, 0) << r.Output;
    // A failed assertion here keeps the test body from running, so no query is judged against an
    // index that was never written.
    ASSERT_TRUE(dir_.Exists("FIDO/NODELIST/NODEX.NDX"));
  }
  // The working directory matters only to a query without -d, which reads the index from there; an
  // empty workDir means the root of the tree.
  RunResult Nlquery(const std::vector<std::string>& args, const std::string& workDir = {}) const {
    std::vector<std::string> argv = {BinDir() + "/nlquery"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, Environment(), {}, workDir.empty() ? dir_.Host() : workDir);
  }
};

TEST_F(NlqueryRun, LooksUpWhatTarnixCompiledByAddressAndByName) {
  RunResult r = Nlquery({"-d", dir_.HostPath("FIDO/NODELIST"), "2:280/464"});
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_THAT(r.Output, HasSubstr("V7 2:280/464\n"));
  EXPECT_THAT(r.Output, HasSubstr("  system:     FMAIL DEV FKA AOBL\n"));
  EXPECT_THAT(r.Output, HasSubstr("  sysop:      WILFRED VAN VELZEN\n"));
  EXPECT_THAT(r.Output, HasSubstr("  from:       NODEX.DAT at offset "));

  // The name arrives as three arguments and in natural order, yet must match the entry stored
  // surname first.
  r = Nlquery({"-t", "v7", "-d", "C:\\FIDO\\NODELIST", "Wilfred", "van", "Velzen"});
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_THAT(r.Output, HasSubstr("V7 2:280/464 \"Velzen, Wilfred Van\"\n"));

  // From the index directory itself, without -d.
  r = Nlquery({"2:280/0"}, dir_.HostPath("FIDO/NODELIST"));
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_THAT(r.Output, HasSubstr("  kind:       host\n"));

  r = Nlquery({"-d", "C:\\FIDO\\NODELIST", "2:280/9999"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Output, "V7 2:280/9999: not found\n");
}

TEST_F(NlqueryRun, ChecksTheWholeIndexAndFindsDamage) {
  RunResult r = Nlquery({"--check", "-d", "C:\\FIDO\\NODELIST"});
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_THAT(r.Output, HasSubstr("V7 (Version7)\n"));
  EXPECT_THAT(r.Output, HasSubstr("V7: no faults\n"));

  std::string ndx = dir_.ReadFile("FIDO/NODELIST/NODEX.NDX");
  // Cuts the tail off the index. The file must hold at least 700 bytes, or the unsigned
  // subtraction wraps and substr returns it whole.
  dir_.WriteFile("FIDO/NODELIST/NODEX.NDX", ndx.substr(0, ndx.size() - 700));
  r = Nlquery({"--check", "-d", "C:\\FIDO\\NODELIST"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_THAT(r.Output, HasSubstr("  fault: NODEX.NDX: the file is "));
  EXPECT_THAT(r.Output, Not(HasSubstr("V7: no faults")));
  r = Nlquery({"-d", "C:\\FIDO\\NODELIST", "2:280/464"});
  EXPECT_EQ(r.ExitCode, 3) << r.Output;
  EXPECT_THAT(r.Output, HasSubstr("nlquery: V7 NODEX.NDX: "));

  r = Nlquery({"--help"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_THAT(r.Output, HasSubstr("nlquery --check [-t TYPE] [-d DIR]"));
  r = Nlquery({"-d", "C:\\FIDO\\INBOUND", "--check"});
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_THAT(r.Output, HasSubstr("nlquery: no index files in C:\\FIDO\\INBOUND\n"));
}

}  // namespace
}  // namespace txtest
