/*
 * Drives the plat file layer through DOS-style paths and checks two things: the code each call
 * returns and what is then found on the host. A ScratchDir set up at the start of a test stands
 * behind drive C:, so a test can plant files under host names and reach them as C:\NAME, often in
 * another case. Tests by handle come first, then sharing, attributes, times, operations by name
 * and the errno table. Drive settings and injected failures outlive a single call, so the tests
 * that change them put them back before they end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "tests/support/scratch.h"

namespace {

using txtest::ScratchDir;

// Rewinds before reading, so the result doesn't depend on where the caller left the position, and
// leaves the position after the bytes read. Content beyond 4096 bytes would be cut off. The checks
// are EXPECTs, so a failed read still returns, normally with an empty string since got starts at
// 0.
std::string ReadAll(plat::File& f) {
  std::string text(4096, '\0');
  size_t got = 0;
  EXPECT_EQ(plat::Seek(f, 0), plat::kOk);
  EXPECT_EQ(plat::Read(f, text.data(), text.size(), got), plat::kOk);
  text.resize(got);
  return text;
}

TEST(FileHandle, CreateWriteSeekReadTruncate) {
  ScratchDir scratch;
  plat::File f;
  ASSERT_EQ(plat::Create(f, "C:\\DATA.BIN", plat::Share::DenyReadWrite), plat::kOk);
  EXPECT_TRUE(f.IsOpen());
  EXPECT_EQ(f.Name(), "C:\\DATA.BIN");
  ASSERT_EQ(plat::Write(f, "hello world", 11), plat::kOk);
  int64_t size = 0, at = 0;
  ASSERT_EQ(plat::Size(f, size), plat::kOk);
  EXPECT_EQ(size, 11);
  // Of the 11 bytes, 5 remain after offset 6. The 16-byte request therefore comes back short,
  // which still counts as kOk: the end of the file shows in got, not in the return code.
  ASSERT_EQ(plat::Seek(f, 6), plat::kOk);
  char buffer[16] = {};
  size_t got = 0;
  ASSERT_EQ(plat::Read(f, buffer, sizeof buffer, got), plat::kOk);
  EXPECT_EQ(got, 5u) << "short only at the end";
  EXPECT_EQ(std::string(buffer, got), "world");
  // Truncate takes no length and cuts at the current position. Seeking to 5 turns the 11 bytes
  // into "hello", and Tell then shows that the cut did not move the position.
  ASSERT_EQ(plat::Seek(f, 5), plat::kOk);
  ASSERT_EQ(plat::Truncate(f), plat::kOk);
  ASSERT_EQ(plat::Tell(f, at), plat::kOk);
  EXPECT_EQ(at, 5);
  EXPECT_EQ(ReadAll(f), "hello");
  ASSERT_EQ(plat::Close(f), plat::kOk);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(scratch.ReadFile("DATA.BIN"), "hello");
  // The first Close has already given up the handle, so a second one reports a bad handle instead
  // of succeeding quietly.
  EXPECT_EQ(plat::Close(f), plat::kErrBadHandle);
}

TEST(FileHandle, CreateTruncatesAnExistingFileFoundInAnotherCase) {
  ScratchDir scratch;
  // The existing entry is lower case and the path below is upper case. Create has to find this
  // entry and empty it, not add a second file beside it. Without the emptying, writing three bytes
  // over "old contents" would leave "new contents".
  scratch.WriteFile("nodelist.123", "old contents");
  plat::File f;
  ASSERT_EQ(plat::Create(f, "C:\\NODELIST.123", plat::Share::DenyWrite), plat::kOk);
  ASSERT_EQ(plat::Write(f, "new", 3), plat::kOk);
  plat::Close(f);
  EXPECT_EQ(scratch.ReadFile("nodelist.123"), "new");
  EXPECT_FALSE(scratch.Exists("NODELIST.123"));
}

TEST(FileHandle, OperationsOnAClosedFileAreBadHandle) {
  // A default-constructed File was never opened, so each call below has to check the handle before
  // it touches its output or the host.
  plat::File f;
  size_t got = 0;
  int64_t value = 0;
  uint32_t packed = 0;
  char c = 0;
  EXPECT_EQ(plat::Read(f, &c, 1, got), plat::kErrBadHandle);
  EXPECT_EQ(plat::Write(f, &c, 1), plat::kErrBadHandle);
  EXPECT_EQ(plat::Seek(f, 0), plat::kErrBadHandle);
  EXPECT_EQ(plat::Tell(f, value), plat::kErrBadHandle);
  EXPECT_EQ(plat::Size(f, value), plat::kErrBadHandle);
  EXPECT_EQ(plat::Truncate(f), plat::kErrBadHandle);
  EXPECT_EQ(plat::GetTime(f, packed), plat::kErrBadHandle);
}

TEST(FileHandle, WritingAFileOpenedForReadingIsDenied) {
  ScratchDir scratch;
  scratch.WriteFile("IN.TXT", "abc");
  plat::File f;
  ASSERT_EQ(plat::Open(f, "C:\\IN.TXT", plat::Access::Read, plat::Share::DenyNone), plat::kOk);
  // The access mode given to Open decides this, even though the file itself may be written.
  // Reading it back through the host confirms that nothing got through.
  EXPECT_EQ(plat::Write(f, "x", 1), plat::kErrAccessDenied);
  EXPECT_EQ(scratch.ReadFile("IN.TXT"), "abc");
}

TEST(FileHandle, MovedFileKeepsItsDescriptor) {
  ScratchDir scratch;
  plat::File a;
  ASSERT_EQ(plat::Create(a, "C:\\M.TXT", plat::Share::DenyReadWrite), plat::kOk);
  // After the move only b may own the descriptor. If a still held it, both destructors would close
  // the same number.
  plat::File b(std::move(a));
  EXPECT_FALSE(a.IsOpen());
  ASSERT_TRUE(b.IsOpen());
  EXPECT_EQ(plat::Write(b, "m", 1), plat::kOk);
  plat::File c;
  c = std::move(b);
  // The position travels with the descriptor: "m" went in through b, and "n" follows it through c,
  // which gives "mn" rather than "n".
  EXPECT_EQ(plat::Write(c, "n", 1), plat::kOk);
  plat::Close(c);
  EXPECT_EQ(scratch.ReadFile("M.TXT"), "mn");
}

// One row of the sharing table: expected is the code for the second open while the first is still
// held. Both opens ask for read access only, so the share modes alone decide the result.
struct ShareCase {
  plat::Share first;
  plat::Share second;
  int expected;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the modes as
// numbers in place of the raw bytes of the struct.
void PrintTo(const ShareCase& c, std::ostream* os) {
  *os << static_cast<int>(c.first) << " then " << static_cast<int>(c.second);
}

class SharingTest : public ::testing::TestWithParam<ShareCase> {};

TEST_P(SharingTest, SecondOpenOfTheSameFile) {
  ScratchDir scratch;
  scratch.WriteFile("TARNIX.BIN", "config");
  plat::File first, second;
  ASSERT_EQ(plat::Open(first, "C:\\TARNIX.BIN", plat::Access::Read, GetParam().first), plat::kOk);
  EXPECT_EQ(plat::Open(second, "C:\\TARNIX.BIN", plat::Access::Read, GetParam().second), GetParam().expected);
  // A refused open must also leave its File closed, so the handle state is compared with the
  // expected code in every row.
  EXPECT_EQ(second.IsOpen(), GetParam().expected == plat::kOk);
}

using plat::Share;
// The results behave like an exclusive claim for DenyReadWrite, a shared claim for DenyWrite and
// no claim for DenyNone. Order therefore doesn't matter between the first two, but a DenyNone
// holder doesn't stop a later DenyReadWrite open, while the reverse order is refused in the second
// DenyNone row's counterpart above.
INSTANTIATE_TEST_SUITE_P(Modes, SharingTest,
                         ::testing::Values(ShareCase{Share::DenyReadWrite, Share::DenyReadWrite, plat::kErrSharing},
                                           ShareCase{Share::DenyReadWrite, Share::DenyWrite, plat::kErrSharing},
                                           ShareCase{Share::DenyReadWrite, Share::DenyNone, plat::kErrSharing},
                                           ShareCase{Share::DenyWrite, Share::DenyReadWrite, plat::kErrSharing},
                                           ShareCase{Share::DenyWrite, Share::DenyWrite, plat::kOk},
                                           ShareCase{Share::DenyWrite, Share::DenyNone, plat::kOk},
                                           ShareCase{Share::DenyNone, Share::DenyReadWrite, plat::kOk},
                                           ShareCase{Share::DenyNone, Share::DenyNone, plat::kOk}));

TEST(Sharing, LockEndsWithClose) {
  ScratchDir scratch;
  scratch.WriteFile("TXALIVE.NOW", "");
  plat::File first, second;
  ASSERT_EQ(plat::Open(first, "C:\\TXALIVE.NOW", plat::Access::ReadWrite, Share::DenyReadWrite), plat::kOk);
  // This refusal shows that the claim is held; without it the success after Close would prove
  // nothing. The same File object is used again below, so a failed open must leave it fit for
  // another try.
  ASSERT_EQ(plat::Open(second, "C:\\TXALIVE.NOW", plat::Access::Read, Share::DenyReadWrite), plat::kErrSharing);
  plat::Close(first);
  EXPECT_EQ(plat::Open(second, "C:\\TXALIVE.NOW", plat::Access::Read, Share::DenyReadWrite), plat::kOk);
}

TEST(Sharing, FailedCreateLeavesALockedFileIntact) {
  ScratchDir scratch;
  scratch.WriteFile("LOG.TXT", "precious");
  plat::File holder, writer;
  ASSERT_EQ(plat::Open(holder, "C:\\LOG.TXT", plat::Access::Write, Share::DenyReadWrite), plat::kOk);
  // Create empties an existing file, so the sharing check has to come before the truncation. If
  // the file were emptied first, the call could still return kErrSharing but "precious" would be
  // gone. Asking for DenyNone doesn't get the caller past the holder's claim.
  EXPECT_EQ(plat::Create(writer, "C:\\LOG.TXT", Share::DenyNone), plat::kErrSharing);
  EXPECT_EQ(scratch.ReadFile("LOG.TXT"), "precious");
}

// A path and the code that opening it for reading must give, in a tree that holds only the
// directory fido and the file plain.
struct MissingCase {
  const char* path;
  int expected;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.path; }

class MissingPathTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingPathTest, OpenTellsFileFromDirectory) {
  ScratchDir scratch;
  scratch.MakeDirs("fido");
  scratch.WriteFile("plain", "x");
  plat::File f;
  EXPECT_EQ(plat::Open(f, GetParam().path, plat::Access::Read, Share::DenyNone), GetParam().expected)
      << GetParam().path;
}

// The parent decides between the two "not found" codes. FIDO exists, so a missing name in it is a
// missing file; NODIR is absent and PLAIN is a file, so neither can be walked through and the path
// is at fault. Opening a directory itself is denied, and a drive letter without a mapping is
// reported before any of this matters.
INSTANTIATE_TEST_SUITE_P(Errors, MissingPathTest,
                         ::testing::Values(MissingCase{"C:\\FIDO\\NONE.TXT", plat::kErrFileNotFound},
                                           MissingCase{"C:\\NODIR\\NONE.TXT", plat::kErrPathNotFound},
                                           MissingCase{"C:\\PLAIN\\NONE.TXT", plat::kErrPathNotFound},
                                           MissingCase{"C:\\FIDO", plat::kErrAccessDenied},
                                           MissingCase{"Q:\\X.TXT", plat::kErrInvalidDrive}));

TEST(FileHandle, CreateInAMissingDirectoryIsPathNotFound) {
  ScratchDir scratch;
  plat::File f;
  EXPECT_EQ(plat::Create(f, "C:\\NODIR\\NEW.TXT", Share::DenyNone), plat::kErrPathNotFound);
}

TEST(FileHandle, FifoIsRefusedRatherThanWaitedOn) {
  ScratchDir scratch;
  // On POSIX a plain blocking open of a FIFO for reading waits until a writer appears. There is no
  // writer here, so a layer that waited would hang the test instead of failing it. Create has to
  // refuse the FIFO as well.
  ASSERT_EQ(mkfifo(scratch.HostPath("PIPE").c_str(), 0666), 0);
  plat::File f;
  EXPECT_EQ(plat::Open(f, "C:\\PIPE", plat::Access::Read, Share::DenyNone), plat::kErrAccessDenied);
  EXPECT_EQ(plat::Create(f, "C:\\PIPE", Share::DenyNone), plat::kErrAccessDenied);
}

TEST(FileHandle, CharacterDevicesCanBeWritten) {
  ScratchDir scratch;
  // The link makes a character device reachable under a DOS name. Two DenyReadWrite opens of a
  // regular file would collide, as in SharingTest, but devices are exempt from the sharing rules.
  std::filesystem::create_symlink("/dev/null", scratch.HostPath("NUL"));
  plat::File a, b;
  ASSERT_EQ(plat::Open(a, "C:\\NUL", plat::Access::Write, Share::DenyReadWrite), plat::kOk);
  EXPECT_EQ(plat::Open(b, "C:\\NUL", plat::Access::Write, Share::DenyReadWrite), plat::kOk) << "devices are shared";
  EXPECT_EQ(plat::Write(a, "x", 1), plat::kOk);
}

TEST(FileHandle, WorkFileIsNeverCreatedThroughALink) {
  ScratchDir scratch;
  scratch.WriteFile("victim", "keep");
  std::filesystem::create_symlink(scratch.HostPath("victim"), scratch.HostPath("$ME$0000"));
  // This link points at nothing. A host open that creates and follows links would make "absent"
  // here, so refusing only links whose target exists would not be enough.
  std::filesystem::create_symlink(scratch.HostPath("absent"), scratch.HostPath("$ME$0001"));
  plat::File f;
  // The last argument, true, asks Create to refuse links. The call with false further down opens
  // the same name, follows the link and empties the victim, which shows that the flag makes the
  // difference.
  EXPECT_EQ(plat::Create(f, "C:\\$ME$0000", Share::DenyReadWrite, true), plat::kErrAccessDenied);
  EXPECT_EQ(plat::Create(f, "C:\\$ME$0001", Share::DenyReadWrite, true), plat::kErrAccessDenied);
  EXPECT_EQ(scratch.ReadFile("victim"), "keep");
  EXPECT_FALSE(scratch.Exists("absent"));
  EXPECT_EQ(plat::Create(f, "C:\\$ME$0000", Share::DenyReadWrite, false), plat::kOk) << "an ordinary file follows";
  plat::Close(f);
  EXPECT_EQ(scratch.ReadFile("victim"), "");
}

TEST(FileHandle, ShortWriteOnAFullDeviceIsAWriteError) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  ScratchDir scratch;
  // On Linux /dev/full opens normally but fails each write with ENOSPC, so the error has to come
  // from Write and not from Open.
  std::filesystem::create_symlink("/dev/full", scratch.HostPath("FULL"));
  plat::File f;
  ASSERT_EQ(plat::Open(f, "C:\\FULL", plat::Access::Write, Share::DenyNone), plat::kOk);
  EXPECT_EQ(plat::Write(f, "x", 1), plat::kErrWrite);
}

TEST(ReadOnly, IsTheOwnerWritePermissionAndIsEnforced) {
  ScratchDir scratch;
  scratch.WriteFile("RO.TXT", "data");
  ASSERT_EQ(plat::SetAttributes("C:\\RO.TXT", plat::kAttrReadOnly), plat::kOk);
  struct stat st;
  ASSERT_EQ(stat(scratch.HostPath("RO.TXT").c_str(), &st), 0);
  // The mask 0222 covers the write bits of owner, group and others: setting read-only must clear
  // all three, not just the owner's.
  EXPECT_EQ(st.st_mode & 0222, 0u);
  uint16_t attributes = 0;
  ASSERT_EQ(plat::GetAttributes("C:\\RO.TXT", attributes), plat::kOk);
  EXPECT_EQ(attributes & plat::kAttrReadOnly, plat::kAttrReadOnly);

  plat::File f;
  EXPECT_EQ(plat::Open(f, "C:\\RO.TXT", plat::Access::Write, Share::DenyNone), plat::kErrAccessDenied);
  EXPECT_EQ(plat::Create(f, "C:\\RO.TXT", Share::DenyNone), plat::kErrAccessDenied);
  // POSIX unlink looks at the permissions of the directory, not of the file, so the host alone
  // would allow this. The layer has to check the attribute itself to refuse as DOS does.
  EXPECT_EQ(plat::DeleteFile("C:\\RO.TXT"), plat::kErrAccessDenied);
  EXPECT_EQ(scratch.ReadFile("RO.TXT"), "data");
  EXPECT_EQ(plat::Open(f, "C:\\RO.TXT", plat::Access::Read, Share::DenyNone), plat::kOk);
  plat::Close(f);

  // Clearing the attribute must give back the write permission. The delete that was refused above
  // then succeeds, so the attribute was the only obstacle.
  ASSERT_EQ(plat::SetAttributes("C:\\RO.TXT", 0), plat::kOk);
  ASSERT_EQ(plat::GetAttributes("C:\\RO.TXT", attributes), plat::kOk);
  EXPECT_EQ(attributes & plat::kAttrReadOnly, 0);
  EXPECT_EQ(plat::DeleteFile("C:\\RO.TXT"), plat::kOk);
  EXPECT_FALSE(scratch.Exists("RO.TXT"));
}

// Some file systems refuse user.* attributes, so this tries a real write on the given file. The
// probe is removed again to leave the file without an extra attribute.
bool XattrsSupported(const std::string& host) {
  if (setxattr(host.c_str(), "user.txtest", "1", 1, 0) != 0) return false;
  removexattr(host.c_str(), "user.txtest");
  return true;
}

TEST(Attributes, HiddenSystemArchiveAreKeptInTheExtendedAttribute) {
  ScratchDir scratch;
  scratch.WriteFile("H.TXT", "");
  if (!XattrsSupported(scratch.HostPath("H.TXT"))) GTEST_SKIP() << "no user extended attributes here";
  // The three bits go to two places: read-only into the permission bits, hidden and archive into
  // the extended attribute. GetAttributes has to join them again, and is asked here under a
  // lower-case name.
  ASSERT_EQ(plat::SetAttributes("C:\\H.TXT", plat::kAttrHidden | plat::kAttrArchive | plat::kAttrReadOnly), plat::kOk);
  uint16_t attributes = 0;
  ASSERT_EQ(plat::GetAttributes("C:\\h.txt", attributes), plat::kOk);
  EXPECT_EQ(attributes, plat::kAttrHidden | plat::kAttrArchive | plat::kAttrReadOnly);
  char text[32] = {};
  // getxattr doesn't add a terminator. Holding back one byte of the zeroed buffer keeps the text
  // terminated for the string comparison.
  ssize_t n = getxattr(scratch.HostPath("H.TXT").c_str(), "user.DOSATTRIB", text, sizeof text - 1);
  ASSERT_GT(n, 0);
  // Hidden is 0x02 and archive 0x20, together 0x22. With the read-only bit 0x01 it would be 0x23,
  // so this also proves that read-only isn't stored here.
  EXPECT_STREQ(text, "0x22");

  // SetAttributes replaces the whole set and doesn't merge: hidden, archive and read-only must be
  // gone afterwards, with system alone left.
  ASSERT_EQ(plat::SetAttributes("C:\\H.TXT", plat::kAttrSystem), plat::kOk);
  ASSERT_EQ(plat::GetAttributes("C:\\H.TXT", attributes), plat::kOk);
  EXPECT_EQ(attributes, plat::kAttrSystem);
  ASSERT_EQ(plat::SetAttributes("C:\\H.TXT", 0), plat::kOk);
  ASSERT_EQ(plat::GetAttributes("C:\\H.TXT", attributes), plat::kOk);
  EXPECT_EQ(attributes, 0);
}

TEST(Attributes, MalformedExtendedAttributeReadsAsClear) {
  ScratchDir scratch;
  scratch.WriteFile("X.TXT", "");
  std::string host = scratch.HostPath("X.TXT");
  if (!XattrsSupported(host)) GTEST_SKIP() << "no user extended attributes here";
  for (const char* value : {"garbage", "0x", "\x01\x02\x03\x04\x05"}) {
    ASSERT_EQ(setxattr(host.c_str(), "user.DOSATTRIB", value, strlen(value), 0), 0);
    // Starting from 0xFFFF makes sure that the zero is written by GetAttributes; a call that
    // returned kOk without touching its output would fail here.
    uint16_t attributes = 0xFFFF;
    ASSERT_EQ(plat::GetAttributes("C:\\X.TXT", attributes), plat::kOk);
    EXPECT_EQ(attributes, 0) << value;
  }
  // A well-formed value with too many bits is masked and not rejected: 0xffff comes back as 0x02 +
  // 0x04 + 0x20 = 0x26. Its read-only and directory bits must not count, since this is a writable
  // regular file.
  ASSERT_EQ(setxattr(host.c_str(), "user.DOSATTRIB", "0xffff", 6, 0), 0);
  uint16_t attributes = 0;
  ASSERT_EQ(plat::GetAttributes("C:\\X.TXT", attributes), plat::kOk);
  EXPECT_EQ(attributes, plat::kAttrHidden | plat::kAttrSystem | plat::kAttrArchive) << "only the kept bits";
}

TEST(Attributes, DirectoryAndMissingEntries) {
  ScratchDir scratch;
  scratch.MakeDirs("sub");
  uint16_t attributes = 0;
  ASSERT_EQ(plat::GetAttributes("C:\\SUB", attributes), plat::kOk);
  EXPECT_EQ(attributes & plat::kAttrDirectory, plat::kAttrDirectory);
  // The root has no name of its own to look up in a parent, yet must answer as a directory like
  // any other.
  ASSERT_EQ(plat::GetAttributes("C:\\", attributes), plat::kOk);
  EXPECT_EQ(attributes & plat::kAttrDirectory, plat::kAttrDirectory);
  EXPECT_EQ(plat::GetAttributes("C:\\SUB\\NONE", attributes), plat::kErrFileNotFound);
  EXPECT_EQ(plat::GetAttributes("C:\\NONE\\NONE", attributes), plat::kErrPathNotFound);
  EXPECT_EQ(plat::SetAttributes("C:\\NONE", 0), plat::kErrFileNotFound);
}

TEST(FileTimes, RoundTripWithTheTwoSecondGrain) {
  ScratchDir scratch;
  scratch.WriteFile("T.TXT", "t");
  plat::DateTime when;
  when.Year = 2014;
  when.Month = 5;
  when.Day = 2;
  when.Hour = 13;
  when.Minute = 7;
  // An odd second, so that the rounding shows. The packed form keeps seconds halved: 43 / 2 gives
  // 21, which unpacks to 42.
  when.Second = 43;
  uint32_t packed = plat::PackDateTime(when);
  ASSERT_EQ(plat::SetFileTime("C:\\T.TXT", packed), plat::kOk);
  uint32_t back = 0;
  ASSERT_EQ(plat::GetFileTime("C:\\T.TXT", back), plat::kOk);
  EXPECT_EQ(back, packed);
  plat::DateTime read = plat::UnpackDateTime(back);
  EXPECT_EQ(read.Second, 42) << "seconds come in steps of two";

  struct stat st;
  ASSERT_EQ(stat(scratch.HostPath("T.TXT").c_str(), &st), 0);
  // Checks the host's own modification time, so a time that was merely remembered by the layer
  // would not pass.
  EXPECT_EQ(plat::PackTimeT(st.st_mtime), packed);

  plat::File f;
  ASSERT_EQ(plat::Open(f, "C:\\T.TXT", plat::Access::ReadWrite, Share::DenyNone), plat::kOk);
  // Another day gives a packed value different from the one set by name, so the handle calls can't
  // pass on the time that is already there.
  when.Day = 9;
  uint32_t other = plat::PackDateTime(when);
  ASSERT_EQ(plat::SetTime(f, other), plat::kOk);
  ASSERT_EQ(plat::GetTime(f, back), plat::kOk);
  EXPECT_EQ(back, other);
  EXPECT_EQ(plat::GetFileTime("C:\\NONE.TXT", back), plat::kErrFileNotFound);
}

TEST(FileNames, DeleteAndItsErrors) {
  ScratchDir scratch;
  scratch.WriteFile("gone.txt", "x");
  scratch.MakeDirs("dir");
  EXPECT_EQ(plat::DeleteFile("C:\\GONE.TXT"), plat::kOk);
  EXPECT_FALSE(scratch.Exists("gone.txt"));
  EXPECT_EQ(plat::DeleteFile("C:\\GONE.TXT"), plat::kErrFileNotFound);
  EXPECT_EQ(plat::DeleteFile("C:\\NODIR\\GONE.TXT"), plat::kErrPathNotFound);
  // Directories need RemoveDirectory; DeleteFile must refuse them and leave them in place.
  EXPECT_EQ(plat::DeleteFile("C:\\DIR"), plat::kErrAccessDenied);
  EXPECT_TRUE(scratch.Exists("dir"));
}

TEST(FileNames, RenameNeverReplaces) {
  ScratchDir scratch;
  scratch.WriteFile("a.txt", "a");
  scratch.WriteFile("B.TXT", "b");
  // The POSIX rename would silently replace B.TXT, so the layer has to refuse an existing target
  // itself. The next rename from A.TXT succeeds, which shows that the refusal left the source
  // alone.
  EXPECT_EQ(plat::RenameFile("C:\\A.TXT", "C:\\B.TXT"), plat::kErrAccessDenied);
  EXPECT_EQ(scratch.ReadFile("B.TXT"), "b");
  EXPECT_EQ(plat::RenameFile("C:\\A.TXT", "C:\\C.TXT"), plat::kOk);
  EXPECT_EQ(scratch.ReadFile("C.TXT"), "a");
  EXPECT_EQ(plat::RenameFile("C:\\A.TXT", "C:\\D.TXT"), plat::kErrFileNotFound);
  EXPECT_EQ(plat::RenameFile("C:\\C.TXT", "C:\\NODIR\\D.TXT"), plat::kErrPathNotFound);
}

// The replacement of a file in one step: a reader of the old one keeps it.
TEST(FileNames, ReplaceFilePutsTheNewFileInPlaceAndTheOpenOldOneStays) {
  ScratchDir scratch;
  scratch.WriteFile("INDEX.DAT", "old");
  scratch.WriteFile("$TX00001.$$$", "new");
  plat::File reader;
  // The reader opens before the replacement and reads only after it. That order is what shows that
  // the handle stays with the old file while the name moves on.
  ASSERT_EQ(plat::Open(reader, "C:\\INDEX.DAT", plat::Access::Read, plat::Share::DenyNone), 0);
  EXPECT_TRUE(plat::SameFile(reader, "C:\\INDEX.DAT"));
  EXPECT_EQ(plat::ReplaceFile("C:\\$TX00001.$$$", "C:\\INDEX.DAT"), plat::kOk);
  EXPECT_EQ(scratch.ReadFile("INDEX.DAT"), "new");
  EXPECT_FALSE(scratch.Exists("$TX00001.$$$"));
  // SameFile compares the open file with whatever the name refers to at the time of the call, so
  // its answer for the same two arguments flips once the name has been replaced.
  EXPECT_FALSE(plat::SameFile(reader, "C:\\INDEX.DAT")) << "the name names the new file now";
  char buffer[8] = {};
  size_t got = 0;
  ASSERT_EQ(plat::Read(reader, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(std::string(buffer, got), "old");
  // Errors as the rename has them; a directory is never replaced.
  scratch.MakeDirs("DIR");
  scratch.WriteFile("X.TXT", "x");
  EXPECT_EQ(plat::ReplaceFile("C:\\X.TXT", "C:\\DIR"), plat::kErrAccessDenied);
  EXPECT_EQ(plat::ReplaceFile("C:\\NONE.TXT", "C:\\INDEX.DAT"), plat::kErrFileNotFound);
}

TEST(FileNames, CreateNewRefusesAnExistingNameAndALink) {
  ScratchDir scratch;
  scratch.WriteFile("THERE.TXT", "x");
  plat::File f;
  EXPECT_EQ(plat::CreateNew(f, "C:\\THERE.TXT", plat::Share::DenyNone), plat::kErrFileExists);
  std::filesystem::create_symlink(scratch.HostPath("THERE.TXT"), scratch.HostPath("LINK.TXT"));
  // Only failure is required for a link, not a particular code, unlike the existing file above.
  // The target must keep its content either way.
  EXPECT_NE(plat::CreateNew(f, "C:\\LINK.TXT", plat::Share::DenyNone), plat::kOk);
  EXPECT_EQ(scratch.ReadFile("THERE.TXT"), "x");
  EXPECT_EQ(plat::CreateNew(f, "C:\\FRESH.TXT", plat::Share::DenyNone), plat::kOk);
}

TEST(FileNames, InjectedFaultsFailTheNthCall) {
  ScratchDir scratch;
  scratch.WriteFile("A.TXT", "a");
  // Counting starts when the failure is armed: the first rename passes, the second returns the
  // given code without renaming. B.TXT is therefore still there for the third, which works because
  // the failure is used up.
  plat::faults::FailNth(plat::faults::Operation::Rename, 2, plat::kErrWrite);
  EXPECT_EQ(plat::RenameFile("C:\\A.TXT", "C:\\B.TXT"), plat::kOk);
  EXPECT_EQ(plat::RenameFile("C:\\B.TXT", "C:\\C.TXT"), plat::kErrWrite);
  EXPECT_EQ(plat::RenameFile("C:\\B.TXT", "C:\\C.TXT"), plat::kOk) << "only the n-th";
  plat::faults::FailNth(plat::faults::Operation::Write, 1, plat::kErrWrite);
  plat::File f;
  ASSERT_EQ(plat::Create(f, "C:\\W.TXT", plat::Share::DenyNone), 0);
  EXPECT_EQ(plat::Write(f, "x", 1), plat::kErrWrite);
  // Armed failures belong to the process and not to a test, so they are cleared before a later
  // test can meet them.
  plat::faults::Clear();
}

TEST(FileNames, RenameToAnotherCaseOfTheSameName) {
  ScratchDir scratch;
  scratch.WriteFile("files.bbs", "x");
  // A lookup that ignores case finds the source itself as the target. That must not count as an
  // existing file, or a change of case could never be made.
  EXPECT_EQ(plat::RenameFile("C:\\files.bbs", "C:\\FILES.BBS"), plat::kOk);
  EXPECT_TRUE(scratch.Exists("FILES.BBS"));
  EXPECT_FALSE(scratch.Exists("files.bbs"));
}

// Files a reader opens by a lower-case name of its own: the new file carries
// exactly that name whatever spellings were there before.
struct KeepingCaseCase {
  // Becomes the suffix of the test name, so it has to be unique within the suite and made of
  // letters and digits.
  const char* label;
  std::vector<std::string> before;  // existing spellings of the name
};

class ReplaceKeepingCase : public ::testing::TestWithParam<KeepingCaseCase> {};

TEST_P(ReplaceKeepingCase, LeavesOnlyTheExactName) {
  ScratchDir scratch;
  scratch.MakeDirs("Nodelist");
  for (const std::string& name : GetParam().before) scratch.WriteFile("Nodelist/" + name, "old " + name);
  scratch.WriteFile("Nodelist/$TX00001.$$$", "new");
  // The directory is matched without regard to case, Nodelist for NODELIST, but the last part of
  // the target is taken letter for letter.
  ASSERT_EQ(plat::ReplaceFileKeepingCase("C:\\NODELIST\\$TX00001.$$$", "C:\\NODELIST\\goldnode.gxn"), plat::kOk);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.HostPath("Nodelist")))
    left.push_back(entry.path().filename().string());
  // Comparing the full listing shows in one step that the work file is gone, that no other
  // spelling survived and that the exact name exists. Directory order is unspecified, which
  // doesn't matter with a single entry.
  EXPECT_EQ(left, std::vector<std::string>{"goldnode.gxn"});
  EXPECT_EQ(scratch.ReadFile("Nodelist/goldnode.gxn"), "new");
}

// The rows run from no earlier file to two spellings at once. Both and Mixed need a host file
// system that tells case apart; in Mixed neither spelling is the wanted one, so both must go.
INSTANTIATE_TEST_SUITE_P(Spellings, ReplaceKeepingCase,
                         ::testing::Values(KeepingCaseCase{"None", {}}, KeepingCaseCase{"Lower", {"goldnode.gxn"}},
                                           KeepingCaseCase{"Upper", {"GOLDNODE.GXN"}},
                                           KeepingCaseCase{"Both", {"GOLDNODE.GXN", "goldnode.gxn"}},
                                           KeepingCaseCase{"Mixed", {"GoldNode.Gxn", "GOLDNODE.GXN"}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(FileNames, ReplaceKeepingCaseRefusesWhatReplaceRefuses) {
  ScratchDir scratch;
  scratch.MakeDirs("goldnode.gxa");
  scratch.WriteFile("NEW", "n");
  EXPECT_EQ(plat::ReplaceFileKeepingCase("C:\\NEW", "C:\\goldnode.gxa"), plat::kErrAccessDenied);
  EXPECT_EQ(plat::ReplaceFileKeepingCase("C:\\NONE", "C:\\goldnode.gxn"), plat::kErrFileNotFound);
  EXPECT_EQ(plat::ReplaceFileKeepingCase("C:\\NEW", "C:\\NODIR\\goldnode.gxn"), plat::kErrPathNotFound);
  EXPECT_TRUE(scratch.Exists("NEW"));
}

TEST(FileNames, AFailedReplaceKeepingCaseLeavesTheOldFileAndItsTwin) {
  ScratchDir scratch;
  scratch.WriteFile("GOLDNODE.GXN", "old");
  scratch.WriteFile("NEW", "new");
  // The other spellings may be removed only after the new file is in place. If they went first,
  // this failed rename would leave the reader with no file at all; instead both files keep their
  // names and contents.
  plat::faults::FailNth(plat::faults::Operation::Rename, 1, plat::kErrWrite);
  EXPECT_EQ(plat::ReplaceFileKeepingCase("C:\\NEW", "C:\\goldnode.gxn"), plat::kErrWrite);
  plat::faults::Clear();
  EXPECT_EQ(scratch.ReadFile("GOLDNODE.GXN"), "old");
  EXPECT_EQ(scratch.ReadFile("NEW"), "new");
  EXPECT_FALSE(scratch.Exists("goldnode.gxn"));
}

TEST(FileNames, FindSpellingsListsEveryCaseOfAName) {
  ScratchDir scratch;
  scratch.MakeDirs("NL");
  for (const char* name : {"goldnode.gxn", "GOLDNODE.GXN", "GOLDNODE.GXA", "other"}) scratch.WriteFile(std::string("NL/") + name, "");
  std::vector<std::string> names;
  ASSERT_EQ(plat::FindSpellings("C:\\nl\\GoldNode.GXN", names), plat::kOk);
  // The expected order is upper case before lower, as in a byte-wise sort. GOLDNODE.GXA is left
  // out because the extension has to match too.
  EXPECT_EQ(names, (std::vector<std::string>{"GOLDNODE.GXN", "goldnode.gxn"}));
  // No match is a success with an empty list, and the two names from the call before must be
  // cleared. A missing directory, below, is an error instead.
  ASSERT_EQ(plat::FindSpellings("C:\\NL\\NONE", names), plat::kOk);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(plat::FindSpellings("C:\\NODIR\\X", names), plat::kErrPathNotFound);
}

TEST(FileNames, RenameBetweenDrivesIsNotSameDevice) {
  ScratchDir scratch;
  scratch.MakeDirs("d");
  scratch.WriteFile("X.TXT", "x");
  // Drive D: is placed in a directory inside C:, on the same host file system, where a host rename
  // would succeed. The refusal must therefore come from comparing the drives. The table is
  // reloaded after each change of the environment for the change to take effect.
  setenv("TARNIX_DRIVE_D", scratch.HostPath("d").c_str(), 1);
  plat::ReloadDriveTable();
  EXPECT_EQ(plat::RenameFile("C:\\X.TXT", "D:\\X.TXT"), plat::kErrNotSameDevice);
  unsetenv("TARNIX_DRIVE_D");
  plat::ReloadDriveTable();
  EXPECT_TRUE(scratch.Exists("X.TXT"));
}

TEST(FileNames, MakeAndRemoveDirectories) {
  ScratchDir scratch;
  EXPECT_EQ(plat::MakeDirectory("C:\\WORK\\"), plat::kOk);
  EXPECT_TRUE(std::filesystem::is_directory(scratch.HostPath("WORK")));
  // The name differs from WORK only in case, so it counts as existing; on a case-sensitive host a
  // plain mkdir would make a second directory.
  EXPECT_EQ(plat::MakeDirectory("C:\\work"), plat::kErrAccessDenied) << "exists: as DOS reports it";
  // Only the last part is created: A is missing, so it isn't made on the way to B.
  EXPECT_EQ(plat::MakeDirectory("C:\\A\\B"), plat::kErrPathNotFound);
  scratch.WriteFile("WORK/F", "");
  EXPECT_EQ(plat::RemoveDirectory("C:\\WORK"), plat::kErrAccessDenied) << "not empty";
  std::filesystem::remove(scratch.HostPath("WORK/F"));
  EXPECT_EQ(plat::RemoveDirectory("C:\\WORK\\"), plat::kOk);
  // A missing directory is a missing path here, whereas DeleteFile reports a missing file for a
  // missing name.
  EXPECT_EQ(plat::RemoveDirectory("C:\\WORK"), plat::kErrPathNotFound);
}

TEST(FileNames, SizeByName) {
  ScratchDir scratch;
  scratch.WriteFile("S.TXT", "12345");
  scratch.MakeDirs("D");
  int64_t size = 0;
  ASSERT_EQ(plat::GetFileSize("C:\\s.txt", size), plat::kOk);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(plat::GetFileSize("C:\\NONE", size), plat::kErrFileNotFound);
  EXPECT_EQ(plat::GetFileSize("C:\\D", size), plat::kErrAccessDenied);
}

// One row for FromErrno: fallback is the code the caller wants for a host error that has no code
// of its own.
struct ErrnoCase {
  int err;
  int fallback;
  int expected;
};

TEST(ErrorTable, MapsHostErrorsToTheSystemsNumbers) {
  // The rows up to EEXIST expect something other than their fallback, so they pass only through a
  // mapping of their own. The three EIO rows expect whatever fallback was passed in, which lets
  // the caller's operation name the error. EWOULDBLOCK is what a refused non-blocking flock
  // reports, hence the sharing code.
  const ErrnoCase cases[] = {
      {ENOENT, plat::kErrRead, plat::kErrFileNotFound}, {ENOTDIR, plat::kErrRead, plat::kErrPathNotFound},
      {EMFILE, plat::kErrRead, plat::kErrTooManyOpen},  {ENFILE, plat::kErrRead, plat::kErrTooManyOpen},
      {EACCES, plat::kErrRead, plat::kErrAccessDenied}, {EPERM, plat::kErrRead, plat::kErrAccessDenied},
      {EBADF, plat::kErrRead, plat::kErrBadHandle},     {ENOMEM, plat::kErrRead, plat::kErrNoMemory},
      {EXDEV, plat::kErrRead, plat::kErrNotSameDevice}, {EROFS, plat::kErrRead, plat::kErrWriteProtected},
      {EWOULDBLOCK, plat::kErrRead, plat::kErrSharing}, {EEXIST, plat::kErrRead, plat::kErrFileExists},
      {ENOSPC, plat::kErrWrite, plat::kErrWrite},       {EIO, plat::kErrRead, plat::kErrRead},
      {EIO, plat::kErrWrite, plat::kErrWrite},          {EIO, plat::kErrAccessDenied, plat::kErrAccessDenied},
  };
  for (const ErrnoCase& c : cases) EXPECT_EQ(plat::FromErrno(c.err, c.fallback), c.expected) << "errno " << c.err;
}

}  // namespace
