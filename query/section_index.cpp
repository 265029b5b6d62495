/*
 * Looks addresses up through an index of section starts and checks such an index against its
 * lists. A lookup goes over the records in file order, carries the zone along, and hands the start
 * of a matching section to SectionScan, which reads the list text from there. SectionLists turns
 * the list number of a record into an open file for both the lookup and the check. The formats
 * differ only in their SectionShape, which the templates at the end bind into plain functions for
 * the reader rows.
 */
#include "query/section_index.h"

#include <map>

#include "query/bytes.h"
#include "query/included_lists.h"
#include "query/list_text.h"
#include "query/open_error.h"
#include "query/readers.h"

namespace tx::query {

// The fields lie unaligned at bytes 0, 1, 3, 5 and 6, so they are decoded one by one; copying into
// the struct would bring its padding in. Number counts from 0, and a record cut short by the end
// of the file gives false.
bool ReadSectionRecord(Source& index, uint64_t number, SectionRecord& r) {
  uint8_t b[kSectionRecord];
  if (!index.ReadAt(number * kSectionRecord, b, sizeof b)) return false;
  r.Type = b[0];
  r.Number = Le16(b + 1);
  r.Reserved = Le16(b + 3);
  r.List = b[5];
  r.Offset = Le32(b + 6);
  return true;
}

// The position in the result is the list number less one. A record is a length byte, 12 name bytes
// and 4 time bytes; an incomplete one at the end is left out, so 39 bytes give two lists.
std::vector<SectionList> ReadSectionLists(Source& lists) {
  std::vector<SectionList> out;
  // At most 255 list numbers fit a record.
  for (uint64_t i = 0; i < 255 && (i + 1) * kListRecord <= lists.Size(); ++i) {
    uint8_t b[kListRecord];
    if (!lists.ReadAt(i * kListRecord, b, sizeof b)) break;
    // The length byte is also kept as stored, so that CheckSections can report a 0 or a value
    // above 12.
    out.push_back({LengthPrefixed(b, 12), Le32(b + 13), b[0]});
  }
  return out;
}

namespace {

// An empty keyword is a plain node line.
bool IsNodeKeyword(const std::string& k) {
  return k.empty() || k == "HUB" || k == "PVT" || k == "HOLD" || k == "DOWN";
}
bool IsSectionKeyword(const std::string& k) { return k == "ZONE" || k == "REGION" || k == "HOST"; }

// The list files of a section index, opened when first needed.
class SectionLists {
 public:
  // If the file of list names does not open, names_ stays empty and File refuses every number, so
  // callers look at Error() to learn the cause.
  SectionLists(Files& files, const SectionShape& shape) : files_(files) {
    Opened lists = files.OpenIndex(shape.Lists);
    if (lists.File) names_ = ReadSectionLists(*lists.File);
    else error_ = OpenError(lists);
  }
  const std::vector<SectionList>& Names() const { return names_; }
  const std::string& Error() const { return error_; }

  // The source belongs to open_ and lives as long as this object. A failed open is kept as well,
  // so the list is not tried again and later calls give the same error.
  Source* File(uint8_t number, std::string& error) {
    if (number == 0 || number > names_.size()) {
      error = "list number " + std::to_string(number) + " is not one of the " + std::to_string(names_.size()) +
              " lists named";
      return nullptr;
    }
    auto it = open_.find(number);
    if (it == open_.end()) it = open_.emplace(number, files_.OpenList(names_[number - 1].Name)).first;
    if (!it->second.File) error = OpenError(it->second);
    return it->second.File.get();
  }

 private:
  Files& files_;
  std::vector<SectionList> names_;
  std::string error_;
  std::map<uint8_t, Opened> open_;
};

// Reads a section from its first line on, as the mailers do: the Zone,
// Region or Host line that opens it gives the net of the nodes below, up to
// the next such line. Boss sections hold the points of one node.
class SectionScan {
 public:
  SectionScan(Source& file, const Address& where) : file_(file), where_(where) {}

