// The reading pass of the Maindoor compiler: name records into the sort,
// the list numbers into FILEIDX.MDX, the points' lines into MDPOINTS.LST.
#include "compile/md/md_read.h"

#include <cstring>
#include <string>

#include "common/buffered_file.h"
#include "compile/md/md_record.h"

namespace tx {
namespace {

constexpr int32_t kListBuffer = 16 * 1024;
constexpr int32_t kFileIdxBuffer = 512;
constexpr int32_t kPointsBuffer = 4 * 1024;

// Where the line being read lies: its list, the list's number among those
// read (FILEIDX.MDX), the line's offset and its number.
struct ListPlace {
  const NodelistDef* Def = nullptr;
  int32_t ListNumber = -1;
  int32_t Offset = 0;
  int32_t Number = 0;
};

class EntryWriter {
 public:
  EntryWriter(CompileContext& ctx, BufferedFile& names, BufferedFile& points)
      : ctx_(ctx), names_(names), points_(points) {}

  // Lists are numbered as FILEIDX.MDX names them: every one whose file was
  // found.
  void BeginList(const NodelistDef& def, const ListRun& list) {
    if (list.Missing) return;
    place_.Def = &def;
    ++place_.ListNumber;
  }
  void AtLine(const ListLine& line) {
    place_.Offset = line.Offset;
    place_.Number = line.Number;
  }

  void Take(NodelistParser& parser) {
    const ListPlace& at = place_;
    if (at.ListNumber >= kMdListLimit) {
      LeaveOut();  // the list was named once, before reading
      return;
    }
    const NodeRecord& entry = parser.Record();
    uint32_t offset = 0;
    if (entry.Kind >= kEntryPoint) {
      if (!FitsMaindoorOffset(pointsEnd_)) {
        Refuse(at, pointsPast_, "MDPOINTS.LST past 16 MB, point left out of the MD index");
        return;
      }
      offset = static_cast<uint32_t>(pointsEnd_);
      WritePointLine(parser.RebuildPointLine());
    } else {
      if (!FitsMaindoorOffset(at.Offset)) {
        Refuse(at, linesPast_, "Offset past 16 MB, left out of the MD index");
        return;
      }
      offset = static_cast<uint32_t>(at.Offset);
    }
    Write(entry, offset, static_cast<uint8_t>(at.ListNumber));
  }

  // At the end of a list: the entries left out after the first of each kind,
  // in one line each.
  void EndList() {
    const ListPlace& at = place_;
    Summarise(at, linesPast_, " more entries past 16 MB left out of the MD index");
    Summarise(at, pointsPast_, " more points past 16 MB of MDPOINTS.LST left out of the MD index");
  }

  // The name record of an entry; zones, regions and hosts a second time
  // under their coordinator class.
  void Write(const NodeRecord& entry, uint32_t offset, uint8_t listNumber) {
    uint8_t record[kMdNameRecordSize];
    MakeMaindoorNameRecord(entry, offset, listNumber, record);
    names_.Write(record, kMdNameRecordSize);
    if (MakeCoordinatorCopy(record)) names_.Write(record, kMdNameRecordSize);
  }

 private:
  // A point's line as the parser rebuilds it. Held, down and private points
  // keep their keyword in front ("Hold,7,..."), as such lines stand in a
  // list: a line whose first character were only made a "," would carry the
  // rest of the keyword where the point number belongs.
  void WritePointLine(std::string_view line) {
    char text[kPointLineLength + 2];
    std::memcpy(text, line.data(), line.size());
    text[line.size()] = '\r';
    text[line.size() + 1] = '\n';
    const int32_t length = static_cast<int32_t>(line.size() + 2);
    points_.Write(text, length);
    pointsEnd_ += length;
  }

  // What a list left out because its offsets do not fit.
  struct Refusals {
    bool Named = false;
    int64_t More = 0;
  };

