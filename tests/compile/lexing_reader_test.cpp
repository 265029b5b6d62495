// The lexing reader against the plain reading loop: the same lines, in the
// same order, resolved to the same entries, statuses, records and progress
// calls, with and without worker threads; and a read error reported after
// the lines before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/buffered_file.h"
#include "common/crc16.h"
#include "common/errors.h"
#include "compile/lexing_reader.h"
#include "compile/v7/v7_record.h"
#include "config/configuration.h"
#include "nodelist/nlheader.h"
#include "nodelist/parser.h"
#include "tests/support/scratch.h"

namespace {

// Lines of every kind the parser tells apart, good and bad, picked at random
// until the list is past the size from which the workers take part.
std::string MakeList(uint32_t seed, size_t bytes) {
  const std::vector<std::string> lines = {
      "Zone,2,Europe,Somewhere,John_Doe,49-69-1234,9600,CM,XA",
      "Region,24,Germany,Berlin,Jane_Smith_Jr,49-30-555,33600,V34,U,ISDN",
      "Host,2400,Net_2400,Berlin,O'NEIL-SMITH,-Unpublished-,300,XA",
      "Hub,100,Hub_System,Town,A.B._Cee,1-503-555-0101,9600,V32T,INA:hub.example.org,IBN",
      ",1,Node_One,Place,Max_Mustermann,49-69-555,9600,CM,UISDN,UX75,T AB",
      "Pvt,2,Private,Here,first_last_II,,9600",
      "Hold,3,Held,There,someone@example.org,1-2-3,9600,XA",
      "Down,4,Down,Nowhere,Nobody,1-2-3,9600",
      "Boss,2:2400/1",
      ",1,Point_One,Place,Pat_Point,49-1-2,9600",
      "Hold,2,Point_Two,Place,Pat_Two,49-1-2,9600",
      "Boss,2:2400/x",
      "Bogus,1,a,b,c,d,9600",
      ",70000,x,y,z,1-2-3,9600",
      "Pvt,12,",
      ",5,a,b,c,1-2-3,2401,XA",
      ",6,a,b,c,1-2-3,abc",
      ";A comment",
      "",
      "   ",
      "\tZone,9,zz,yy,x_Sr,-Unpublished-,9600,XA,,CM,UUCP",
      ",7,_,_,_,_,",
      std::string(600, 'x') + ",1,long",
      ",8,Sys\x8E,Loc\xE4,Sys\xE9op,IP:1.2.3.4,9600,CM",
  };
  std::mt19937 random(seed);
  std::string list = ";A Test Nodelist for Friday, January 5, 2024 -- Day number 005 : 12345\r\n";
  while (list.size() < bytes) {
    list += lines[random() % lines.size()];
    list += random() % 50 == 0 ? "\r" : "\r\n";  // now and then a CR alone
  }
  list += ",9,Last,Line,Without,1-2,9600";  // no line end
  return list;
}

tx::Configuration MakeConfiguration() {
  tx::Configuration cfg;
  for (const char* p = tx::kV7Alphabet; *p != 0; ++p) {
    auto c = static_cast<unsigned char>(*p);
    cfg.V7XlatTable[c] = c;
  }
  cfg.V7XlatTable[0x8E] = 'A' | 'E' << 8;
  cfg.MaxBaud = 65535;
  cfg.UseRouting = 1;
  cfg.ModemTable = {{tx::KeywordCode("CM"), 0x0010, 0, 0}, {tx::KeywordCode("XA"), 0x0100, 0, 0}};
  std::sort(cfg.ModemTable.begin(), cfg.ModemTable.end(),
            [](const tx::ModemEntry& a, const tx::ModemEntry& b) { return a.FlagHash < b.FlagHash; });
  return cfg;
}

// What a line gave: the answer and status, the line number, the entry's
// address, sort name, sysop and its Version7 data record.
// Every text of the record ends at its length, whatever the line was.
template <size_t N>
bool Terminated(const tx::FixedText<N>& text) {
  return text.Length <= N && text.Text[text.Length] == 0;
}
bool AllTerminated(const tx::NodeRecord& r) {
  bool ok = Terminated(r.SortName) && Terminated(r.DialString) && Terminated(r.Password) &&
            Terminated(r.SystemName) && Terminated(r.Location) && Terminated(r.Sysop) && Terminated(r.Phone);
  for (const tx::FlagText& flag : r.Flags) ok = ok && Terminated(flag);
  return ok;
}

std::string Outcome(bool answer, const tx::NodelistParser& parser, const tx::V7DataRecordStep& step,
                    int32_t lineNumber, const char* line) {
  const tx::NodeRecord& r = parser.Record();
  EXPECT_TRUE(AllTerminated(r)) << "line " << lineNumber;
  std::string s = std::to_string(lineNumber) + (answer ? " in " : " out ") + std::to_string(parser.State().Status);
  if (answer) {
    s += " " + std::to_string(r.Zone) + ":" + std::to_string(r.Net) + "/" + std::to_string(r.Node) + "." +
         std::to_string(r.Point) + " " + std::string(r.SortName.View()) + "|" + std::string(r.Sysop.View()) + "|";
    auto bytes = step.DataRecord();
    s.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  } else if (parser.State().Status != tx::kParseFine) {
    s += std::string(" ") + line;
  }
  return s;
}

struct ReadResult {
  std::vector<std::string> Lines;
  std::vector<std::pair<int32_t, int32_t>> Progress;
  tx::CompileCounters Counters;
};

class LexingReaderTest : public ::testing::TestWithParam<uint16_t> {
 protected:
  void SetUp() override { scratch.WriteFile("LIST.005", MakeList(GetParam(), 3 * 1024 * 1024)); }

