// The real nodelist of day 122 through the parser for Version7.
#include <sstream>
#include <map>
#include <string>

#include "tests/nodelist/parser_fixture.h"
#include "tests/support/scratch.h"

namespace txtest {
namespace {

// The Version7 reader's view of a packed text: three characters per word.
std::string Unpack(std::span<const uint8_t> packed) {
  std::string text;
  // Words are two bytes, so an odd last byte is left unread.
  for (size_t i = 0; i + 1 < packed.size(); i += 2) {
    unsigned word = packed[i] | packed[i + 1] << 8;
    // A word is 1600*a + 40*b + c with the low byte stored first. For example 3323 is 1600*2 +
    // 40*3 + 3, which gives places 2, 3 and 3: ANN.
    text += tx::kV7Alphabet[word / 1600];
    text += tx::kV7Alphabet[word / 40 % 40];
    text += tx::kV7Alphabet[word % 40];
  }
  return text;
}

// The text as the alphabet can hold it: upper case, anything else a space.
std::string AsAlphabet(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Each byte gives exactly one character, so the length stays the same. The size check in the
    // test below relies on that.
    out += std::string_view(tx::kV7Alphabet).find(c) == std::string_view::npos ? ' ' : c;
  }
  return out;
}

TEST_F(ParserTest, RealNodelistParsesCleanlyAndEveryRecordDecodesToItsEntry) {
  std::istringstream in(ReadTestData("real/NODELIST.122"));
  // With routing off, empty names and locations are not filled from the entry above.
  cfg.UseRouting = 0;
  Start(tx::kTargetV7, tx::kListNodelist, 2);

  std::map<std::string, uint32_t> byKeyword;
  std::string line;
  int lineNumber = 0, entries = 0, decoded = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // getline leaves the carriage return of a CR LF line end in place.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bool included = Parse(line);
    // This stands before the skip below, so comment lines and empty lines have to parse without an
    // error too.
    ASSERT_EQ(Status(), tx::kParseFine) << "line " << lineNumber << ": " << line;
    if (line.empty() || line[0] == ';' || line.find(',') == std::string::npos) continue;
    ++entries;
    std::string keyword = line.substr(0, line.find(','));
    for (char& c : keyword) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ++byKeyword[keyword];
    EXPECT_EQ(included, keyword != "DOWN") << line;
    // Down entries have no data record to decode.
    if (!included) continue;

    auto r = DataRecord();
    ASSERT_EQ(r[0] | r[1] << 8, Rec().Zone);
    ASSERT_EQ(r[2] | r[3] << 8, Rec().Net);
    ASSERT_EQ(r[4] | r[5] << 8, Rec().Node);
    // The phone follows the 22-byte header, and byte 15 holds its length.
    std::string phone(reinterpret_cast<const char*>(r.data()) + 22, r[15]);
    EXPECT_EQ(phone, Rec().Phone.View()) << line;
    // The packed texts come after phone and password, whose lengths are in bytes 15 and 16. Byte
    // 20 is the packed length in bytes.
    std::string text = Unpack(r.subspan(22 + r[15] + r[16], r[20]));
    // The record packs the sysop between system name and location, unlike the order in the list
    // line.
    std::string expected = AsAlphabet(Rec().SystemName.View()) + AsAlphabet(Rec().Sysop.View()) +
                           AsAlphabet(Rec().Location.View());
    // Spaces at the end are the reader's padding.
    auto trimmed = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
    EXPECT_EQ(trimmed(text), trimmed(expected)) << line;
    // Filling the last group of three adds at most two characters.
    EXPECT_LE(text.size(), expected.size() + 2) << line;
    ++decoded;
  }
  // Guards against a test that passes because the file was empty or cut short.
  EXPECT_GT(entries, 2600);
  // The expected counts come from the raw text before the first comma, independently of the
  // parser. An empty keyword is an ordinary node.
  EXPECT_EQ(counters.Kind[tx::kEntryNode], byKeyword[""]);
  EXPECT_EQ(counters.Kind[tx::kEntryZone], byKeyword["ZONE"]);
  EXPECT_EQ(counters.Kind[tx::kEntryRegion], byKeyword["REGION"]);
  EXPECT_EQ(counters.Kind[tx::kEntryHost], byKeyword["HOST"]);
  EXPECT_EQ(counters.Kind[tx::kEntryHub], byKeyword["HUB"]);
  EXPECT_EQ(counters.Kind[tx::kEntryPvt], byKeyword["PVT"]);
  EXPECT_EQ(counters.Kind[tx::kEntryHold], byKeyword["HOLD"]);
  EXPECT_EQ(counters.Kind[tx::kEntryDown], byKeyword["DOWN"]);
  // Together with the Excluded check this shows that each entry was counted on one side only.
  EXPECT_EQ(counters.Included, static_cast<uint32_t>(decoded));
  EXPECT_EQ(counters.Excluded, byKeyword["DOWN"]);
}

}  // namespace
}  // namespace txtest
