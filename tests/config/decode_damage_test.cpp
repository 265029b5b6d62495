// tarnix's decoder on images that are not what nlsetup writes: every one is
// refused with its result, none is read past or believed about its sizes.
#include <gtest/gtest.h>

#include <functional>

#include "tests/config/config_fixtures.h"

namespace {

using cfgtest::I32At;
using cfgtest::PutI32At;
using Image = std::vector<uint8_t>;

// Built once and shared by the tests of this file. It is handed out as const, so each test copies
// it before damaging it.
const Image& ValidImage() {
  static const Image image = cfgtest::SavedImage(cfgtest::RichSetup());
  return image;
}

// Offsets of the sections in the image of RichSetup (see layout_test).
constexpr size_t kDialAt = 13832;
// The node table is the last section and has 161 bytes, so 14061 + 161 = 14222 is the size of the
// image. Dropping a single byte from the end therefore cuts this table.
constexpr size_t kNodeAt = 14061;

// Name is free text for the reader; the suite below turns it into a legal test name. Damage gets a
// fresh copy of the valid image.
struct DamageCase {
  const char* Name;
  std::function<void(Image&)> Damage;
  tx::DecodeResult Expected;
};

// The pairs start at byte 10, each with its size first and its offset four bytes later. For pair 4
// that is the size at 42 and the offset at 46, which is why cases that change just a size pass
// I32At(b, 46) back in as the offset.
void PutPair(Image& b, int pair, int32_t size, int32_t offset) {
  PutI32At(b, 10 + 8 * static_cast<size_t>(pair), size);
  PutI32At(b, 14 + 8 * static_cast<size_t>(pair), offset);
}

// In the overflow case 0x7FFFFFFF + 0x7FFFFFFF is 0xFFFFFFFE, or -2 in 32 signed bits, so a narrow
// sum would seem to lie inside the file. The dial section has 189 bytes: a 52-byte index, 113
// bytes of entries and a 24-byte end record at 165. An index value must be the start of an entry,
// so 53, -52 and 165 are all refused. Dial and node tables need their end record, but the modem
// table is accepted without one. Version is judged before platform, so changing both gives
// BadVersion.
const DamageCase kCases[] = {
    {"empty file", [](Image& b) { b.clear(); }, tx::DecodeResult::Damaged},
    {"header cut", [](Image& b) { b.resize(9); }, tx::DecodeResult::Damaged},
    {"only the header", [](Image& b) { b.resize(10); }, tx::DecodeResult::Damaged},
    {"cut in the archivers", [](Image& b) { b.resize(3000); }, tx::DecodeResult::Damaged},
    {"cut before the template ends", [](Image& b) { b.resize(10702); }, tx::DecodeResult::Damaged},
    {"cut inside the node table", [](Image& b) { b.pop_back(); }, tx::DecodeResult::Damaged},
    {"negative size", [](Image& b) { PutPair(b, 4, -90, I32At(b, 46)); }, tx::DecodeResult::Damaged},
    {"negative offset", [](Image& b) { PutPair(b, 6, 82, -1); }, tx::DecodeResult::Damaged},
    {"section past the end", [](Image& b) { PutPair(b, 5, 611 * 1000, I32At(b, 54)); },
     tx::DecodeResult::Damaged},
    {"offset past the end", [](Image& b) { PutPair(b, 1, 10, 0x7FFFFFF0); }, tx::DecodeResult::Damaged},
    {"huge size and offset that overflow 32 bits",
     [](Image& b) { PutPair(b, 2, 0x7FFFFFFF, 0x7FFFFFFF); }, tx::DecodeResult::Damaged},
    {"unused pair 3 holds anything", [](Image& b) { PutPair(b, 3, -5, 0x7FFFFFFF); }, tx::DecodeResult::Ok},
    {"dial table shorter than its index", [](Image& b) { PutPair(b, 0, 51, kDialAt); },
     tx::DecodeResult::Damaged},
    {"dial table without its end record", [](Image& b) { PutPair(b, 0, 189 - 24, kDialAt); },
     tx::DecodeResult::Damaged},
    {"dial entry length past the section", [](Image& b) { PutI32At(b, kDialAt + 52, 100000); },
     tx::DecodeResult::Damaged},
    {"dial entry length below its header", [](Image& b) { PutI32At(b, kDialAt + 52, 8); },
     tx::DecodeResult::Damaged},
    {"dial pattern longer than its entry", [](Image& b) { PutI32At(b, kDialAt + 52 + 4, 30); },
     tx::DecodeResult::Damaged},
    {"dial pattern length negative", [](Image& b) { PutI32At(b, kDialAt + 52 + 4, -3); },
     tx::DecodeResult::Damaged},
    {"dial index between entries", [](Image& b) { PutI32At(b, kDialAt + 4 * 6, 53); }, tx::DecodeResult::Damaged},
    {"dial index negative", [](Image& b) { PutI32At(b, kDialAt + 4 * 2, -52); }, tx::DecodeResult::Damaged},
    {"dial index on the end record", [](Image& b) { PutI32At(b, kDialAt, 165); }, tx::DecodeResult::Damaged},
    {"node entry length past the section", [](Image& b) { PutI32At(b, kNodeAt, 5000); },
     tx::DecodeResult::Damaged},
    {"node address longer than its entry", [](Image& b) { PutI32At(b, kNodeAt + 4, 11); },
     tx::DecodeResult::Damaged},
    {"node flag list of odd length", [](Image& b) { PutI32At(b, kNodeAt + 35 + 20, 5); },
     tx::DecodeResult::Damaged},
    {"node password length negative", [](Image& b) { PutI32At(b, kNodeAt + 35 + 16, -1); },
     tx::DecodeResult::Damaged},
    {"node table without its end record", [](Image& b) { PutPair(b, 2, 161 - 24, kNodeAt); },
     tx::DecodeResult::Damaged},
    {"modem table without its end record", [](Image& b) { PutPair(b, 1, 30, I32At(b, 22)); },
     tx::DecodeResult::Ok},
    {"empty sections are empty tables", [](Image& b) { for (int p : {0, 1, 2, 4, 5, 6}) PutPair(b, p, 0, 0); },
     tx::DecodeResult::Ok},
    {"record table with a partial record", [](Image& b) { PutPair(b, 4, 100, I32At(b, 46)); },
     tx::DecodeResult::Ok},
    {"magic in upper case", [](Image& b) { std::copy_n("TARNIX", 6, b.begin()); }, tx::DecodeResult::Ok},
    {"magic longer than Tarnix", [](Image& b) { b[6] = 'X'; }, tx::DecodeResult::BadMagic},
    {"magic of another program", [](Image& b) { std::copy_n("Tarnax", 6, b.begin()); }, tx::DecodeResult::BadMagic},
    {"version 2 on another platform", [](Image& b) { b[8] = 2; b[9] = 2; }, tx::DecodeResult::BadVersion},
    {"version 0", [](Image& b) { b[8] = 0; }, tx::DecodeResult::BadVersion},
    {"another platform", [](Image& b) { b[9] = 0; }, tx::DecodeResult::BadPlatform},
};

class DamagedImage : public ::testing::TestWithParam<DamageCase> {};

// The decoder gets the bytes directly, with no file or messages between, so each case checks the
// result value alone.
TEST_P(DamagedImage, DecodesToItsResult) {
  Image image = ValidImage();
  GetParam().Damage(image);
  tx::Configuration cfg;
  EXPECT_EQ(tx::DecodeConfiguration(image, cfg), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedImage, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           // Test names may hold just letters, digits and underscores, so other
                           // characters become "_": "header cut" turns into "header_cut". The cast
                           // matters because isalnum is undefined for negative values. Two case
                           // names must not become equal this way.
                           std::string name;
                           for (const char* p = info.param.Name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(DamagedImageDetails, EmptySectionsLeaveTheDialIndexUnset) {
  Image image = ValidImage();
  PutPair(image, 0, 0, 0);
  tx::Configuration cfg;
  ASSERT_EQ(tx::DecodeConfiguration(image, cfg), tx::DecodeResult::Ok);
  EXPECT_TRUE(cfg.DialTable.Entries.empty());
  // -1 is the decoded mark for a group without entries. With no section there is nothing to read
  // the index from, so each slot must get it.
  for (int32_t position : cfg.DialTable.Index) EXPECT_EQ(position, -1);
}

TEST(DamagedImageDetails, PartialRecordIsNotTaken) {
  Image image = ValidImage();
  // RichSetup has two exec entries. At 100 bytes the section holds the first one whole and part of
  // the second, and the decoder drops the rest instead of refusing the image.
  PutPair(image, 4, 100, I32At(image, 46));
  tx::Configuration cfg;
  ASSERT_EQ(tx::DecodeConfiguration(image, cfg), tx::DecodeResult::Ok);
  EXPECT_EQ(cfg.ExecTable.size(), 1u);
}

TEST(DamagedImageDetails, RefusedImageLeavesTheConfigurationAsItWas) {
  Image image = ValidImage();
  // The damage sits in the last byte while LstPath comes from an intact part. A decoder that
  // filled cfg as it went along would have replaced the path before it met the fault.
  image.pop_back();
  tx::Configuration cfg;
  cfg.LstPath = "C:\\KEEP\\";
  ASSERT_EQ(tx::DecodeConfiguration(image, cfg), tx::DecodeResult::Damaged);
  EXPECT_EQ(cfg.LstPath, "C:\\KEEP\\");
}

}  // namespace