  // Goes by the line at offset and not by the record, so an offset that no longer fits the list
  // gives false instead of an entry from another net.
  bool Net(uint32_t offset, FoundEntry& e) {
    LineCursor cursor(file_, offset);
    std::string line;
    uint64_t start = 0;
    if (!cursor.Next(line, start)) return false;
    ListFields f = SplitListLine(line);
    std::string k = KeywordOf(f);
    if (!IsSectionKeyword(k) || !f.HasNumber) return false;
    uint16_t net = f.Number;
    // A Zone line serves as the net of the same number: "Zone,2" opens net 2:2, so its number has
    // to match both the zone and the net.
    if (k == "ZONE" && f.Number != where_.Zone) return false;
    if (net != where_.Net) return false;
    if (where_.Node == 0 && where_.Point == 0) return Found(line, start, e, k == "ZONE" ? "zone" : k == "REGION" ? "region" : "host");
    // Node 0 stands for the section line itself, so Point lines ahead of the first node line count
    // as points of node 0.
    uint16_t node = 0;
    while (cursor.Next(line, start)) {
      f = SplitListLine(line);
      k = KeywordOf(f);
      if (line.empty() || line[0] == ';' || !f.HasNumber) continue;
      if (IsSectionKeyword(k) || k == "BOSS") return false;
      if (IsNodeKeyword(k)) {
        // Kept for the Point lines that follow. For 2:280/1.5 the scan passes Host 280, sets node
        // to 1 at that node's line and then takes the line of Point 5; the next node line would
        // end the match.
        node = f.Number;
        if (where_.Point == 0 && node == where_.Node) return Found(line, start, e, k.empty() ? "node" : f.Keyword);
      } else if (k == "POINT" && node == where_.Node && f.Number == where_.Point) {
        return Found(line, start, e, "point");
      }
    }
    return false;
  }

  // The opening line carries a full address, as in "Boss,2:280/1", and must name the node looked
  // for. Such a section holds points alone, so a target without a point finds nothing here.
  bool Boss(uint32_t offset, FoundEntry& e) {
    LineCursor cursor(file_, offset);
    std::string line;
    uint64_t start = 0;
    if (!cursor.Next(line, start)) return false;
    ListFields f = SplitListLine(line);
    Address boss;
    if (KeywordOf(f) != "BOSS" || !ParseAddress(f.NumberText, boss)) return false;
    if (boss.Zone != where_.Zone || boss.Net != where_.Net || boss.Node != where_.Node || where_.Point == 0) return false;
    while (cursor.Next(line, start)) {
      f = SplitListLine(line);
      std::string k = KeywordOf(f);
      if (line.empty() || line[0] == ';') continue;
      if (k == "BOSS" || IsSectionKeyword(k)) return false;
      // The keyword is not tested, since a numbered line below a Boss line is a point even when it
      // looks like a plain node line.
      if (f.HasNumber && f.Number == where_.Point) return Found(line, start, e, k.empty() ? "point" : f.Keyword + " point");
    }
    return false;
  }

 private:
  bool Found(const std::string& line, uint64_t start, FoundEntry& e, const std::string& kind) {
    e.Where = where_;
    e.From = file_.Name();
    e.Offset = start;
    e.Line = LineNumberAt(file_, start);
    e.LineText = line;
    FillFromLine(SplitListLine(line), e);
    // Set after FillFromLine so that the kind the scan worked out is the one that stays.
    e.Kind = kind;
    return true;
  }

