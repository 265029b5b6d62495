// TARNIX.BIN as a file: tarnix's loader with its retries and messages,
// nlsetup's reader and writer with their prompts.
#include <gtest/gtest.h>

#include "platform/errors.h"

#include <set>

#include "common/crc16.h"
#include "common/exitproc.h"
#include "config/config_file_io.h"
#include "config/config_image.h"
#include "platform/files.h"
#include "tests/config/config_fixtures.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scratch.h"

namespace {

// The same file that the scratch directory knows as "TARNIX.BIN": WriteBytes and FileBytes go
// through scratch, while the loader, reader and writer are given this path.
constexpr char kPath[] = "C:\\TARNIX.BIN";

// At namespace scope because RecordPause is a free function with no fixture to reach. The
// constructor empties it, so a test sees just its own pauses.
std::vector<unsigned> pauses;
// Takes the place of the loader's sleep between tries: it notes the length and returns at once, so
// a locked file costs the test no real time.
void RecordPause(unsigned milliseconds) { pauses.push_back(milliseconds); }

class ConfigFileTest : public ::testing::Test {
 protected:
  ConfigFileTest() {
    pauses.clear();
    tx::SetRetryPause(RecordPause);
  }
  // The hook is state of the program, not of the fixture, so RecordPause would stay installed
  // after the test if it were not taken out here.
  ~ConfigFileTest() override { tx::SetRetryPause(nullptr); }

  // The string is built from a range, so zero bytes inside the image are kept. Building it from a
  // C string would stop at the first zero.
  void WriteBytes(const std::vector<uint8_t>& bytes) {
    scratch.WriteFile("TARNIX.BIN", std::string(bytes.begin(), bytes.end()));
  }
  std::vector<uint8_t> FileBytes() const {
    const std::string text = scratch.ReadFile("TARNIX.BIN");
    return std::vector<uint8_t>(text.begin(), text.end());
  }
  // Holds the file as the other program does while it reads or writes it.
  void Hold() { ASSERT_EQ(plat::Open(holder, kPath, plat::Access::Read, plat::Share::DenyReadWrite), 0); }
  // Tests also call this from inside a waiting prompt, to free the file between two tries. It has
  // to run before FileBytes, because Hold shares neither reading nor writing.
  void Release() { plat::Close(holder); }

  // Runs the loader; the exit code it ended with, or -1 when it returned.
  int Load(tx::Configuration& cfg) {
    try {
      tx::LoadConfiguration(kPath, cfg, errorCount);
      // The marker for a normal return can't be 0, because 0 is a real exit code here: a wrong
      // version or platform ends the loader with it.
      return -1;
    } catch (const tx::ProgramExit& exit) {
      return exit.code;
    }
  }

  // Declared before holder and therefore destroyed after it, which matters because some tests end
  // with the file still held.
  txtest::ScratchDir scratch;
  plat::File holder;
  uint16_t errorCount = 0;
  txtest::RecordingSink output;
  cfgtest::RecordingPrompts ui;
};

TEST_F(ConfigFileTest, LoadReadsWhatASaveWrote) {
  tx::SetupConfiguration setup = cfgtest::RichSetup();
  ASSERT_TRUE(tx::WriteBinaryConfiguration(kPath, setup, ui));
  tx::Configuration cfg;
  EXPECT_EQ(Load(cfg), -1);
  EXPECT_EQ(errorCount, 0);
  EXPECT_EQ(output.Text(), "");
  EXPECT_EQ(cfg.LstPath, "C:\\FIDO\\NODELIST\\");
  EXPECT_EQ(cfg.NodelistTable.size(), 2u);
  // Four entries: "49-30", where a dial and a cost source merge, "31-" from the costs, and the
  // domestic and international defaults. The "49-" source in RichSetup adds none.
  EXPECT_EQ(cfg.DialTable.Entries.size(), 4u);
}

// One way to spoil a valid image and what the loader must do about it. Damage edits the bytes in
// place before they are written. A null Fault means that the loader writes one line in all;
// otherwise a second line must begin with that text.
struct LoadFailure {
  const char* Name;
  std::function<void(std::vector<uint8_t>&)> Damage;
  int ExitCode;
  const char* Line;
  const char* Fault = nullptr;  // the start of the line that names the fault of a damaged file
};

class LoadFailureTest : public ConfigFileTest, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(LoadFailureTest, CountsWritesItsLineAndEnds) {
  std::vector<uint8_t> image = cfgtest::SavedImage(cfgtest::RichSetup());
  GetParam().Damage(image);
  WriteBytes(image);
  tx::Configuration cfg;
  // Starting at 4 rather than 0 shows that the loader adds one to the caller's count. A loader
  // that set the count to 1 would pass with a start of 0.
  errorCount = 4;
  EXPECT_EQ(Load(cfg), GetParam().ExitCode);
  EXPECT_EQ(errorCount, 5);
  std::vector<std::string> lines = output.Lines();
  // An ASSERT, not an EXPECT, because the lines below index into the list and would read past its
  // end if one were missing.
  ASSERT_EQ(lines.size(), GetParam().Fault ? 2u : 1u) << output.Text();
  EXPECT_EQ(lines[0], GetParam().Line);
  if (GetParam().Fault) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of the line, such as the sizes in it, is left open.
    EXPECT_EQ(lines[1].rfind(GetParam().Fault, 0), 0u) << lines[1];
  }
}

