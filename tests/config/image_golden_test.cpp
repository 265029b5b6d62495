// The saved image byte for byte: checksums of every region of the image of
// two configurations, recorded from saves whose bytes layout_test checks
// offset by offset. A change of any single byte of the file format, of the
// order or width of a field, or of what a field holds, shows up in the
// region that holds it.
#include <gtest/gtest.h>

#include <string>

#include "config/config_image.h"
#include "tests/config/config_fixtures.h"

namespace {

// FNV-1a, 64 bits.
uint64_t Checksum(const std::vector<uint8_t>& bytes, size_t begin, size_t end) {
  uint64_t hash = 0xCBF29CE484222325ull;
  for (size_t at = begin; at < end; ++at) {
    hash ^= bytes.at(at);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

struct Region {
  const char* Name;
  size_t Begin;
  size_t End;  // 0: to the end of the image
  uint64_t Expected;
};

void ExpectRegions(const std::vector<uint8_t>& image, size_t size, const std::vector<Region>& regions) {
  ASSERT_EQ(image.size(), size);
  for (const Region& r : regions) {
    const size_t end = r.End ? r.End : image.size();
    EXPECT_EQ(Checksum(image, r.Begin, end), r.Expected)
        << r.Name << " [" << r.Begin << ", " << end << ") changed: 0x" << std::hex << Checksum(image, r.Begin, end);
  }
}

// The text of a field: its name repeated past the widest field of the file,
// so that every text field is filled to its width and cut there, and no two
// fields hold the same bytes.
std::string Overfull(const std::string& name) {
  std::string text;
  while (text.size() < 120) text += name + "-";
  return text;
}

// Every field of every block and record at its fullest: texts longer than
// their fields, numbers distinct and non-zero, the widest values a field takes.
tx::SetupConfiguration FullWidthSetup() {
  tx::SetupConfiguration s;
  tx::SetNewConfigurationDefaults(s);
  tx::Configuration& c = s.Blocks;
  uint16_t number = 0x0100;
  auto next = [&number] { return number = static_cast<uint16_t>(number + 0x0111); };

  for (auto* path : {&c.LstPath, &c.Inbound, &c.TmpPath, &c.V7Path, &c.RaWorkPath1, &c.RaWorkPath2, &c.SemPath,
                     &c.TerPath, &c.BbsPath, &c.Inbound2, &c.BadPath, &c.OldPath, &c.PopPath, &c.LogFile})
    *path = Overfull("P" + std::to_string(next()));
  c.LogType = next();
  c.LogLevel = next();
  c.DialDomestic = Overfull("Dom");
  c.DialInternational = Overfull("Int");
  c.Country = 49;
  c.CostDomestic = next();
  c.CostInternational = next();
  c.FeeDomestic = next();
  c.FeeInternational = next();
  for (auto* flag : {&c.QuitNoFind, &c.UnusedSwitch, &c.AddInternet, &c.MailerType, &c.Points24Host, &c.PointsDkHost,
                     &c.StripDash, &c.ClearPoints, &c.UseRouting, &c.FidoUser, &c.SysopNdx, &c.OldGolded,
                     &c.SwePulse})
    *flag = next();
  c.MaxBaud = 0xFFFF;
  c.ArcSwap = next();
  c.ExeSwap = next();
  for (auto& set : c.Archivers)
    for (auto& archiver : set) {
      archiver.Swap = next();
      archiver.Program = Overfull("Prog" + std::to_string(archiver.Swap));
      archiver.Arguments = Overfull("Args" + std::to_string(archiver.Swap));
    }

  auto fill = [&](tx::NodelistDef& d, const std::string& tag) {
    d.DefName = Overfull(tag + "Def");
    d.ListName = Overfull(tag + "List");
    d.ListArcName = Overfull(tag + "ListArc");
    d.KeepNode = next();
    d.ListArchiver = next();
    d.DiffName = Overfull(tag + "Diff");
    d.DiffArcName = Overfull(tag + "DiffArc");
    d.KeepDiff = next();
    d.DiffArchiver = next();
    d.OwnLstPath = Overfull(tag + "OwnLst");
    d.OwnBbsPath = Overfull(tag + "OwnBbs");
    d.ListDescTemplate = Overfull(tag + "ListDesc");
    d.DiffDescTemplate = Overfull(tag + "DiffDesc");
    d.PreApplyCommand = Overfull(tag + "Pre");
    d.PostUpdateCommand = Overfull(tag + "Post");
    d.Options = next();
    d.ListKind = next();
    d.ArchiveFlags = next();
    d.UpdateFlags = next();
    d.DescFlags = next();
    d.RaAttr = next();
    d.Zone = 0xFFFF;
  };
  fill(c.NodelistTemplate, "T");
  // The lists as they were given: a load appends records without the checks
  // of the entry lists, and a save writes them as they stand.
  for (const char* tag : {"A", "B"}) {
    tx::NodelistDef d;
    fill(d, tag);
    c.NodelistTable.push_back(d);
  }
  c.ExecTable.push_back({Overfull("Exec1"), Overfull("Ord1"), next(), next()});
  c.ExecTable.push_back({Overfull("Exec2"), Overfull("Ord2"), next(), 0xFFFF});
  c.MagicTable.push_back({Overfull("Magic"), next()});

  s.Modems.push_back({Overfull("MODEMA"), 0xFFFF, 16, 8});
  s.Modems.push_back({Overfull("MODEMB"), next(), 1, 1});
  s.Dials.push_back({Overfull("DialPattern"), Overfull("DialReplacement")});
  s.Costs.push_back({Overfull("CostPattern"), Overfull("Cost"), Overfull("Fee"), Overfull("Comment"),
                     Overfull("Code")});
  s.Overrides.push_back({Overfull("Address"), Overfull("Phone"), Overfull("Password"), Overfull("Flags")});
  s.InclExcl.push_back({0xFF, Overfull("Excluded"), 0xFFFF});
  s.InclExcl.push_back({0, Overfull("Included"), next()});
  s.Translations.push_back({"\x8E", "AE"});
  s.Translations.push_back({"\xE1", "SS"});
  return s;
}

// The fixed blocks at their offsets; the rest is the variable part.
std::vector<Region> FixedBlocksThen(uint64_t header, const std::vector<uint64_t>& blocks, uint64_t rest) {
  EXPECT_EQ(blocks.size(), 11u);
  static const std::pair<const char*, size_t> kBlocks[] = {
      {"SectionDirectory", 10}, {"ListSummary", 66}, {"FlagNames", 74}, {"Archivers", 1226},
      {"SwapOptions", 7742},    {"Paths", 7746},     {"DialOptions", 8870}, {"Switches", 8920},
      {"V7XlatTable", 8948},    {"ReservedBlock", 9460}, {"NodelistTemplate", 10092}, {"variable part", 10703}};
  std::vector<Region> regions = {{"header", 0, 10, header}};
  for (size_t i = 0; i + 1 < std::size(kBlocks); ++i)
    regions.push_back({kBlocks[i].first, kBlocks[i].second, kBlocks[i + 1].second, blocks.at(i)});
  regions.push_back({"variable part", 10703, 0, rest});
  return regions;
}

TEST(ImageGolden, RichConfiguration) {
  const auto image = cfgtest::SavedImage(cfgtest::RichSetup());
  ExpectRegions(image, 14222,
                FixedBlocksThen(0xba19787aa669a9ull,
                                {0xd45a102dd485a9b1ull, 0x6875cae76eea475bull,
                                 0xe37cd49ca340e3d8ull, 0xd65f871f071ffceeull,
                                 0x4d01a2c24f81becfull, 0xa08785a857a90f39ull,
                                 0x2eac6d13da639f8aull, 0x8a1e035836205c13ull,
                                 0x54c33e0a2ac61d50ull, 0x6d604e5247a05285ull,
                                 0x4c3f8cb1bed9f464ull},
                                0x59b2f618ef93919full));
}

TEST(ImageGolden, EveryFieldAtItsFullWidth) {
  const auto image = cfgtest::SavedImage(FullWidthSetup());
  ExpectRegions(image, 14536,
                FixedBlocksThen(0xba19787aa669a9ull,
                                {0x1c743bec9a84007aull, 0x4797dc1bd861d5bdull,
                                 0x1185e673a06344fbull, 0x8efe18fb7be9fd14ull,
                                 0x750cc1a65b9e72fdull, 0x4ba619b72bd1cb8eull,
                                 0x10e6db32f368682full, 0x9464d39d3b97d2e0ull,
                                 0x222bdb19b4975b5eull, 0x6d604e5247a05285ull,
                                 0x6786f73bef6b54f4ull},
                                0x521058270ba322e5ull));
}

// The first offset in [begin, end) where the images differ, or end.
size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t begin, size_t end) {
  for (size_t at = begin; at < end; ++at)
    if (a.at(at) != b.at(at)) return at;
  return end;
}

// What a load of the full image takes is what a save writes again: every
// field is read back from where it was written, at its width. Only what the
// save compiles from the texts (FlagNames, the directory and the compiled
// tables) may differ, since the loaded texts are the ones cut at their fields.
TEST(ImageGolden, FullWidthImageSurvivesALoadAndASave) {
  const auto first = cfgtest::SavedImage(FullWidthSetup());
  tx::SetupConfiguration loaded;
  tx::SetNewConfigurationDefaults(loaded);
  bool changed = false;
  ASSERT_EQ(tx::ParseSetupImage(first, loaded, changed), tx::SetupImageResult::Loaded);
  EXPECT_EQ(loaded.Blocks.NodelistTable.size(), 2u);
  EXPECT_EQ(loaded.Blocks.NodelistTemplate.DefName, Overfull("TDef").substr(0, 31));
  EXPECT_EQ(loaded.Blocks.LstPath.size(), 79u);

  const auto second = cfgtest::SavedImage(loaded);
  const size_t tables = static_cast<size_t>(cfgtest::I32At(first, 14));  // DialTable, the first compiled one
  ASSERT_EQ(static_cast<size_t>(cfgtest::I32At(second, 14)), tables);
  EXPECT_EQ(FirstDifference(first, second, 0, 10), 10u);
  EXPECT_EQ(FirstDifference(first, second, 66, 74), 74u);
  EXPECT_EQ(FirstDifference(first, second, 1226, tables), tables);
}

}  // namespace
