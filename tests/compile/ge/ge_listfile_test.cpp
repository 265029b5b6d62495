// The two forms of the GoldEd list file, read back from their layout.
#include "compile/ge/ge_listfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks both list files as images made in memory. GxlText gives one text line per list; LixImage
// gives a 16-bit count, entries of an 80-byte path and a 32-bit time, and two closing paths of 80
// bytes, which U32 and Field read back. The second time has its top bit set, so the text form
// shows it as signed: 0xC0000001 becomes -1073741823.
const std::vector<tx::GeListEntry> kLists = {{"/fido/nodelist/NODELIST.122", 0x44A25C2Fu},
                                             {"/fido/points/POINTS.LST", 0xC0000001u}};

TEST(GxlText, OnePathAndSignedTimePerLine) {
  EXPECT_EQ(tx::GxlText(kLists), "/fido/nodelist/NODELIST.122 1151491119\r\n/fido/points/POINTS.LST -1073741823\r\n");
  EXPECT_EQ(tx::GxlText({}), "");
}

uint32_t U32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
  return v;
}

// Without a zero in the 80 bytes, find gives npos and all 80 come back, so a path lacking its
// terminator shows up as too long.
std::string Field(const std::string& image, size_t at) {
  std::string f = image.substr(at, 80);
  return f.substr(0, f.find('\0'));
}

TEST(LixImage, CountEntriesPaddingAndTheTwoFilePaths) {
  std::string image = tx::LixImage(3, kLists, "/fido/nodelist/goldnode.aix", "/fido/nodelist/goldnode.nix");
  ASSERT_EQ(image.size(), 2906u + 160u);
  EXPECT_EQ(static_cast<uint8_t>(image[0]) | static_cast<uint8_t>(image[1]) << 8, 3) << "found or not";
  EXPECT_EQ(Field(image, 2), "/fido/nodelist/NODELIST.122");
  EXPECT_EQ(image.substr(2, 80).find_first_not_of('\0', 27), std::string::npos) << "zero padded";
  EXPECT_EQ(U32(image, 82), 0x44A25C2Fu);
  EXPECT_EQ(Field(image, 86), "/fido/points/POINTS.LST");
  EXPECT_EQ(U32(image, 166), 0xC0000001u);
  EXPECT_EQ(image.substr(170, 2906 - 170), std::string(2906 - 170, '\0'));
  EXPECT_EQ(Field(image, 2906), "/fido/nodelist/goldnode.aix");
  EXPECT_EQ(Field(image, 2986), "/fido/nodelist/goldnode.nix");
}

// The area up to 2906 has room for 34 entries of 84 bytes; a 35th would end at 2942. Beyond that
// the paths follow the last entry, here at 2 + 40 * 84 = 3362.
TEST(LixImage, EntriesPastTheReservedAreaPushThePathsOnAndStopAtForty) {
  std::vector<tx::GeListEntry> many;
  for (int i = 0; i < 45; ++i) many.push_back({"/nl/LIST." + std::to_string(100 + i), static_cast<uint32_t>(i)});
  std::string image = tx::LixImage(45, many, "A", "N");
  EXPECT_EQ(image.size(), 2 + 40 * 84 + 160u);
  EXPECT_EQ(Field(image, 2 + 39 * 84), "/nl/LIST.139");
  EXPECT_EQ(Field(image, 2 + 40 * 84), "A");
  EXPECT_EQ(Field(image, 2 + 40 * 84 + 80), "N");
}

TEST(LixImage, APathIsCutToKeepItsTerminator) {
  std::string longPath = "/" + std::string(100, 'x');
  std::string image = tx::LixImage(1, {{longPath, 1}}, "A", "N");
  EXPECT_EQ(Field(image, 2), longPath.substr(0, 79));
  EXPECT_EQ(image[81], '\0');
}

}  // namespace
