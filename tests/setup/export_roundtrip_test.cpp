// The text export read back: for configurations made by the editor's own
// operations (fields typed into its windows, entries added, changed, copied
// and deleted in its lists), reading the export into a new configuration
// gives back everything the export covers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "setup/actions/text_writer.h"
#include "setup/reader/text_reader.h"
#include "tests/setup/editor_fixture.h"

namespace txtest {
namespace {

using tx::FieldId;
using tx::WindowId;

constexpr FieldId kDirectories[] = {FieldId::LstPath, FieldId::Inbound, FieldId::Inbound2, FieldId::BbsPath,
                                    FieldId::OldPath, FieldId::SemPath, FieldId::TmpPath,  FieldId::V7Path,
                                    FieldId::TerPath, FieldId::PopPath};

class RecordingReaderPrompts : public tx::ReaderPrompts {
 public:
  void InvalidDefinition(tx::DefinitionProblem, const tx::NodelistDef&) override {}
};

// A sysop at the keyboard, by the roll of a die. Only what a text line can
// say is typed: no blanks inside a pattern or a prefix, no "/" in a prefix
// (the reader takes it for a blank). An own country is always set: without
// one the reader refuses the DIAL, COST and MSGFEE blocks (the export then
// leaves them out, as ExportWithoutCountry shows).
class Sysop {
 public:
  Sysop(unsigned seed, tx::SetupConfiguration& setup, const std::string& hostRoot)
      : random_(seed), setup_(setup), hostRoot_(hostRoot) {}

  void Work(int steps) {
    for (int i = 0; i < steps; ++i) Step();
  }

 private:
  int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  std::string Word(const char* alphabet, int shortest, int longest) {
    std::string chars(alphabet);
    int length = shortest + Roll(longest - shortest + 1);
    std::string word;
    for (int i = 0; i < length; ++i) word += chars[static_cast<size_t>(Roll(static_cast<int>(chars.size())))];
    return word;
  }
  std::string Number(int largest) { return std::to_string(Roll(largest + 1)); }

  tx::EditTarget Settings() {
    tx::EditTarget t;
    t.Blocks = &setup_.Blocks;
    return t;
  }

  void TypeInto(tx::EditTarget& t, WindowId window, FieldId field, const std::string& text) {
    const tx::Item& item = ItemFor(window, field);
    if (item.Type == tx::kItemNumber)
      tx::AcceptNumber(t, item, text);
    else
      tx::AcceptText(t, item, text);
  }

  std::string Directory() {
    switch (Roll(4)) {
      case 0: return "";
      case 1: return "C:\\" + Word("ABCDEFGH", 1, 8) + "\\" + Word("XYZ0123", 1, 8);
      case 2: return "c:\\" + Word("abcdefgh", 1, 8) + "\\";
      default: return hostRoot_ + "/" + Word("fidonet", 1, 8);  // a host path, through drive C:
    }
  }

  std::string Comment() {
    static const char* kWords[] = {"Amsterdam", "local", "%", "50%", "night", "zone", "A", "cheap"};
    std::string text;
    for (int n = Roll(4); n > 0; --n) {
      std::string next = kWords[Roll(8)];
      if (text.size() + next.size() + 1 > 31) break;
      text += (text.empty() ? "" : " ") + next;
    }
    return text;
  }

  void FillDial(tx::DialSource& d) {
    if (Roll(2) || d.Pattern.empty()) d.Pattern = Word("0123456789-", 1, 31);
    d.Replacement = Roll(4) ? Word("0123456789,", 0, 31) : "";
  }

  void FillCost(tx::EditTarget& t) {
    if (Roll(2) || t.Cost->Pattern.empty()) TypeInto(t, WindowId::CostEntry, FieldId::CostPattern, Word("0123456789-", 1, 31));
    TypeInto(t, WindowId::CostEntry, FieldId::CostCost, Roll(3) ? Number(9999) : "");
    TypeInto(t, WindowId::CostEntry, FieldId::CostFee, Roll(3) ? Number(9999) : "");
    TypeInto(t, WindowId::CostEntry, FieldId::CostComment, Comment());
    TypeInto(t, WindowId::CostEntry, FieldId::CostCode, Roll(2) ? Word("ABCXYZ019%", 1, 4) : "");
  }

