// nlsetup's reading of images that end early or lack their end records: read
// as far as they are whole, never a crash.
#include <gtest/gtest.h>

#include "config/config_image.h"
#include "tests/config/config_fixtures.h"

namespace {

// In the image of RichSetup (see layout_test) the definitions start at 11999
// and their end record at 13221.
constexpr size_t kDefinitionsAt = 11999;
constexpr size_t kDefinitionsEndAt = 13221;

tx::SetupConfiguration Parse(const std::vector<uint8_t>& image, bool* changed = nullptr) {
  tx::SetupConfiguration setup;
  tx::SetNewConfigurationDefaults(setup);
  bool ignored = false;
  EXPECT_EQ(tx::ParseSetupImage(image, setup, changed ? *changed : ignored), tx::SetupImageResult::Loaded);
  return setup;
}

TEST(SetupImage, ListEndingAtEndOfFileWithoutItsEndRecordIsAccepted) {
  std::vector<uint8_t> image = cfgtest::SavedImage(cfgtest::RichSetup());
  image.resize(kDefinitionsEndAt);
  const auto setup = Parse(image);
  ASSERT_EQ(setup.Blocks.NodelistTable.size(), 2u);
  EXPECT_EQ(setup.Blocks.NodelistTable[1].DefName, "Points");
}

TEST(SetupImage, PartialRecordAtTheEndIsLeftOut) {
  std::vector<uint8_t> image = cfgtest::SavedImage(cfgtest::RichSetup());
  image.resize(kDefinitionsAt + 611 + 300);
  const auto setup = Parse(image);
  ASSERT_EQ(setup.Blocks.NodelistTable.size(), 1u);
  EXPECT_EQ(setup.Blocks.NodelistTable[0].DefName, "Fidonet");
  EXPECT_EQ(setup.Blocks.MagicTable.size(), 1u);
}

TEST(SetupImage, EndRecordIsRecognisedByItsFirst101Bytes) {
  std::vector<uint8_t> image = cfgtest::SavedImage(cfgtest::RichSetup());
  // The rest of the definitions' end record does not matter.
  for (size_t at = kDefinitionsEndAt + 101; at < kDefinitionsEndAt + 611; ++at) image[at] = 0;
  // A definition that merely begins with '*' is a definition.
  for (size_t at = kDefinitionsAt; at < kDefinitionsAt + 100; ++at) image[at] = '*';
  const auto setup = Parse(image);
  ASSERT_EQ(setup.Blocks.NodelistTable.size(), 2u);
  EXPECT_EQ(setup.Blocks.NodelistTable[0].DefName, std::string(31, '*'));
}

TEST(SetupImage, FileCutInTheFixedBlocksKeepsTheDefaultsOfTheMissingOnes) {
  std::vector<uint8_t> image = cfgtest::SavedImage(cfgtest::RichSetup());
  image.resize(8000);  // inside Paths
  const auto setup = Parse(image);
  EXPECT_EQ(setup.Blocks.ArcSwap, 8);               // SwapOptions was whole
  EXPECT_EQ(setup.Blocks.LstPath, "");              // Paths was not
  EXPECT_EQ(setup.Blocks.Country, 1);               // the default
  EXPECT_EQ(setup.Blocks.NodelistTemplate.UpdateFlags, 7);
  EXPECT_TRUE(setup.Blocks.NodelistTable.empty());
  EXPECT_EQ(setup.Blocks.Archivers[tx::kOwnPack][7].Program, "zip");
}

TEST(SetupImage, BuiltInArchiverFieldsAreRewrittenWhateverTheFileHeld) {
  std::vector<uint8_t> image = cfgtest::SavedImage(cfgtest::RichSetup());
  image[1226] = 'X';      // DOS unpack ARC's extension
  image[1226 + 4] = 'Q';  // its identifier
  const auto setup = Parse(image);
  EXPECT_EQ(setup.Blocks.Archivers[tx::kDosUnpack][0].Extension, "ARC");
  EXPECT_EQ(setup.Blocks.Archivers[tx::kDosUnpack][0].ArchiverId, 'A');
}

TEST(SetupImage, TranslationsAreRebuiltFromTheXlatTable) {
  std::vector<uint8_t> image = cfgtest::SavedImage(cfgtest::RichSetup());
  // Code 0x99 translated to "O", and a translation on an alphabet letter,
  // which the editor never lists.
  image[8948 + 2 * 0x99] = 'O';
  image[8948 + 2 * 'a'] = 'B';
  const auto setup = Parse(image);
  ASSERT_EQ(setup.Translations.size(), 2u);
  EXPECT_EQ(setup.Translations[0].Char, "\x8E");
  EXPECT_EQ(setup.Translations[0].Replacement, "AE");
  EXPECT_EQ(setup.Translations[1].Char, "\x99");
  EXPECT_EQ(setup.Translations[1].Replacement, "O");
}

TEST(SetupImage, NotTarnixAndOtherVersionTakeNothing) {
  std::vector<uint8_t> image = cfgtest::SavedImage(cfgtest::RichSetup());
  tx::SetupConfiguration setup;
  bool changed = false;
  std::vector<uint8_t> other = image;
  other[1] = 'o';
  other[0] = 'F';
  EXPECT_EQ(tx::ParseSetupImage(other, setup, changed), tx::SetupImageResult::NotTarnix);
  EXPECT_EQ(tx::ParseSetupImage(std::vector<uint8_t>(image.begin(), image.begin() + 9), setup, changed),
            tx::SetupImageResult::NotTarnix);
  other = image;
  other[8] = 2;
  EXPECT_EQ(tx::ParseSetupImage(other, setup, changed), tx::SetupImageResult::OtherVersion);
  EXPECT_EQ(setup, tx::SetupConfiguration{});
  EXPECT_FALSE(changed);
  // "TARNIX" is the same magic.
  other = image;
  std::copy_n("TARNIX", 6, other.begin());
  EXPECT_EQ(tx::ParseSetupImage(other, setup, changed), tx::SetupImageResult::Loaded);
}

TEST(SetupImage, NewConfigurationDefaults) {
  tx::SetupConfiguration s;
  s.Modems.push_back({"OLD", 0, 0, 0});
  tx::SetNewConfigurationDefaults(s);
  EXPECT_TRUE(s.Modems.empty());
  const tx::Configuration& c = s.Blocks;
  EXPECT_EQ(c.Country, 1);
  EXPECT_EQ(c.SysopNdx, 1);
  EXPECT_EQ(c.UseRouting, 1);
  EXPECT_EQ(c.LogLevel, 5);
  EXPECT_EQ(c.MaxBaud, 9600);
  EXPECT_EQ(c.ExeSwap, 6);
  EXPECT_EQ(c.ArcSwap, 14);
  EXPECT_EQ(c.NodelistTemplate.UpdateFlags, 7);
  EXPECT_EQ(c.QuitNoFind, 0);
  EXPECT_EQ(c.V7XlatTable['q'], 'Q');
  EXPECT_EQ(c.V7XlatTable['\''], '\'');
  EXPECT_EQ(c.V7XlatTable['!'], 0);
  for (const auto& set : c.Archivers) {
    EXPECT_EQ(set[1].Signature, "\x60\xEA");
    EXPECT_EQ(set[3].SigOffset, -2);
    EXPECT_EQ(set[7].Signature, std::string("PK\x03\x04"));
    EXPECT_EQ(set[8].ArchiverId, 'O');
  }
}

}  // namespace