// A wrong magic, version or platform ends with 0 and one line; damage ends with 114 and a second
// line that names the fault. The version is judged before the platform: "other_version" changes
// byte 9 as well and still gets the version message. In "bad_pair", 54 is the offset half of pair
// 5, since 14 + 8 * 5 = 54. The last case is one byte over the limit, 4194304 + 1 = 4194305.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailureTest,
    ::testing::Values(
        LoadFailure{"other_version", [](auto& b) { b[8] = 2; b[9] = 7; }, 0, "Configuration version error!"},
        LoadFailure{"other_magic", [](auto& b) { b[0] = 'X'; }, 0, "Configuration version error!"},
        LoadFailure{"other_platform", [](auto& b) { b[9] = 2; }, 0, "Please start the nlsetup OS2 program!"},
        LoadFailure{"truncated", [](auto& b) { b.resize(b.size() - 30); }, 114,
                    "Invalid configuration file C:\\TARNIX.BIN", "- the "},
        LoadFailure{"empty", [](auto& b) { b.clear(); }, 114, "Invalid configuration file C:\\TARNIX.BIN",
                    "- the file is cut short (0 bytes)"},
        LoadFailure{"bad_pair", [](auto& b) { cfgtest::PutI32At(b, 54, -1); }, 114,
                    "Invalid configuration file C:\\TARNIX.BIN",
                    "- the table of nodelist definitions lies outside the file (offset -1,"},
        LoadFailure{"far_too_large", [](auto& b) { b.resize(tx::kMaxConfigFileSize + 1); }, 114,
                    "Invalid configuration file C:\\TARNIX.BIN",
                    "- the file holds 4194305 bytes, more than the 4194304 a configuration may have"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ConfigFileTest, LoadOfAMissingFileEndsWith114) {
  tx::Configuration cfg;
  EXPECT_EQ(Load(cfg), 114);
  EXPECT_EQ(errorCount, 1);
  EXPECT_EQ(output.Lines(), std::vector<std::string>{"Could not open config file C:\\TARNIX.BIN"});
}

// A locked file gets another exit code than a missing one, 120 against 114, and it counts as one
// error however many tries were made.
TEST_F(ConfigFileTest, LoadOfALockedFileTriesTenTimesThenEndsWith120) {
  WriteBytes(cfgtest::SavedImage(cfgtest::RichSetup()));
  Hold();
  tx::Configuration cfg;
  EXPECT_EQ(Load(cfg), 120);
  EXPECT_EQ(errorCount, 1);
  EXPECT_EQ(output.Lines(), std::vector<std::string>{"1Cannot acces Tarnix.Bin!"});
  // Two sleeps of 999 ms after each of the first nine failures.
  EXPECT_EQ(pauses, std::vector<unsigned>(18, 999));
}

// A missing file must not be taken for a locked one: waiting can't help, so the reader returns
// without a prompt.
TEST_F(ConfigFileTest, ReadOfAMissingFileIsFalseWithoutAsking) {
  tx::SetupConfiguration setup;
  bool changed = false;
  EXPECT_FALSE(tx::ReadBinaryConfiguration(kPath, setup, ui, changed));
  EXPECT_TRUE(ui.WaitingTexts.empty());
}

TEST_F(ConfigFileTest, ReadGetsTheListsOfASave) {
  tx::SetupConfiguration saved = cfgtest::RichSetup();
  ASSERT_TRUE(tx::WriteBinaryConfiguration(kPath, saved, ui));
  tx::SetupConfiguration loaded;
  // The reader fills a configuration that already holds the defaults. The comparisons below
  // therefore show that the saved lists replaced what was there.
  tx::SetNewConfigurationDefaults(loaded);
  bool changed = false;
  ASSERT_TRUE(tx::ReadBinaryConfiguration(kPath, loaded, ui, changed));
  EXPECT_FALSE(changed);
  EXPECT_EQ(loaded.Blocks.NodelistTable, saved.Blocks.NodelistTable);
  EXPECT_EQ(loaded.InclExcl, saved.InclExcl);
  EXPECT_EQ(loaded.Costs, saved.Costs);
}

TEST_F(ConfigFileTest, ReadOfALockedFileWaitsUntilTheUserGivesUp) {
  WriteBytes(cfgtest::SavedImage(cfgtest::RichSetup()));
  Hold();
  // KeepWaiting answers attempts < 3, so attempts 1 and 2 go on and attempt 3 is the Esc. That
  // gives the three recorded attempts below.
  ui.GiveUpAfter = 3;
  tx::SetupConfiguration setup;
  bool changed = false;
  EXPECT_FALSE(tx::ReadBinaryConfiguration(kPath, setup, ui, changed));
  EXPECT_EQ(ui.WaitingAttempts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ui.WaitingTexts.at(0), "Tarnix is currently running;;<Esc>=quit;;");
  EXPECT_TRUE(setup.Blocks.NodelistTable.empty());
}

TEST_F(ConfigFileTest, ReadOfALockedFileGoesOnOnceItIsFree) {
  WriteBytes(cfgtest::SavedImage(cfgtest::RichSetup()));
  Hold();
  // The prompt runs this before it answers. On attempt 2 the file is freed, the answer is still to
  // go on, and the next try opens it, so there is no third prompt.
  ui.OnWaiting = [this](int attempts) {
    if (attempts == 2) Release();
  };
  tx::SetupConfiguration setup;
  bool changed = false;
  EXPECT_TRUE(tx::ReadBinaryConfiguration(kPath, setup, ui, changed));
  EXPECT_EQ(ui.WaitingAttempts, (std::vector<int>{1, 2}));
  EXPECT_EQ(setup.Blocks.NodelistTable.size(), 2u);
}

// Contrast this with tarnix's loader, which ends the program on a foreign magic. Here the reader
// returns true and leaves the setup and the changed flag untouched, so the caller goes on with its
// defaults.
TEST_F(ConfigFileTest, ReadOfAnotherProgramsFileKeepsTheDefaults) {
  scratch.WriteFile("TARNIX.BIN", std::string("Something else entirely, but long enough to have a header"));
  tx::SetupConfiguration setup;
  tx::SetNewConfigurationDefaults(setup);
  const tx::SetupConfiguration defaults = setup;
  bool changed = false;
  EXPECT_TRUE(tx::ReadBinaryConfiguration(kPath, setup, ui, changed));
  EXPECT_EQ(setup, defaults);
  EXPECT_FALSE(changed);
}

TEST_F(ConfigFileTest, ReadOfAnotherVersionEndsTheProgram) {
  std::vector<uint8_t> image = cfgtest::SavedImage(cfgtest::RichSetup());
  // Byte 8 is the version. The magic stays valid, so this file counts as the program's own and is
  // not passed over like a foreign one.
  image[8] = 2;
  WriteBytes(image);
  tx::SetupConfiguration setup;
  bool changed = false;
  try {
    tx::ReadBinaryConfiguration(kPath, setup, ui, changed);
    // Returning at all is the failure. The try block is used instead of EXPECT_THROW because the
    // exit code must be checked as well.
    ADD_FAILURE() << "returned";
  } catch (const tx::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  // The reader adds no line of its own for this, whereas the loader prints "Configuration version
  // error!" for the same byte.
  EXPECT_EQ(output.Text(), "");
}

TEST_F(ConfigFileTest, WriteGivesTheImageOfTheSaveAndReportsItsSteps) {
  tx::SetupConfiguration setup = cfgtest::RichSetup();
  ASSERT_TRUE(tx::WriteBinaryConfiguration(kPath, setup, ui));
  // The expected bytes come from a second RichSetup, so nothing the save does to its own setup can
  // colour both sides.
  EXPECT_EQ(FileBytes(), cfgtest::SavedImage(cfgtest::RichSetup()));
  EXPECT_EQ(ui.Steps, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(ui.WaitingTexts.empty());
}

TEST_F(ConfigFileTest, WriteOverALongerFileLeavesNothingOfItBehind) {
  WriteBytes(std::vector<uint8_t>(100000, 0x55));
  tx::SetupConfiguration setup = cfgtest::RichSetup();
  ASSERT_TRUE(tx::WriteBinaryConfiguration(kPath, setup, ui));
  // The image ends with the node table, 14061 + 161 = 14222 bytes. A save that overwrote the old
  // file without cutting it would leave 100000.
  EXPECT_EQ(FileBytes().size(), 14222u);
}

TEST_F(ConfigFileTest, WriteOfALockedFileIsAbandonedOnTheSecondEsc) {
  const std::vector<uint8_t> old(20000, 0x11);
  WriteBytes(old);
  Hold();
  // With 1 the first prompt is already the Esc, as 1 < 1 is false. AbandonOnEsc is true by
  // default, so the confirmation that follows gives the save up.
  ui.GiveUpAfter = 1;
  tx::SetupConfiguration setup = cfgtest::RichSetup();
  EXPECT_FALSE(tx::WriteBinaryConfiguration(kPath, setup, ui));
  EXPECT_EQ(ui.AbandonTexts, std::vector<std::string>{"Loose changes by pressing <esc> again;;"});
  // Needed before the comparison, since the hold also denies reading.
  Release();
  EXPECT_EQ(FileBytes(), old);
}

TEST_F(ConfigFileTest, WriteOfALockedFileRetriesWhenTheSecondKeyIsNotEsc) {
  WriteBytes(std::vector<uint8_t>(20000, 0x11));
  Hold();
  ui.GiveUpAfter = 1;
  ui.AbandonOnEsc = false;
  // With GiveUpAfter at 1 each prompt answers Esc, and each confirmation then refuses to abandon.
  // Freeing the file during attempt 3 doesn't change that attempt's answer, so a third
  // confirmation is still asked before the next try succeeds. Hence the three AbandonTexts.
  ui.OnWaiting = [this](int attempts) {
    if (attempts == 3) Release();
  };
  tx::SetupConfiguration setup = cfgtest::RichSetup();
  EXPECT_TRUE(tx::WriteBinaryConfiguration(kPath, setup, ui));
  EXPECT_EQ(ui.AbandonTexts.size(), 3u);
  EXPECT_EQ(FileBytes().size(), 14222u);
}

TEST_F(ConfigFileTest, TableOverTheLimitEndsTheSaveAndKeepsTheOldFile) {
  tx::SetupConfiguration first = cfgtest::RichSetup();
  ASSERT_TRUE(tx::WriteBinaryConfiguration(kPath, first, ui));
  const std::vector<uint8_t> before = FileBytes();

  tx::SetupConfiguration setup = cfgtest::RichSetup();
  // Flags are told apart by a 16-bit hash, so two names can collide. Names whose hash is taken are
  // skipped, as are the hashes of "CM" and 0, so that the save stops on its size and not on a
  // conflict.
  std::set<uint16_t> hashes{tx::FlagHash("CM"), 0};
  // The loop ends on the number of modems, not on i, because a skipped name adds nothing.
  for (int i = 0; setup.Modems.size() < 6600; ++i) {
    const std::string name = "F" + std::to_string(i);
    if (hashes.insert(tx::FlagHash(name)).second) setup.Modems.push_back({name, 0, 0, 0});
  }
  try {
    tx::WriteBinaryConfiguration(kPath, setup, ui);
    ADD_FAILURE() << "returned";
  } catch (const tx::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  EXPECT_EQ(output.Lines(),
            (std::vector<std::string>{"To many flags supplied", "or the config size is bigger than 64000 bytes"}));
  // The limit has to be found before the old contents are touched. Otherwise a failed save would
  // cost the user the last good configuration.
  EXPECT_EQ(FileBytes(), before);
  // The file was closed on the way out: tarnix can take it.
  tx::Configuration cfg;
  EXPECT_EQ(Load(cfg), -1);
}

// The same oversized table as above, but with no earlier file. The save must not leave behind a
// file it created and then failed to fill.
TEST_F(ConfigFileTest, AFirstSaveOverTheLimitLeavesNoFile) {
  tx::SetupConfiguration setup = cfgtest::RichSetup();
  std::set<uint16_t> hashes{tx::FlagHash("CM"), 0};
  for (int i = 0; setup.Modems.size() < 6600; ++i) {
    const std::string name = "F" + std::to_string(i);
    if (hashes.insert(tx::FlagHash(name)).second) setup.Modems.push_back({name, 0, 0, 0});
  }
  EXPECT_THROW(tx::WriteBinaryConfiguration(kPath, setup, ui), tx::ProgramExit);
  uint16_t attributes = 0;
  EXPECT_EQ(plat::GetAttributes(kPath, attributes), plat::kErrFileNotFound)
      << "an empty TARNIX.BIN would stop tarnix as damaged";
}

}  // namespace
