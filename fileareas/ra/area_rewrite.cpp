// The rewrite of one area: the old header and text files read record by
// record, the new header, text and index files written under temporary names.
#include <cstring>
#include <string>
#include <string_view>

#include "common/buffered_file.h"
#include "common/errors.h"
#include "common/fileops.h"
#include "config/configuration.h"
#include "fileareas/ra/ra_area.h"
#include "fileareas/ra/ra_records.h"
#include "platform/files.h"

namespace tx::ra {
namespace {

constexpr int32_t kHeaderReadBuffer = 65536;
// A long description must fit the text reader's buffer whole; one that does
// not is reported as an unexpected error and leaves the area alone, so the
// buffer is far above any description a sysop writes.
constexpr int32_t kTextReadBuffer = 65536;
constexpr int32_t kWriteBuffer = 65536;
// Every text that was read must go through the writer's buffer in one piece.
constexpr int32_t kTextWriteBuffer = kTextReadBuffer;

bool Qualifies(const DescEntry& entry) {
  return entry.Text.has_value() && (entry.Targets & kDescRaFileBase) != 0 && (entry.Done & kDescRaFileBase) == 0;
}

bool Removed(std::string_view name, const DescDir* removals) {
  if (removals == nullptr) return false;
  for (const DescEntry& pattern : removals->Entries)
    if (MatchesRemovalPattern(name, pattern.Name)) return true;
  return false;
}

DescEntry* EntryNamed(DescDir& dir, std::string_view name) {
  for (DescEntry& entry : dir.Entries)
    if (EqualNoCase(entry.Name, name)) return &entry;
  return nullptr;
}

bool Stopped() { return FirstErrorCode() != 0; }

// The zero-terminated text at an offset of the text file: an offset at or past
// the end gives the empty text, one inside a text the rest of that text, a
// text without its zero ends at the end of the file.
std::string_view TextAt(BufferedFile& in, int32_t offset) {
  if (int rc = in.Seek(offset); rc != 0) {
    GetFileErrorHandler()(rc, in.Name());
    return {};
  }
  if (in.Read(0) != 0 || in.AtEnd) return {};
  std::string_view text(reinterpret_cast<const char*>(in.Data), static_cast<size_t>(in.Length));
  return text.substr(0, text.find('\0'));
}

// Flushes what waits in the buffer, makes it durable and closes the file.
void Finish(BufferedFile& out) {
  if (out.IsOpen() && out.Flush() == 0) {
    if (int rc = plat::Sync(out.PlatformFile()); rc != 0) GetFileErrorHandler()(rc, out.Name());
  }
  out.Close(true);
}

class AreaWriter {
 public:
  // The text temporary is made first: a header temporary without it means
  // a replacement under way (see area_replace.cpp), never a rewrite cut
  // short.
  explicit AreaWriter(const AreaFiles& files) {
    for (auto [out, name] : {std::pair{&txt_, &files.TxtTemp}, {&hdr_, &files.HdrTemp}, {&idx_, &files.IdxTemp}}) {
      if (Stopped()) break;
      out->Open(*name, kModeWriteNew, out == &txt_ ? kTextWriteBuffer : kWriteBuffer);
    }
  }
  ~AreaWriter() {
    Finish(hdr_);
    Finish(txt_);
    Finish(idx_);
  }

  // The record with its text: an empty text is none (-1), any other goes to
  // the end of the new text file with its zero.
  void Add(HeaderRecord& header, std::string_view text) {
    int32_t offset = kNoText;
    if (!text.empty()) {
      offset = txt_.Position;
      txt_.Write(text.data(), static_cast<int32_t>(text.size()));
      txt_.Write("", 1);
    }
    PutU32(&header[kHdrTextOffset], static_cast<uint32_t>(offset));
    AddKept(header);
  }

  // The record as it is, its text offset included.
  void AddKept(const HeaderRecord& header) {
    const IndexRecord index = IndexFor(header);
    hdr_.Write(header.data(), kHeaderSize);
    idx_.Write(index.data(), kIndexSize);
  }

 private:
  BufferedFile hdr_, txt_, idx_;
};

// The record of a file the jobs describe, from the file in the area's
// directory; false (reported) when the file is not there, so that no record
// names a file that cannot be had.
bool AddNewRecord(RunContext& ctx, AreaWriter& writer, const std::string& areaDir, DescEntry& entry) {
  const std::string path = areaDir + entry.Name;
  uint32_t time = 0;
  int64_t size = 0;
  int rc = plat::GetFileTime(path, time);
  if (rc == 0) rc = plat::GetFileSize(path, size);
  if (rc != 0) {
    ctx.CountWarning();
    ctx.Line("1Cannot find " + path + " " + ErrorText(rc));
    return false;
  }
  HeaderRecord header{};
  PutString(&header[kHdrName], kHdrNameMax, entry.Name);
  PutU32(&header[kHdrSize], size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(size));
  PutString(&header[kHdrUploader], kHdrUploaderMax, kVersionText);
  for (size_t field : {kHdrUploadDate, kHdrFileDate, kHdrDownloadDate}) PutU32(&header[field], time);
  header[kHdrAttributes] = static_cast<uint8_t>(entry.RaAttr & 0xFF);
  writer.Add(header, *entry.Text);
  entry.Done |= kDescRaFileBase;
  return true;
}

}  // namespace

void RewriteArea(RunContext& ctx, const AreaFiles& files, DescDir& dir, const DescDir* removals) {
  for (const std::string* name : {&files.Hdr, &files.Txt, &files.Idx}) EnsureFile(*name);
  AreaWriter writer(files);
  {
    BufferedFile hdrIn, txtIn;
    if (!Stopped()) hdrIn.Open(files.Hdr, kModeReadRecords, kHeaderReadBuffer);
    if (!Stopped()) txtIn.Open(files.Txt, kModeReadRecords | kModeZeroTerminated, kTextReadBuffer);
    HeaderRecord header;
    while (!Stopped()) {
      if (hdrIn.Read(kHeaderSize) != 0 || hdrIn.AtEnd) break;
      if (hdrIn.Length < static_cast<int32_t>(kHeaderSize)) {
        // A piece of a record at the end is no record a reader can use.
        ctx.CountWarning();
        ctx.Line("1Incomplete record dropped from " + files.Hdr);
        break;
      }
      std::memcpy(header.data(), hdrIn.Data, kHeaderSize);
      const std::string_view name = GetString(&header[kHdrName], kHdrNameMax);
      if (Removed(name, removals)) continue;
      if (DescEntry* entry = EntryNamed(dir, name)) {
        // A job for the file: its new record, or none when the job does not
        // describe the file for the file base.
        if (Qualifies(*entry)) AddNewRecord(ctx, writer, dir.Path, *entry);
        continue;
      }
      const int32_t offset = GetI32(&header[kHdrTextOffset]);
      if (offset < 0) {
        writer.AddKept(header);
      } else {
        writer.Add(header, TextAt(txtIn, offset));
      }
    }
    hdrIn.Close(true);
    txtIn.Close(true);
  }
  for (DescEntry& entry : dir.Entries) {
    if (Stopped()) break;
    if (Qualifies(entry)) AddNewRecord(ctx, writer, dir.Path, entry);
  }
}

}  // namespace tx::ra