  void ListStep(tx::ListId id) {
    std::unique_ptr<tx::EntryList> list = tx::MakeEntryList(id, setup_);
    tx::ListView view;
    tx::FitView(view, list->Size());
    if (list->Size()) view.Cursor = static_cast<size_t>(Roll(static_cast<int>(list->Size())));
    tx::EditTarget t = Settings();
    auto fill = [&] {
      if (id == tx::ListId::Dials) {
        tx::DialSource d = *t.Dial;
        FillDial(d);
        TypeInto(t, WindowId::DialEntry, FieldId::DialPattern, d.Pattern);
        TypeInto(t, WindowId::DialEntry, FieldId::DialReplacement, d.Replacement);
      } else {
        FillCost(t);
      }
    };
    switch (Roll(5)) {
      case 0:
      case 1: tx::NewEntry(*list, view, t, fill); break;
      case 2: tx::EditEntry(*list, view, t, fill); break;
      case 3: tx::DeleteEntry(*list, view); break;
      default:
        // F6 and then the copy changed: a copy left as it is would be the
        // same entry twice, which a text cannot hold.
        if (list->Size() == 0) break;
        tx::CopyEntry(*list, view);
        tx::EditEntry(*list, view, t, [&] {
          if (id == tx::ListId::Dials)
            TypeInto(t, WindowId::DialEntry, FieldId::DialPattern, Word("0123456789-", 1, 31));
          else
            TypeInto(t, WindowId::CostEntry, FieldId::CostPattern, Word("0123456789-", 1, 31));
        });
        break;
    }
  }

  void Step() {
    tx::EditTarget t = Settings();
    switch (Roll(12)) {
      case 0:
      case 1: TypeInto(t, WindowId::Directories, kDirectories[Roll(10)], Directory()); break;
      case 2: TypeInto(t, WindowId::Log, FieldId::LogFile, Roll(3) ? "C:\\LOGS\\" + Word("TXLOG", 1, 8) + ".LOG" : ""); break;
      case 3:
        tx::AcceptChoice(t, ItemFor(WindowId::Log, FieldId::LogType), static_cast<uint16_t>(Roll(3)));
        tx::AcceptChoice(t, ItemFor(WindowId::Log, FieldId::LogLevel), static_cast<uint16_t>(Roll(6)));
        break;
      case 4: tx::ToggleCheck(t, ItemFor(WindowId::Swap, FieldId::ExeSwap, 2u << Roll(3))); break;
      case 5: TypeInto(t, WindowId::DialDefaults, FieldId::Country, Roll(8) ? std::to_string(1 + Roll(65534)) : "70000"); break;
      case 6:
        TypeInto(t, WindowId::DialDefaults, Roll(2) ? FieldId::DialDomestic : FieldId::DialInternational,
                 Roll(4) ? Word("0123456789*#", 0, 24) : "");
        break;
      case 7: {
        static constexpr FieldId kCosts[] = {FieldId::CostDomestic, FieldId::FeeDomestic, FieldId::CostInternational,
                                             FieldId::FeeInternational};
        TypeInto(t, WindowId::CostDefaults, kCosts[Roll(4)], Number(65534));
        break;
      }
      case 8:
      case 9: ListStep(tx::ListId::Dials); break;
      default: ListStep(tx::ListId::Costs); break;
    }
  }

