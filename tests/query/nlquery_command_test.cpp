// nlquery's command line, output and exit codes, run in-process on a
// directory holding a GoldEd and a Remote Access index.
#include <sstream>

#include "nlquery/nlquery_main.h"
#include "query/query.h"
#include "tests/query/index_bytes.h"
#include "tests/query/query_fixture.h"

namespace txtest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string kList = Lines({
    "Zone,2,Europe,Brussels,Zora_Zone,32-1-111,9600",
    "Host,280,Netherlands,Utrecht,Henk_Host,31-30-280,9600",
    ",1,First_BBS,Utrecht,John_Smith,31-30-1111,9600,CM,XA",
});

// Each test starts with one list and two indexes over it. Commands run through Run(), which leaves
// their output in out_ and err_.
class Nlquery : public IndexDir {
 protected:
  Nlquery() {
    Write("NODELIST.130", kList);
    const uint32_t time = TimeOf("NODELIST.130");
    // The records cover the zone and the host; node 1 has none of its own. Each is ten bytes long,
    // so the second begins at byte 10, which a later test patches.
    Write("NODEIDX.RA", SectionRecord(0, 2, 1, 0) + SectionRecord(2, 280, 1, OffsetOf(kList, "Host,280")));
    Write("NODEINC.RA", ListRecord("NODELIST.130", time));
    Write("goldnode.gxn", GoldEdNames({{OffsetOf(kList, "Host,280"), {2, 280, 0, 0}, "Host, Henk"},
                                       {OffsetOf(kList, ",1,"), {2, 280, 1, 0}, "Smith, John"},
                                       {0, {2, 2, 0, 0}, "Zone, Zora"}}));
    // These are record numbers in goldnode.gxn, counted from 0 and put in address order: 2 is
    // 2:2/0, 0 is 2:280/0 and 1 is 2:280/1. The name file itself is in name order.
    Write("goldnode.gxa", GoldEdAddresses({2, 0, 1}));
    Write("goldnode.gxl", dir_.HostPath("IDX/NODELIST.130") + " " + std::to_string(static_cast<int32_t>(time)) + "\r\n");
    Write("INCLUDED.GE", "C:\\IDX\\NODELIST.130 " + std::to_string(static_cast<int32_t>(time)) + "\r\n");
  }

  // The streams are new in each call, so out_ and err_ hold the output of the latest command and
  // must be checked before the next one.
  int Run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = tx::RunNlquery(args, out, err);
    out_ = out.str();
    err_ = err.str();
    return code;
  }

  std::string out_, err_;
};

TEST_F(Nlquery, HelpTellsHowToUseIt) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_THAT(out_, HasSubstr("nlquery [-t TYPE] [-d DIR] [-l LISTDIR] ADDRESS|NAME"));
  EXPECT_THAT(out_, HasSubstr("nlquery --check [-t TYPE] [-d DIR] [-l LISTDIR]"));
  EXPECT_THAT(out_, HasSubstr("Exit codes: 0 found"));
  EXPECT_EQ(Run({"-d", "C:\\IDX", "2:280/1", "-h"}), 0) << "help wins over everything";
}