  // Reads the list line by line with ParseLine (workers < 0) or through a
  // lexing reader with that many workers.
  ReadResult Read(int workers) {
    ReadResult result;
    tx::NodelistParser parser(cfg, result.Counters);
    tx::V7DataRecordStep step(cfg);
    parser.BeginCompilation(tx::kTargetV7, ", ", 0);
    parser.SetEntryStep(&step);
    parser.StartList(GetParam(), 2);
    tx::BufferedFile reader;
    EXPECT_EQ(reader.Open("C:\\LIST.005", tx::kModeReadLines, 32 * 1024), 0);
    tx::InstallNodelistReadHook(reader);
    reader.Progress = [&result](int32_t position, int32_t total) { result.Progress.push_back({position, total}); };
    if (workers < 0) {
      for (;;) {
        reader.Read(0);
        if (reader.AtEnd) break;
        const char* line = reinterpret_cast<const char*>(reader.Data);
        bool answer = parser.ParseLine(line);
        result.Lines.push_back(Outcome(answer, parser, step, reader.LineCount, line) + " @" +
                               std::to_string(reader.RecordStart) + "+" + std::to_string(reader.Length));
      }
    } else {
      tx::LexingReader lexer(parser, workers);
      EXPECT_TRUE(lexer.ReadList(reader, [&](tx::LexedLine& lexed, const tx::LexingReader::ReadLine& line) {
        bool answer = parser.ResolveLine(lexed);
        result.Lines.push_back(Outcome(answer, parser, step, line.Number, line.Text) + " @" +
                               std::to_string(line.Offset) + "+" + std::to_string(line.Length));
        return true;
      }));
    }
    reader.Close(true);
    return result;
  }

