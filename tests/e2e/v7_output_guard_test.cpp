// The Version7 files tarnix writes, byte for byte: a guard for reworking the
// compile code. The stored checksums are those of the files the program wrote
// when the guard was set up; a change of one byte in NODEX.DAT, NODEX.NDX,
// SYSOP.NDX or FIDOUSER.LST fails it. (INCLUDED.V7 holds time stamps and is
// left out.)
#include <cstdint>
#include <cstdio>

#include "bench/nlgen/nlgen.h"
#include "tests/e2e/tarnix_fixture.h"

namespace txtest {
namespace {

uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

std::string Hex(uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
  return text;
}

struct Digest {
  const char* File;
  uint64_t Fnv;
};

class Version7Guard : public TarnixTree {
 protected:
  // Runs tarnix /V7 /F and compares each output file with its digest.
  void CompileAndCompare(TestBin bin, const std::vector<Digest>& expected) {
    bin.Switches["FIDOUSER"] = 1;
    bin.Switches["SYSOPNDX"] = 1;
    Install(bin);
    RunResult r = Tarnix({"/V7", "/F"});
    ASSERT_EQ(r.ExitCode, 0) << r.Output;
    ASSERT_THAT(r.Output, ::testing::HasSubstr("V7 active for ")) << r.Output;
    EXPECT_THAT(r.Output, ::testing::HasSubstr("No updates, no errors, no warnings")) << r.Output;
    for (const auto& d : bin.Definitions)
      EXPECT_THAT(r.Output, ::testing::HasSubstr("V7 including " + d.ListName)) << r.Output;
    for (const Digest& d : expected) {
      std::string path = std::string("FIDO/NODELIST/") + d.File;
      ASSERT_TRUE(dir_.Exists(path)) << d.File;
      EXPECT_EQ(Hex(Fnv1a(dir_.ReadFile(path))), Hex(d.Fnv))
          << d.File << " is no longer byte for byte what tarnix wrote for this input";
    }
  }
};

TEST_F(Version7Guard, TheRealNodelist) {
  dir_.WriteFile("FIDO/NODELIST/NODELIST.122", ReadTestData("real/NODELIST.122"));
  TestBin bin = StandardBin();
  bin.Definitions.push_back({"FidoNet", "NODELIST", "", "", 0x81, 0, 7, 0});
  CompileAndCompare(bin, {{"NODEX.DAT", 0x1fa34ddc83d13ef4},
                          {"NODEX.NDX", 0xedb655ed52487eef},
                          {"SYSOP.NDX", 0x678b6e34208951a9},
                          {"FIDOUSER.LST", 0x3f01aeca795b226a}});
}

TEST_F(Version7Guard, AGeneratedNodelistWithAPointListAndAUserList) {
  const std::string lists = dir_.HostPath("FIDO/NODELIST/");
  nlgen::NodelistOptions nodes;
  nodes.Entries = 3000;
  nodes.Seed = 352;
  nodes.Zones = 3;
  nodes.ListDate = {2026, 12, 18};
  nlgen::WriteNodelist(nodes, lists + "NODELIST.352");
  nlgen::PointlistOptions points;
  points.Form = nlgen::PointForm::DkPoint;
  points.Entries = 800;
  points.Seed = 352;
  points.NodelistPath = lists + "NODELIST.352";
  nlgen::WritePointlist(points, lists + "DKPOINT.352");
  nlgen::UserlistOptions users;
  users.Entries = 500;
  users.Seed = 352;
  users.NodelistPath = lists + "NODELIST.352";
  nlgen::WriteUserlist(users, lists + "USERS.LST");
  // The input first: when the generator changes, the digests below are for
  // other lists and must be taken again.
  const Digest inputs[] = {
      {"NODELIST.352", 0x9ee1c6e9bb289d71}, {"DKPOINT.352", 0x633e79ac9dfd8a80}, {"USERS.LST", 0xc87aa0a4b3a67698}};
  for (const Digest& d : inputs)
    ASSERT_EQ(Hex(Fnv1a(dir_.ReadFile(std::string("FIDO/NODELIST/") + d.File))), Hex(d.Fnv))
        << "nlgen made another " << d.File << " than when the digests were taken";

  TestBin bin = StandardBin();
  bin.Definitions.push_back({"FidoNet", "NODELIST", "", "", 0x81, 0, 7, 0});
  bin.Definitions.push_back({"Points", "DKPOINT", "", "", 0x81, 3, 7, 1});
  bin.Definitions.push_back({"Users", "USERS.LST", "", "", 0x81, 1, 7, 0});
  CompileAndCompare(bin, {{"NODEX.DAT", 0xe7129c792decd510},
                          {"NODEX.NDX", 0x5fa349f7ad8165cb},
                          {"SYSOP.NDX", 0x11e6a16c88846e9f},
                          {"FIDOUSER.LST", 0xb982f923278b4f06}});
}

}  // namespace
}  // namespace txtest