TEST_F(Nlquery, AWrongCommandLineEndsWithTwo) {
  dir_.MakeDirs("EMPTY");
  struct Case {
    std::vector<std::string> Args;
    const char* Message;
  };
  // Messages are matched as parts of the error output. Type names are reported in capitals even
  // when given in small letters, as "ra,zz" shows, and missing types are listed in the order
  // given.
  const Case cases[] = {
      {{}, "no address or name to look up"},
      {{"-x", "2:280/1"}, "unknown option -x"},
      {{"-t"}, "option -t needs a value"},
      {{"-d", ""}, "option -d needs a value"},
      {{"-t", "ZZ", "2:280/1"}, "unknown index type \"ZZ\" (V7, FD, GE, MD, MC, RA or TM)"},
      {{"-t", "ra,zz", "2:280/1"}, "unknown index type \"ZZ\""},
      {{"--check", "2:280/1"}, "--check takes no address or name"},
      {{"-d", "C:\\EMPTY", "2:280/1"}, "no index files in C:\\EMPTY"},
      {{"-d", "C:\\IDX", "-t", "FD,V7", "2:280/1"}, "no FD, V7 index files in C:\\IDX"},
      {{"-d", "C:\\NOWHERE", "--check"}, "index directory C:\\NOWHERE: File not found (error 2)"},
      {{"-d", "C:\\IDX\\NODEIDX.RA", "2:280/1"}, "index directory C:\\IDX\\NODEIDX.RA is no directory"},
      {{"-d", "C:\\IDX", "-l", "C:\\GONE", "2:280/1"}, "list directory C:\\GONE: "},
      {{"-d", "Q:\\IDX", "2:280/1"}, "index directory Q:\\IDX: Invalid drive (error 15)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message);
    EXPECT_EQ(Run(c.Args), 2);
    EXPECT_THAT(err_, HasSubstr(c.Message));
  }
}

TEST_F(Nlquery, ALookupPrintsWhatEachIndexGives) {
  EXPECT_EQ(Run({"-d", "C:\\IDX", "2:280/1"}), 0) << err_;
  EXPECT_THAT(out_, HasSubstr("GE 2:280/1 \"Smith, John\"\n"));
  EXPECT_THAT(out_, HasSubstr("RA 2:280/1\n"));
  EXPECT_THAT(out_, HasSubstr("  system:     First BBS\n"));
  EXPECT_THAT(out_, HasSubstr("  sysop:      John Smith\n"));
  EXPECT_THAT(out_, HasSubstr("  phone:      31-30-1111\n"));
  EXPECT_THAT(out_, HasSubstr("  flags:      CM,XA\n"));
  EXPECT_THAT(out_, HasSubstr("  from:       C:\\IDX\\NODELIST.130, line 3 (offset "));
  EXPECT_THAT(out_, HasSubstr("  line:       ,1,First_BBS,Utrecht,John_Smith,31-30-1111,9600,CM,XA\n"));
  // GoldEd comes before Remote Access, as they are compiled.
  EXPECT_LT(out_.find("GE 2:280/1"), out_.find("RA 2:280/1"));

  // One missing type among several is just a note on the error output and the exit code stays 0.
  // The code is 2 when none of the requested types has an index, as with "FD,V7" above.
  EXPECT_EQ(Run({"-t", "V7,ra", "-d", dir_.HostPath("IDX"), "2:280/1"}), 0) << err_;
  EXPECT_EQ(err_, "nlquery: no V7 index files in " + dir_.HostPath("IDX") + "\n");
  EXPECT_THAT(out_, HasSubstr("RA 2:280/1\n"));
  EXPECT_THAT(out_, Not(HasSubstr("GE ")));
}

TEST_F(Nlquery, NamesNotFoundAndTheIndexesWithoutNames) {
  // The two arguments are joined into one name. The index without names adds a remark but doesn't
  // spoil the result, since GoldEd finds the name.
  EXPECT_EQ(Run({"-d", "C:\\IDX", "John", "Smith"}), 0) << err_;
  EXPECT_THAT(out_, HasSubstr("GE 2:280/1 \"Smith, John\""));
  EXPECT_THAT(out_, HasSubstr("RA: no names in a Remote Access index, only addresses"));
  EXPECT_EQ(Run({"-d", "C:\\IDX", "2:999/1"}), 1);
  EXPECT_THAT(out_, HasSubstr("GE 2:999/1: not found\n"));
  EXPECT_THAT(out_, HasSubstr("RA 2:999/1: not found\n"));
  // With Remote Access alone nothing can answer a name, and that counts as not found, not as an
  // error.
  EXPECT_EQ(Run({"-t", "RA", "-d", "C:\\IDX", "Henk", "Host"}), 1);
}

TEST_F(Nlquery, ACheckEndsWithZeroOnlyWhenNothingIsWrong) {
  EXPECT_EQ(Run({"--check", "-d", "C:\\IDX"}), 0) << out_;
  EXPECT_THAT(out_, HasSubstr("GE (GoldEd)\n"));
  EXPECT_THAT(out_, HasSubstr("GE: no faults\n"));
  EXPECT_THAT(out_, HasSubstr("RA: no faults\n"));
  // Byte 10 is the type of the second ten-byte record, and the report counts records from 1. The
  // GoldEd files are untouched, so a check limited to GE still ends with 0.
  Patch("NODEIDX.RA", 10, std::string(1, '\x07'));
  EXPECT_EQ(Run({"--check", "-d", "C:\\IDX"}), 1);
  EXPECT_THAT(out_, HasSubstr("  fault: NODEIDX.RA: record 2 has the type 7\n"));
  EXPECT_THAT(out_, HasSubstr("RA: 1 fault\n"));
  EXPECT_EQ(Run({"--check", "-t", "GE", "-d", "C:\\IDX"}), 0);
}

TEST_F(Nlquery, ALookupThatMeetsDamageSaysSoAndEndsWithThree) {
  // Bytes 4 and 5 are the third number, the one that leads to 2:280/1. Record 40 doesn't exist
  // among the three, so the lookup meets the damage on its way to this address.
  Patch("goldnode.gxa", 4, U16(40));
  // Damage outweighs a hit: the code is 3 although Remote Access finds the node.
  EXPECT_EQ(Run({"-d", "C:\\IDX", "2:280/1"}), 3);
  EXPECT_THAT(err_, HasSubstr("nlquery: GE goldnode.gxn: record 40 is not in the file (3 records)"));
  EXPECT_THAT(out_, HasSubstr("RA 2:280/1\n")) << "the other index still answers";
}

}  // namespace
}  // namespace txtest

namespace txtest {
namespace {

// The library takes one type in capitals or small letters and reports problems inside its result:
// a missing index or an unknown type is a text in Errors, and a name asked of Remote Access is one
// in Notes. For CheckIndex, an index that isn't there counts as one fault.
TEST_F(Nlquery, TheLibraryAnswersForOneTypeAsTheProgramDoes) {
  tx::query::LookupResult r = tx::query::LookUp("ge", "C:\\IDX", "John Smith");
  ASSERT_EQ(r.Entries.size(), 1u) << JoinedTexts(r.Errors);
  EXPECT_EQ(r.Entries[0].Line, 3u);
  EXPECT_EQ(tx::query::LookUp("RA", dir_.HostPath("IDX"), "2:280/1").Entries.size(), 1u);
  EXPECT_TRUE(AnyHas(tx::query::LookUp("RA", "C:\\IDX", "John Smith").Notes, "no names in a Remote Access index"));
  EXPECT_TRUE(AnyHas(tx::query::LookUp("FD", "C:\\IDX", "2:280/1").Errors, "no FD index files in C:\\IDX"));
  EXPECT_TRUE(AnyHas(tx::query::LookUp("XX", "C:\\IDX", "2:280/1").Errors, "no index type XX"));
  EXPECT_EQ(tx::query::CheckIndex("GE", "C:\\IDX").Faults(), 0u);
  EXPECT_EQ(tx::query::CheckIndex("V7", "C:\\IDX").Faults(), 1u);
}

}  // namespace
}  // namespace txtest