  // The first entry of a list left out is named with its line; the others
  // are only counted, for its end: a list past 16 MB would otherwise log a
  // line for every entry after that point.
  void Refuse(const ListPlace& at, Refusals& refusals, std::string_view why) {
    if (!refusals.Named) {
      ctx_.Run.Line("1" + ListFile(at) + " (#" + std::to_string(at.Number) + ") " + std::string(why));
      ctx_.Run.CountWarning();
      refusals.Named = true;
    } else {
      ++refusals.More;
    }
    LeaveOut();
  }

  void Summarise(const ListPlace& at, Refusals& refusals, std::string_view what) {
    if (refusals.More > 0) {
      ctx_.Run.Line("1" + ListFile(at) + ": " + std::to_string(refusals.More) + std::string(what));
      ctx_.Run.CountWarning();
    }
    refusals = Refusals{};
  }

  const std::string& ListFile(const ListPlace& at) const { return ctx_.Run.ListOf(*at.Def).CurrentFile; }

  // The parser counted the entry as included; it is not in the index.
  void LeaveOut() {
    --ctx_.Counters.Included;
    ++ctx_.Counters.Excluded;
  }

  CompileContext& ctx_;
  BufferedFile& names_;
  BufferedFile& points_;
  ListPlace place_;
  int64_t pointsEnd_ = 0;
  Refusals linesPast_, pointsPast_;
};

// One line per list that is read, in the order of reading: the list's file
// (MDPOINTS.LST for a user list, whose entries all are points there) and its
// number. Lists beyond the numbers that DataOffset can hold are named.
void WriteFileIndex(CompileContext& ctx, BufferedFile& fileIdx) {
  int32_t number = 0;
  for (const NodelistDef& def : ctx.Cfg.NodelistTable) {
    if (!TakesPart(def, kTargetMd)) continue;
    const ListRun& list = ctx.Run.ListOf(def);
    if (list.Missing) continue;
    if (number >= kMdListLimit) {
      ctx.Run.Line("1MD index takes at most 256 lists, " + list.CurrentFile + " left out");
      ctx.Run.CountWarning();
    } else {
      const std::string line =
          (def.ListKind == kListUserlist ? std::string("MDPOINTS.LST") : list.CurrentFile) + " " +
          std::to_string(number) + "\r\n";
      fileIdx.Write(line.data(), static_cast<int32_t>(line.size()));
    }
    ++number;
  }
}

}  // namespace

int ReadMaindoor(CompileContext& ctx, const ExternalSort& nameSort, std::string_view fileIdxPath,
                 std::string_view pointsPath) {
  BufferedFile fileIdx;
  fileIdx.Open(fileIdxPath, kModeWriteNew, kFileIdxBuffer);
  BufferedFile points;
  points.Open(pointsPath, kModeWriteNew, kPointsBuffer);
  BufferedFile names;
  nameSort.OpenStream(names);

  WriteFileIndex(ctx, fileIdx);
  EntryWriter writer(ctx, names, points);
  ListReading reading;
  reading.Code = "Md";
  reading.BufferSize = kListBuffer;
  reading.BeforeList = [&](const NodelistDef& def, const ListRun& list) {
    writer.BeginList(def, list);
    return true;
  };
  reading.OnLine = [&](NodelistParser& parser, const ListLine& line) {
    writer.AtLine(line);
    if (line.Included) writer.Take(parser);
    return AfterLine::Go;
  };
  reading.AfterList = [&](const NodelistDef&, const ListRun&) { writer.EndList(); };
  ReadListsWith(ctx, kTargetMd, reading);
  if (ctx.Counters.Included == 0) {
    // The placeholder points nowhere and has no line of its own.
    ctx.Parser.MakePlaceholderEntry();
    writer.Write(ctx.Parser.Record(), 0, 0);
  }

  names.Flush();
  const int runs = ExternalSort::RunCount(names);
  names.Close(true);
  fileIdx.Close(true);
  points.Close(true);
  return runs;
}

}  // namespace tx
