// A save read back by both readers gives every field and table it was given.
#include <gtest/gtest.h>

#include "config/config_image.h"
#include "tests/config/config_fixtures.h"

namespace {

struct Saved {
  tx::SetupConfiguration After;  // the setup as the save left it (tables compiled)
  std::vector<uint8_t> Image;
};

Saved Save(tx::SetupConfiguration setup) {
  cfgtest::RecordingPrompts ui;
  Saved saved;
  saved.Image = tx::BuildConfigurationImage(setup, ui);
  saved.After = std::move(setup);
  return saved;
}

TEST(DecodeRoundTrip, TarnixGetsEveryBlockAndTableThatWasSaved) {
  Saved saved = Save(cfgtest::RichSetup());
  tx::Configuration loaded;
  ASSERT_EQ(tx::DecodeConfiguration(saved.Image, loaded), tx::DecodeResult::Ok);

  tx::Configuration expected = saved.After.Blocks;
  expected.NodelistTemplate = {};  // only nlsetup reads the template back
  EXPECT_EQ(loaded, expected);
  // Spot checks that the comparison covers what matters.
  EXPECT_EQ(loaded.DialTable.Entries.size(), 4u);
  EXPECT_EQ(loaded.DialTable.Index[1], 2);
  EXPECT_EQ(loaded.ModemTable.size(), 3u);
  EXPECT_EQ(loaded.NodeTable.size(), 3u);
  EXPECT_EQ(loaded.NodelistTable.size(), 2u);
  EXPECT_EQ(loaded.Archivers[tx::kOwnPack][7].Program, "zip");
}

TEST(DecodeRoundTrip, ConfigurationWithoutDefinitionsHasAnEmptyNodelistTable) {
  tx::SetupConfiguration setup;
  tx::SetNewConfigurationDefaults(setup);
  Saved saved = Save(setup);
  // Pair 5 is (0, where the records would start): right after the magic
  // files' end record, which follows the empty exec table's end record.
  EXPECT_EQ(cfgtest::I32At(saved.Image, 50), 0);
  EXPECT_EQ(cfgtest::I32At(saved.Image, 54), cfgtest::I32At(saved.Image, 62) + 82);
  EXPECT_EQ(cfgtest::I32At(saved.Image, 62), cfgtest::I32At(saved.Image, 46) + 90);
  tx::Configuration loaded;
  ASSERT_EQ(tx::DecodeConfiguration(saved.Image, loaded), tx::DecodeResult::Ok);
  EXPECT_TRUE(loaded.NodelistTable.empty());
  EXPECT_TRUE(loaded.ExecTable.empty());
  EXPECT_EQ(loaded.Country, 1);
  EXPECT_EQ(loaded.LogLevel, 5);
}

TEST(SetupRoundTrip, NlsetupGetsItsListsAndBlocksBack) {
  const tx::SetupConfiguration original = cfgtest::RichSetup();
  Saved saved = Save(original);
  tx::SetupConfiguration loaded;
  tx::SetNewConfigurationDefaults(loaded);
  bool changed = false;
  ASSERT_EQ(tx::ParseSetupImage(saved.Image, loaded, changed), tx::SetupImageResult::Loaded);
  EXPECT_FALSE(changed);

  EXPECT_EQ(loaded.Modems, original.Modems);
  EXPECT_EQ(loaded.Dials, original.Dials);
  EXPECT_EQ(loaded.Costs, original.Costs);
  EXPECT_EQ(loaded.Overrides, original.Overrides);
  EXPECT_EQ(loaded.InclExcl, original.InclExcl);
  EXPECT_EQ(loaded.Translations, original.Translations);
  EXPECT_EQ(loaded.Blocks.ExecTable, original.Blocks.ExecTable);
  EXPECT_EQ(loaded.Blocks.MagicTable, original.Blocks.MagicTable);
  EXPECT_EQ(loaded.Blocks.NodelistTable, original.Blocks.NodelistTable);
  EXPECT_EQ(loaded.Blocks.NodelistTemplate, original.Blocks.NodelistTemplate);

  // The blocks as saved; the compiled tables are tarnix's and not read back.
  tx::Configuration expected = saved.After.Blocks;
  expected.DialTable = {};
  expected.ModemTable = {};
  expected.NodeTable = {};
  loaded.Blocks.DialTable = {};
  EXPECT_EQ(loaded.Blocks, expected);
}

TEST(SetupRoundTrip, AnotherPlatformIsMarkedChanged) {
  Saved saved = Save(cfgtest::RichSetup());
  saved.Image[9] = 0;
  tx::SetupConfiguration loaded;
  bool changed = false;
  ASSERT_EQ(tx::ParseSetupImage(saved.Image, loaded, changed), tx::SetupImageResult::Loaded);
  EXPECT_TRUE(changed);
  EXPECT_EQ(loaded.Blocks.NodelistTable.size(), 2u);
}

TEST(SetupRoundTrip, SecondSaveOfALoadedConfigurationIsTheSameFile) {
  Saved first = Save(cfgtest::RichSetup());
  tx::SetupConfiguration loaded;
  tx::SetNewConfigurationDefaults(loaded);
  bool changed = false;
  ASSERT_EQ(tx::ParseSetupImage(first.Image, loaded, changed), tx::SetupImageResult::Loaded);
  EXPECT_EQ(Save(loaded).Image, first.Image);
}

// Texts at and beyond their field widths: a char[n] holds n - 1 characters,
// a String[47] 47; longer texts are cut at the field and never spill over.
TEST(FieldWidths, LongTextsAreCutAtTheirFields) {
  tx::SetupConfiguration setup;
  tx::SetNewConfigurationDefaults(setup);
  setup.Blocks.LstPath = std::string(79, 'L');
  setup.Blocks.Inbound = std::string(200, 'I');
  setup.Blocks.DialDomestic = std::string(25, '9');
  setup.Blocks.FlagNames[3] = std::string(60, 'F');  // rebuilt by the save: not kept
  tx::NodelistDef d;
  d.DefName = std::string(40, 'D');
  d.ListName = "NODELIST";
  setup.Blocks.NodelistTable.push_back(d);
  Saved saved = Save(setup);

  tx::Configuration loaded;
  ASSERT_EQ(tx::DecodeConfiguration(saved.Image, loaded), tx::DecodeResult::Ok);
  EXPECT_EQ(loaded.LstPath, std::string(79, 'L'));
  EXPECT_EQ(loaded.Inbound, std::string(79, 'I'));
  EXPECT_EQ(loaded.TmpPath, "");  // the next field is untouched
  EXPECT_EQ(loaded.DialDomestic, std::string(19, '9'));
  EXPECT_EQ(loaded.DialInternational, "");
  EXPECT_EQ(loaded.NodelistTable.at(0).DefName, std::string(31, 'D'));
  EXPECT_EQ(loaded.NodelistTable.at(0).ListName, "NODELIST");
}

TEST(FieldWidths, FlagNameLengthAboveItsFieldIsClamped) {
  std::vector<uint8_t> image = Save(cfgtest::RichSetup()).Image;
  image[74 + 48 * 5] = 200;  // entry 5 claims 200 characters
  tx::Configuration loaded;
  ASSERT_EQ(tx::DecodeConfiguration(image, loaded), tx::DecodeResult::Ok);
  EXPECT_EQ(loaded.FlagNames[5].size(), 47u);
}

TEST(FieldWidths, CharFieldWithoutTerminatorYieldsWidthMinusOne) {
  std::vector<uint8_t> image = Save(cfgtest::RichSetup()).Image;
  for (size_t at = 7746; at < 7746 + 80; ++at) image[at] = 'X';  // LstPath, no zero
  tx::Configuration loaded;
  ASSERT_EQ(tx::DecodeConfiguration(image, loaded), tx::DecodeResult::Ok);
  EXPECT_EQ(loaded.LstPath, std::string(79, 'X'));
  EXPECT_EQ(loaded.Inbound, "C:\\FIDO\\IN\\");
}

}  // namespace