  Source& file_;
  Address where_;
};

const char* TypeName(uint8_t type) { return type == 0 ? "zone" : type == 1 ? "region" : "net"; }

}  // namespace

// Does not stop at the first hit: an address found in two lists gives two entries. A list that
// cannot be opened costs an error line, and the other records are still tried.
void FindSectionAddress(Files& files, const SectionShape& shape, const Address& where, LookupResult& result) {
  Opened index = files.OpenIndex(shape.Index);
  if (!index.File) {
    result.Errors.push_back(OpenError(index));
    return;
  }
  SectionLists lists(files, shape);
  if (!lists.Error().empty()) {
    result.Errors.push_back(lists.Error());
    return;
  }
  const uint64_t records = index.File->Size() / kSectionRecord;
  // Records do not hold their zone; it is that of the last type 0 record before them, so they must
  // be read in order from the first.
  uint16_t zone = 0;
  std::map<std::pair<uint8_t, uint32_t>, bool> scanned;  // a filler shares its section's line
  for (uint64_t i = 0; i < records; ++i) {
    SectionRecord r;
    if (!ReadSectionRecord(*index.File, i, r)) break;
    if (r.Type == 0) zone = r.Number;
    // A boss record has net number 0 and tells no address, so each one has to be opened and its
    // line read, whatever the current zone.
    const bool boss = shape.BossSections && r.Type == 2 && r.Number == 0;
    const bool section = zone == where.Zone && r.Type <= 2 && r.Number == where.Net;
    // The match is tested before the insert. If a record that does not match marked its line, a
    // filler ahead of a section would hide the section that shares it.
    if ((!boss && !section) || !scanned.insert({{r.List, r.Offset}, true}).second) continue;
    std::string error;
    Source* file = lists.File(r.List, error);
    if (file == nullptr) {
      result.Errors.push_back(std::string(shape.Index) + ": record " + std::to_string(i + 1) + ": " + error);
      continue;
    }
    FoundEntry e;
    SectionScan scan(*file, where);
    if (boss ? scan.Boss(r.Offset, e) : scan.Net(r.Offset, e)) {
      e.More.push_back({"section", std::string(boss ? "boss" : TypeName(r.Type)) + " record " + std::to_string(i + 1) +
                                       " of " + shape.Index + ", list " + std::to_string(r.List)});
      result.Entries.push_back(std::move(e));
    }
  }
  if (result.Entries.empty() && where.Point != 0 && !shape.BossSections)
    result.Notes.push_back(std::string(shape.Index) + " has no sections for point lists: " + FormatAddress(where) +
                           " not found");
}

// Goes through the list names first and the sections after, so that faults in the names are told
// even when the index itself does not open.
void CheckSections(Files& files, const SectionShape& shape, CheckReport& report) {
  Opened index = files.OpenIndex(shape.Index);
  Opened listFile = files.OpenIndex(shape.Lists);
  if (!listFile.File) {
    report.Fault(OpenError(listFile));
  } else {
    Source& f = *listFile.File;
    if (f.Size() % kListRecord != 0)
      report.Fault(f.Name() + ": " + std::to_string(f.Size()) + " bytes, not a whole number of 17-byte records");
    if (f.Size() / kListRecord > 255) report.Fault(f.Name() + ": more lists than a list number can name");
    std::vector<SectionList> lists = ReadSectionLists(f);
    for (size_t i = 0; i < lists.size(); ++i) {
      const SectionList& l = lists[i];
      std::string what = f.Name() + ": list " + std::to_string(i + 1);
      if (l.Length == 0 || l.Length > 12) report.Fault(what + " has a name of " + std::to_string(l.Length) + " characters");
      uint32_t now = 0;
      bool there = files.ListTime(l.Name, now) == 0;
      // A zero time is accepted while the list is absent; a list that has a time, or that is there
      // now, has its stamp compared.
      if (l.Time == 0 && !there) report.Note(what + " (" + l.Name + ") was not found when the index was compiled");
      else CheckListStamp(files, f.Name(), l.Name, true, l.Time, report);
    }
  }
  if (!index.File) {
    report.Fault(OpenError(index));
    return;
  }
  Source& idx = *index.File;
  if (idx.Size() % kSectionRecord != 0)
    report.Fault(idx.Name() + ": " + std::to_string(idx.Size()) + " bytes, not a whole number of 10-byte records");
  SectionLists lists(files, shape);
  const uint64_t records = idx.Size() / kSectionRecord;
  SectionRecord r, next, last;
  size_t boss = 0;
  for (uint64_t i = 0; i < records && ReadSectionRecord(idx, i, r); ++i) {
    const std::string what = idx.Name() + ": record " + std::to_string(i + 1) + " (" + TypeName(r.Type) + " " +
                             std::to_string(r.Number) + ")";
    // Read ahead for the filler test below. With zone 2 and net 280 both at offset 0 of list 1,
    // the zone record is passed over and the net record is held against the Host line.
    const bool hasNext = i + 1 < records && ReadSectionRecord(idx, i + 1, next);
    if (r.Type > 2) report.Fault(idx.Name() + ": record " + std::to_string(i + 1) + " has the type " + std::to_string(r.Type));
    if (r.Reserved != 0) report.Fault(what + " has bytes at offset 3 and 4");
    // The order is by list and then by offset, and equal places are allowed because fillers share
    // them: list 1 at 500 may be followed by list 2 at 0, but not by list 1 at 400.
    if (i > 0 && (r.List < last.List || (r.List == last.List && r.Offset < last.Offset)))
      report.Fault(what + " lies before the record ahead of it");
    // Set ahead of the continue statements below, so that the next record is compared with its
    // direct neighbour even when this one is faulty.
    last = r;
    std::string error;
    Source* file = lists.File(r.List, error);
    if (file == nullptr) {
      report.Fault(what + ": " + error);
      continue;
    }
    // Tested before the text is touched; an offset equal to the size is already past the last
    // byte.
    if (r.Offset >= file->Size()) {
      report.Fault(what + " points past the end of " + file->Name() + " (" + std::to_string(r.Offset) + ")");
      continue;
    }
    if (!AtLineStart(*file, r.Offset)) {
      report.Fault(what + " points into the middle of a line of " + file->Name());
      continue;
    }
    // A record written ahead of the first one of its list, for the levels
    // the list does not open with, shares the line of the record after it.
    if (hasNext && next.List == r.List && next.Offset == r.Offset && next.Type > r.Type) continue;
    std::string line;
    ReadLineAt(*file, r.Offset, line);
    ListFields f = SplitListLine(line);
    std::string k = KeywordOf(f);
    bool fits = false;
    if (shape.BossSections && r.Type == 2 && r.Number == 0) {
      fits = k == "BOSS";
      ++boss;
    } else {
      const char* wanted = r.Type == 0 ? "ZONE" : r.Type == 1 ? "REGION" : "HOST";
      fits = k == wanted && f.HasNumber && f.Number == r.Number;
    }
    if (!fits) report.Fault(what + " points at line " + std::to_string(LineNumberAt(*file, r.Offset)) + " of " +
                            file->Name() + ": \"" + line.substr(0, 40) + "\"");
  }
  report.Note(idx.Name() + ": " + std::to_string(records) + " sections" +
              (shape.BossSections ? " (" + std::to_string(boss) + " boss sections)" : "") + " in " +
              std::to_string(lists.Names().size()) + " lists");
  if (shape.Included != nullptr) CheckIncludedLists(files, shape.Included, true, report);
}

namespace {

// A reader row holds plain function pointers, which cannot carry a shape, so the shape is a
// template argument and each format gets functions of its own.
template <const SectionShape& Shape>
bool Present(Files& files) {
  return files.HasIndex(Shape.Index);
}
template <const SectionShape& Shape>
void FindAddress(Files& files, const Address& where, LookupResult& result) {
  FindSectionAddress(files, Shape, where, result);
}
template <const SectionShape& Shape>
void Check(Files& files, CheckReport& report) {
  CheckSections(files, Shape, report);
}

}  // namespace

// The nullptr in these rows stands for FindName: LookUp answers a name with a note instead of
// calling it.
const IndexReader kRemoteAccessReader = {"RA", "Remote Access", Present<kRemoteAccessSections>,
                                         FindAddress<kRemoteAccessSections>, nullptr, Check<kRemoteAccessSections>};
const IndexReader kTermailReader = {"TM", "Termail", Present<kTermailSections>, FindAddress<kTermailSections>,
                                    nullptr, Check<kTermailSections>};
const IndexReader kMcMailReader = {"MC", "McMail", Present<kMcMailSections>, FindAddress<kMcMailSections>, nullptr,
                                   Check<kMcMailSections>};

}  // namespace tx::query
