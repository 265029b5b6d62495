// The archivers: recognised by their first bytes, else by the extension;
// looked up along PATH once; the demo configuration's commands run on real
// archives made by the host's programs; and archives from outside are
// unpacked under limits, with nothing taken that is not a plain file.
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "common/exitproc.h"
#include "common/fileops.h"
#include "platform/work_tree.h"
#include "runner/execute.h"
#include "tests/update/update_fixture.h"
#include "update/archive/archive_names.h"
#include "update/archive/archivers.h"

namespace txtest {
namespace {

using ::testing::HasSubstr;
using tx::ExecRecord;

class ArchiverTest : public UpdateTest {
 protected:
  ArchiverTest() : table_(cfg_) {
    settings_.ComSpec = run_.ComSpec;
    settings_.TmpPath = cfg_.TmpPath;
    scratch_.MakeDirs("WORK");
    Put("GEN/NODEDIFF.DAT", Gen("NODEDIFF.129"));
  }
  bool Unpack(const std::string& archive, ExecRecord& record, std::vector<std::string>* dropped = nullptr) {
    int number = 0;
    return tx::RunArchiver(table_, settings_, tx::kOpUnpack, number, "C:\\WORK\\", archive, "", record, dropped);
  }
  tx::ArchiverTable table_;
  tx::ArchiverSettings settings_;
};

TEST_F(ArchiverTest, FirstBytesNameTheArchiver) {
  Zip("GEN/T.ZIP", {"NODEDIFF.129"});
  Arj("GEN/T.ARJ", {"NODEDIFF.129"});
  HostRun({"/usr/bin/jlha", "aq", Host("GEN/T.LZH"), "NODEDIFF.129"}, "GEN");
  HostRun({"/usr/bin/arc", "anw", Host("GEN/T.ARC"), "NODEDIFF.129"}, "GEN");
  Put("GEN/T.RAR", std::string("Rar!\x1A\x07\x00", 7) + "rest");
  Put("GEN/T.SQZ", "HLSQZ1rest");
  Put("GEN/T.UC2", "UC2\x1A rest");
  Put("GEN/T.ZOO", "ZOO 2.10 Archive.\x1A");
  Put("GEN/T.PAK", std::string("PAKDATA\xFE\x00", 9));
  Put("GEN/T.ZZZ", "plain text");
  const std::pair<const char*, int> cases[] = {{"T.ARC", 1}, {"T.ARJ", 2}, {"T.LZH", 3}, {"T.PAK", 4}, {"T.RAR", 5},
                                               {"T.SQZ", 6}, {"T.UC2", 7}, {"T.ZIP", 8}, {"T.ZOO", 9}, {"T.ZZZ", 0}};
  for (const auto& [name, number] : cases) EXPECT_EQ(tx::SignatureArchiver(std::string("C:\\GEN\\") + name), number) << name;
  // An ARJ archive named with the ZIP letter is an ARJ archive.
  HostRun({"/bin/cp", Host("GEN/T.ARJ"), Host("GEN/NODELIST.Z23")}, "GEN");
  int number = 0;
  std::string reason;
  tx::ArchiverEntry* entry = tx::DetectArchiver(table_, "C:\\GEN\\NODELIST.Z23", tx::kOpUnpack, number, reason);
  EXPECT_EQ(number, 2);
  ASSERT_NE(entry, nullptr) << reason;
  EXPECT_THAT(entry->Def.Program, HasSubstr("ARJ"));
}

TEST_F(ArchiverTest, WithoutAFileTheExtensionDecides) {
  const std::pair<const char*, int> cases[] = {
      {"NODELIST.ZIP", 8}, {"NODELIST.Z23", 8}, {"NODELIST.A23", 1}, {"NODELIST.J05", 2}, {"NODELIST.123", 0}};
  for (const auto& [name, expected] : cases) {
    int number = 0;
    std::string reason;
    tx::DetectArchiver(table_, std::string("C:\\GEN\\") + name, tx::kOpUnpack, number, reason);
    EXPECT_EQ(number, expected) << name;
  }
}

TEST_F(ArchiverTest, ProgramsAreLookedUpOnceAndReasonsGiven) {
  std::string reason;
  // SQZ has no program here.
  EXPECT_EQ(tx::ResolveArchiver(table_, 6, tx::kOpUnpack, reason), nullptr);
  EXPECT_EQ(reason, "(OS2) Archiver not defined in setup");
  // PAK's packer is a name no host has.
  EXPECT_EQ(tx::ResolveArchiver(table_, 4, tx::kOpPack, reason), nullptr);
  EXPECT_EQ(reason, "Archiver not found in %PATH");
  // One program for both (unar unpacks PAK, RAR and ZOO; here the same
  // program is named for ZIP's packing and unpacking).
  table_.Entry(tx::kOpPack, 8).Def.Program = "unzip";
  tx::ArchiverEntry* entry = tx::ResolveArchiver(table_, 8, tx::kOpUnpack, reason);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(table_.Entry(tx::kOpPack, 8).RunFlags & tx::kRunResolved);
  EXPECT_EQ(table_.Entry(tx::kOpPack, 8).Def.Program, entry->Def.Program);
}

// Every archiver the demo configuration packs with: pack a nodediff and
// unpack it again with the configured commands, in the work directory.
TEST_F(ArchiverTest, TheConfiguredCommandsPackAndUnpack) {
  for (int number : {1, 2, 3, 8}) {
    const std::string ext = cfg_.Archivers[tx::kOwnPack][static_cast<size_t>(number - 1)].Extension;
    HostRun({"/bin/sh", "-c", "rm -f *"}, "WORK");
    HostRun({"/bin/cp", Host("GEN/NODEDIFF.129"), Host("WORK/NODEDIFF.129")}, "GEN");
    ExecRecord record;
    int packer = number;
    ASSERT_TRUE(tx::RunArchiver(table_, settings_, tx::kOpPack, packer, "C:\\WORK\\", "C:\\WORK\\NODEDIFF." + ext,
                                "NODEDIFF.129", record))
        << ext << ": " << record.Message1 << " " << record.Message2 << " " << record.Errorlevel;
    EXPECT_EQ(tx::SignatureArchiver("C:\\WORK\\NODEDIFF." + ext), number) << ext;
    HostRun({"/bin/mv", Host("WORK/NODEDIFF." + ext), Host("GEN/PACKED." + ext)}, "GEN");
    HostRun({"/bin/sh", "-c", "rm -f *"}, "WORK");
    ASSERT_TRUE(Unpack("C:\\GEN\\PACKED." + ext, record)) << ext << ": " << record.Message1 << " " << record.Errorlevel;
    // Some archivers store the name as it was given, some in lower case.
    std::vector<std::string> names = Names("WORK");
    ASSERT_EQ(names.size(), 1u) << ext;
    EXPECT_EQ(Read("WORK/" + names[0]), Gen("NODEDIFF.129")) << ext;
  }
}

// PAK, RAR and ZOO have no packer on Debian; unar, which unpacks them, is
// run with the configured command on an ARC archive (PAK's own format).
TEST_F(ArchiverTest, TheUnpackOnlyCommandsUnpack) {
  HostRun({"/usr/bin/arc", "anw", Host("GEN/T.ARC"), "NODEDIFF.129"}, "GEN");
  for (int number : {4, 5, 9}) {
    HostRun({"/bin/sh", "-c", "rm -f *"}, "WORK");
    std::string reason;
    tx::ArchiverEntry* entry = tx::ResolveArchiver(table_, number, tx::kOpUnpack, reason);
    ASSERT_NE(entry, nullptr) << reason;
    ASSERT_EQ(tx::ChangeDir("C:\\WORK\\"), 0);
    ExecRecord record;
    plat::LimitedEnd end;
    EXPECT_TRUE(tx::ExecuteLimited(run_.ComSpec, entry->Def.Program, entry->Def.Arguments + " C:\\GEN\\T.ARC",
                                   plat::RunLimits{30, 0, {}}, record, end))
        << record.Errorlevel;
    EXPECT_EQ(Read("WORK/NODEDIFF.129"), Gen("NODEDIFF.129"));
  }
}

TEST_F(ArchiverTest, ArchiveNames) {
  struct Case {
    const char* pattern;
    const char* file;
    int32_t key;
    int packer;
    const char* name;  // nullptr: fails
  };
  const Case cases[] = {
      {"NODELIST.===", "NODELIST.005", Key(1996, 1, 5), 8, "NODELIST.ZIP"},
      {"NODELIST.=##", "NODELIST.005", Key(1996, 1, 5), 8, "NODELIST.Z05"},
      {"NODELIST.=##", "NODELIST.123", Key(1996, 5, 2), 2, "NODELIST.J23"},
      {"NODELIST.=##", "NODELIST.TXT", Key(1996, 1, 26), 8, "NODELIST.Z26"},
      {"nodediff.=##", "NODEDIFF.129", Key(2014, 5, 9), 8, "NODEDIFF.Z29"},
      {"NODE????.=##", "NODELIST.123", Key(1996, 5, 2), 8, nullptr},
      {"NODELIST.ZIP", "NODELIST.123", Key(1996, 5, 2), 8, nullptr},
      {"NODELIST.=##", "NODELIST.123", Key(1996, 5, 2), 0, nullptr},
  };
  for (const Case& c : cases) {
    tx::NodelistFile file;
    file.FileName = c.file;
    file.DateKey = c.key;
    std::string name;
    const tx::ArchiverDef* packer = c.packer ? &cfg_.Archivers[tx::kOwnPack][static_cast<size_t>(c.packer - 1)] : nullptr;
    EXPECT_EQ(tx::MakeArchiveName(c.pattern, file, packer, name), c.name != nullptr) << c.pattern << " " << c.file;
    if (c.name) {
      EXPECT_EQ(name, c.name);
    }
  }
}

// Members with a path up and out, absolute, links to files elsewhere and a
// link written through: nothing lands outside the work directory and only
// plain files stay in it.
TEST_F(ArchiverTest, HostileMembersStayOutOfEverything) {
  Put("OUTSIDE.TXT", "original");
  scratch_.MakeDirs("OUTDIR");
  const std::string script =
      "import zipfile, stat, sys\n"
      "def link(z, name, target):\n"
      "    i = zipfile.ZipInfo(name); i.create_system = 3; i.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
      "    z.writestr(i, target)\n"
      "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
      "    z.writestr('../EVIL.129', 'evil')\n"
      "    z.writestr('/tmp/ABSOLUTE.129', 'evil')\n"
      "    link(z, 'NODEDIFF.129', sys.argv[2])\n"
      "    link(z, 'D', sys.argv[3])\n"
      "    z.writestr('D/NODEDIFF.130', 'through the link')\n"
      "    z.writestr('SUB/NODEDIFF.131', 'in a directory')\n"
      "    z.writestr('NODEDIFF.132', 'plain')\n";
  Put("GEN/HOSTILE.PY", script);
  HostRun({"/usr/bin/python3", Host("GEN/HOSTILE.PY"), Host("GEN/HOSTILE.ZIP"), Host("OUTSIDE.TXT"), Host("OUTDIR")},
          "GEN");
  for (const char* unpacker : {"unzip", "unar"}) {
    HostRun({"/bin/sh", "-c", "rm -rf ./* ./.??*"}, "WORK");
    tx::ArchiverDef& def = table_.Entry(tx::kOpUnpack, 8).Def;
    def.Program = unpacker;
    def.Arguments = std::string(unpacker) == "unzip" ? "-ojqq" : "-D -f -q";
    table_.Entry(tx::kOpUnpack, 8).RunFlags = 0;
    ExecRecord record;
    std::vector<std::string> dropped;
    Unpack("C:\\GEN\\HOSTILE.ZIP", record, &dropped);
    EXPECT_EQ(Read("OUTSIDE.TXT"), "original") << unpacker;
    EXPECT_TRUE(Names("OUTDIR").empty()) << unpacker;
    EXPECT_FALSE(Exists("EVIL.129")) << unpacker;
    EXPECT_FALSE(Exists("GEN/EVIL.129")) << unpacker;
    for (const std::string& name : Names("WORK")) {
      struct stat st;
      ASSERT_EQ(lstat(Host("WORK/" + name).c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode)) << unpacker << ": " << name;
    }
    EXPECT_TRUE(Exists("WORK/NODEDIFF.132")) << unpacker;
    EXPECT_FALSE(dropped.empty()) << unpacker;
  }
}

TEST_F(ArchiverTest, AnUnpackerThatHangsIsStoppedAtTheTimeLimit) {
  // A FIFO under an archive's name: unzip waits for a writer that never comes.
  ASSERT_EQ(mkfifo(Host("GEN/HANG.ZIP").c_str(), 0600), 0);
  settings_.Seconds = 2;
  ExecRecord record;
  EXPECT_FALSE(Unpack("C:\\GEN\\HANG.ZIP", record));
  EXPECT_EQ(record.Message2, "Stopped: no end after 2 seconds");
}

TEST_F(ArchiverTest, AnUnpackerThatAsksGetsNoAnswer) {
  // An ARC archive holding the same name twice: arc asks whether to
  // overwrite unless told to; with nothing to read it goes on at once.
  HostRun({"/usr/bin/arc", "anw", Host("GEN/T.ARC"), "NODEDIFF.129"}, "GEN");
  std::string arc = Read("GEN/T.ARC");
  ASSERT_EQ(arc.substr(arc.size() - 2), std::string("\x1A\x00", 2));
  const std::string entry = arc.substr(0, arc.size() - 2);
  Put("GEN/TWICE.ARC", entry + entry + std::string("\x1A\x00", 2));
  table_.Entry(tx::kOpUnpack, 1).Def.Arguments = "xnw";
  settings_.Seconds = 20;
  ExecRecord record;
  Unpack("C:\\GEN\\TWICE.ARC", record);
  EXPECT_EQ(record.Message2, "");
  EXPECT_EQ(Read("WORK/NODEDIFF.129"), Gen("NODEDIFF.129"));
}

TEST_F(ArchiverTest, AZipBombIsStoppedAtTheSizeLimit) {
  HostRun({"/bin/sh", "-c", "head -c 67108864 /dev/zero > NODEDIFF.129 && zip -q BOMB.ZIP NODEDIFF.129 && rm NODEDIFF.129"},
          "GEN");
  settings_.FileBytes = 4 << 20;
  settings_.TreeBytes = 4 << 20;
  ExecRecord record;
  EXPECT_FALSE(Unpack("C:\\GEN\\BOMB.ZIP", record));
  EXPECT_NE(record.Errorlevel, 0);
  EXPECT_LE(plat::TreeBytes("C:\\WORK\\"), uint64_t{5} << 20);
}

TEST_F(ArchiverTest, ShellCharactersInAnArchiveNameStayInTheName) {
  Zip("GEN/T.ZIP", {"NODEDIFF.129"});
  const std::string odd = "A;B$(Z).ZIP";
  HostRun({"/bin/cp", Host("GEN/T.ZIP"), Host("GEN/" + odd)}, "GEN");
  ExecRecord record;
  EXPECT_TRUE(Unpack("C:\\GEN\\" + odd, record)) << record.Message1 << " " << record.Errorlevel;
  EXPECT_EQ(Read("WORK/NODEDIFF.129"), Gen("NODEDIFF.129"));
  EXPECT_FALSE(Exists("WORK/Z"));
}

TEST_F(ArchiverTest, AnUnpackerEndingWith255DoesNotEndTheRun) {
  ExecRecord record;
  record.Program = "S:\\BIN\\SH";
  record.Parameters = "/C S:\\USR\\BIN\\UNZIP -ojqq X.ZIP";
  record.Errorlevel = 255;
  tx::ReportUnpackRun(ctx_, record);
  EXPECT_EQ(run_.ErrorCount, 1);
  EXPECT_TRUE(log_.Has("1-Program reported errorlevel 255"));
}

}  // namespace
}  // namespace txtest
