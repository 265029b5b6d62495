/*
 * Exercises a chain of exit procedures and the Halt call that ends the program by throwing
 * ProgramExit. Procedures are installed first, then RunExitProcedures hands each the current exit
 * code, newest first, and returns the final code. The chain is shared by the whole process, so the
 * fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/exitproc.h"

namespace {

class ExitChain : public ::testing::Test {
 protected:
  // Reset on both sides: procedures installed here capture the fixture or test locals, and must
  // not stay in the chain once those are gone.
  void SetUp() override { tx::ResetExitProcedures(); }
  void TearDown() override { tx::ResetExitProcedures(); }
  std::vector<std::string> trace;
};

TEST_F(ExitChain, HaltThrowsTheCode) {
  try {
    tx::Halt(114);
    FAIL();
  } catch (const tx::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 114);
  }
}

TEST_F(ExitChain, RunsLastInstalledFirstWithTheCode) {
  for (const char* name : {"summary", "lock", "mailer"})
    tx::InstallExitProcedure([this, name](int code) { trace.push_back(std::string(name) + std::to_string(code)); });
  EXPECT_EQ(tx::RunExitProcedures(3), 3);
  EXPECT_EQ(trace, (std::vector<std::string>{"mailer3", "lock3", "summary3"}));
}

TEST_F(ExitChain, HaltInsideAProcedureChangesTheCodeForTheRest) {
  tx::InstallExitProcedure([this](int code) { trace.push_back("last" + std::to_string(code)); });
  // Runs second: it still receives 0, then its Halt replaces the code, so the remaining procedure
  // and the caller see 101.
  tx::InstallExitProcedure([this](int code) {
    trace.push_back("halting" + std::to_string(code));
    tx::Halt(101);
  });
  tx::InstallExitProcedure([this](int code) { trace.push_back("first" + std::to_string(code)); });
  EXPECT_EQ(tx::RunExitProcedures(0), 101);
  EXPECT_EQ(trace, (std::vector<std::string>{"first0", "halting0", "last101"}));
}

TEST_F(ExitChain, EachProcedureRunsOnceAndTheChainEmpties) {
  int runs = 0;
  tx::InstallExitProcedure([&](int) {
    ++runs;
    tx::Halt(2);
  });
  EXPECT_EQ(tx::RunExitProcedures(0), 2);
  // The chain is already empty, so 7 comes back unchanged and the counter stays at 1.
  EXPECT_EQ(tx::RunExitProcedures(7), 7);
  EXPECT_EQ(runs, 1);
}

TEST_F(ExitChain, CurrentCodeIsSeenWhileTheChainRuns) {
  int seen = -1;
  // Installed first, so it runs last, after the other procedure has changed 5 to 120.
  tx::InstallExitProcedure([&](int) { seen = tx::CurrentExitCode(); });
  tx::InstallExitProcedure([](int) { tx::Halt(120); });
  tx::RunExitProcedures(5);
  EXPECT_EQ(seen, 120);
}

TEST_F(ExitChain, AProcedureInstalledByAProcedureStillRuns) {
  tx::InstallExitProcedure([this](int) {
    tx::InstallExitProcedure([this](int code) { trace.push_back("late" + std::to_string(code)); });
  });
  tx::RunExitProcedures(9);
  EXPECT_EQ(trace, (std::vector<std::string>{"late9"}));
}

}  // namespace