  std::mt19937 random_;
  tx::SetupConfiguration& setup_;
  std::string hostRoot_;
};

class ExportRoundTrip : public EditorModelTest {
 protected:
  tx::SetupConfiguration ReadBack() {
    EXPECT_EQ(tx::WriteTextConfiguration("C:\\TARNIX.TXT", setup), 0);
    tx::SetupConfiguration back;
    tx::SetNewConfigurationDefaults(back);
    EditorOutput quiet;
    EXPECT_EQ(tx::ReadTextConfiguration("C:\\TARNIX.TXT", back, prompts, {3, 10}), 0) << quiet.Text();
    return back;
  }

  // Everything the export covers, as the reader must give it back.
  static void ExpectCovered(const tx::SetupConfiguration& was, const tx::SetupConfiguration& back, unsigned seed) {
    const tx::Configuration& a = was.Blocks;
    const tx::Configuration& b = back.Blocks;
    for (auto field : {&tx::Configuration::LstPath, &tx::Configuration::Inbound, &tx::Configuration::Inbound2,
                       &tx::Configuration::BbsPath, &tx::Configuration::OldPath, &tx::Configuration::SemPath,
                       &tx::Configuration::TmpPath, &tx::Configuration::V7Path, &tx::Configuration::TerPath,
                       &tx::Configuration::PopPath, &tx::Configuration::LogFile, &tx::Configuration::DialDomestic,
                       &tx::Configuration::DialInternational})
      EXPECT_EQ(b.*field, a.*field) << "seed " << seed;
    for (auto field : {&tx::Configuration::LogType, &tx::Configuration::ExeSwap, &tx::Configuration::Country,
                       &tx::Configuration::CostDomestic, &tx::Configuration::CostInternational,
                       &tx::Configuration::FeeDomestic, &tx::Configuration::FeeInternational})
      EXPECT_EQ(b.*field, a.*field) << "seed " << seed;
    // The stored 5 of a new configuration (every line) comes back as 4,
    // LOGLEVEL 5, which lets the same lines through: no line has a level
    // above 5.
    EXPECT_EQ(b.LogLevel, std::min<uint16_t>(a.LogLevel, 4)) << "seed " << seed;
    EXPECT_EQ(back.Dials, was.Dials) << "seed " << seed;
    EXPECT_EQ(back.Costs, was.Costs) << "seed " << seed;
  }

  RecordingReaderPrompts prompts;
};

TEST_F(ExportRoundTrip, ConfigurationsMadeInTheEditorReadBack) {
  size_t dials = 0, costs = 0, directories = 0, commentsWithCodes = 0;
  for (unsigned seed = 1; seed <= 150; ++seed) {
    tx::SetNewConfigurationDefaults(setup);
    Sysop(seed, setup, dir.Host()).Work(40);
    dials += setup.Dials.size();
    costs += setup.Costs.size();
    for (FieldId field : kDirectories) {
      tx::EditTarget t = Settings();
      if (!tx::TextField(t, field)->empty()) ++directories;
    }
    for (const tx::CostSource& c : setup.Costs)
      if (!c.Code.empty() && !c.Comment.empty()) ++commentsWithCodes;
    tx::SetupConfiguration back = ReadBack();
    ExpectCovered(setup, back, seed);
    if (HasFailure()) break;
  }
  // The sysop did make configurations worth reading back.
  EXPECT_GT(dials, 300u);
  EXPECT_GT(costs, 300u);
  EXPECT_GT(directories, 300u);
  EXPECT_GT(commentsWithCodes, 50u);
}

TEST_F(ExportRoundTrip, ANewConfigurationReadsBack) {
  ExpectCovered(setup, ReadBack(), 0);
}

TEST_F(ExportRoundTrip, ExportWithoutCountryKeepsTheCountryAndLeavesTheBlocksOut) {
  tx::EditTarget t = Settings();
  ASSERT_EQ(Type(t, WindowId::DialDefaults, FieldId::Country, "0").Outcome, tx::EditResult::Changed);
  tx::SetupConfiguration back = ReadBack();
  EXPECT_EQ(back.Blocks.Country, 0);
  EXPECT_TRUE(back.Dials.empty());
}

}  // namespace
}  // namespace txtest