  txtest::ScratchDir scratch;
  tx::Configuration cfg = MakeConfiguration();
};

TEST_P(LexingReaderTest, GivesWhatTheLineByLineLoopGives) {
  const ReadResult plain = Read(-1);
  ASSERT_GT(plain.Lines.size(), 20000u);
  for (int workers : {0, 1, 3}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    const ReadResult lexed = Read(workers);
    ASSERT_EQ(lexed.Lines.size(), plain.Lines.size());
    for (size_t i = 0; i < plain.Lines.size(); ++i) ASSERT_EQ(lexed.Lines[i], plain.Lines[i]) << "line " << i;
    EXPECT_EQ(lexed.Progress, plain.Progress);
    EXPECT_EQ(lexed.Counters.Kind, plain.Counters.Kind);
    EXPECT_EQ(lexed.Counters.Included, plain.Counters.Included);
    EXPECT_EQ(lexed.Counters.Excluded, plain.Counters.Excluded);
  }
}

INSTANTIATE_TEST_SUITE_P(ListKinds, LexingReaderTest,
                         ::testing::Values(tx::kListNodelist, tx::kListPoints24, tx::kListDkPoint, tx::kListUserlist));

// A read error met while reading ahead is reported once the lines before it
// are done, by the handler in force, as the line-by-line loop reports it.
int recordedErrors = 0;
int RecordError(int code, std::string_view) {
  ++recordedErrors;
  return code;
}

TEST(LexingReaderErrorTest, ALineLongerThanTheBufferIsReportedAfterTheLinesBeforeIt) {
  txtest::ScratchDir scratch;
  std::string list;
  for (int i = 0; i < 50000; ++i) list += ",1,S,L,O,1-2,9600\r\n";
  list += std::string(40000, 'x') + "\r\n,2,After,The,Error,1-2,9600\r\n";
  scratch.WriteFile("LONG.001", list);
  tx::Configuration cfg = MakeConfiguration();
  tx::CompileCounters counters;
  tx::NodelistParser parser(cfg, counters);
  parser.BeginCompilation(tx::kTargetV7, ", ", 0);
  parser.StartList(tx::kListNodelist, 2);
  tx::BufferedFile reader;
  ASSERT_EQ(reader.Open("C:\\LONG.001", tx::kModeReadLines, 32 * 1024), 0);
  tx::ScopedErrorHandler handler(RecordError);
  recordedErrors = 0;
  int lines = 0;
  bool errorBeforeLastLine = false;
  tx::LexingReader lexer(parser, 3);
  lexer.ReadList(reader, [&](tx::LexedLine& lexed, const tx::LexingReader::ReadLine&) {
    parser.ResolveLine(lexed);
    ++lines;
    if (recordedErrors != 0) errorBeforeLastLine = true;
    return true;
  });
  EXPECT_EQ(lines, 50000);
  EXPECT_EQ(recordedErrors, 1);
  EXPECT_FALSE(errorBeforeLastLine);
  EXPECT_TRUE(reader.AtEnd);
  reader.Close(true);
}

// A handler that says stop gets no further line, whether the list is read
// ahead on threads or not, and the next list is read from its start.
TEST(LexingReaderStopTest, StopsAtTheLineThatSaysSoAndReadsTheNextListWhole) {
  txtest::ScratchDir scratch;
  std::string list;
  for (int i = 1; i <= 60000; ++i) list += "," + std::to_string(i % 30000 + 1) + ",S,L,O,1-2,9600\r\n";
  scratch.WriteFile("BIG.001", list);
  tx::Configuration cfg = MakeConfiguration();
  tx::CompileCounters counters;
  tx::NodelistParser parser(cfg, counters);
  parser.BeginCompilation(tx::kTargetV7, ", ", 0);
  for (int workers : {0, 3}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    tx::LexingReader lexer(parser, workers);
    for (int stopAt : {1, 257, 41234}) {
      parser.StartList(tx::kListNodelist, 2);
      tx::BufferedFile reader;
      ASSERT_EQ(reader.Open("C:\\BIG.001", tx::kModeReadLines, 32 * 1024), 0);
      int seen = 0;
      EXPECT_FALSE(lexer.ReadList(reader, [&](tx::LexedLine& lexed, const tx::LexingReader::ReadLine& line) {
        parser.ResolveLine(lexed);
        EXPECT_EQ(line.Number, ++seen);
        return seen < stopAt;
      }));
      EXPECT_EQ(seen, stopAt);
      reader.Close(true);
    }
    parser.StartList(tx::kListNodelist, 2);
    tx::BufferedFile reader;
    ASSERT_EQ(reader.Open("C:\\BIG.001", tx::kModeReadLines, 32 * 1024), 0);
    int lines = 0;
    int32_t lastOffset = -1;
    EXPECT_TRUE(lexer.ReadList(reader, [&](tx::LexedLine&, const tx::LexingReader::ReadLine& line) {
      EXPECT_GT(line.Offset, lastOffset);
      lastOffset = line.Offset;
      ++lines;
      return true;
    }));
    EXPECT_EQ(lines, 60000);
    reader.Close(true);
  }
}

}  // namespace
