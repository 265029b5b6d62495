/*
 * Follows a Frontdoor data pointer to the list line or FDNODE.FDA record it names and fills the
 * entry from there. The top byte of the pointer picks the file, which is opened on first use and
 * kept open for later pointers. The line or record must belong to the address of the key before
 * its name, phone and other texts are taken over; otherwise the caller gets false and an error
 * text.
 */
#include "query/fd_data.h"

#include "query/bytes.h"
#include "query/list_text.h"
#include "query/open_error.h"

namespace tx::query {
namespace {

struct Capability {
  uint32_t Bit;
  const char* Flag;
};
// The order of the rows is the order of the flags in the entry. Bits without a row, 0x00000001 and
// those above 0x10000000, show only in the hex value ResolveRecord adds.
constexpr Capability kCapabilities[] = {
    {0x00000002, "CM"},    {0x00000004, "MO"},    {0x00000008, "HST"},   {0x00000010, "H96"},
    {0x00000020, "PEP"},   {0x00000040, "MAX"},   {0x00000080, "XX"},    {0x00000100, "XB"},
    {0x00000200, "XR"},    {0x00000400, "XP"},    {0x00000800, "XW"},    {0x00001000, "MNP"},
    {0x00002000, "HST14"}, {0x00004000, "V32"},   {0x00008000, "V33"},   {0x00010000, "V34"},
    {0x00020000, "V42"},   {0x00040000, "XC"},    {0x00080000, "XA"},    {0x00100000, "V42B"},
    {0x00200000, "V32B"},  {0x00400000, "HST16"}, {0x00800000, "LO"},    {0x01000000, "ZYX"},
    {0x02000000, "ISDNA"}, {0x04000000, "ISDNB"}, {0x08000000, "ISDNC"}, {0x10000000, "FAX"},
};

// The highest speed a baud code stands for; 0 for above 64000.
uint32_t BaudOfCode(uint8_t code) {
  // The codes do not rise with the speed: 10 lies between 6 and 7. Unknown codes give 0 too, so
  // ResolveRecord also lists the code itself.
  switch (code) {
    case 2: return 300;
    case 4: return 1200;
    case 5: return 2400;
    case 6: return 4800;
    case 10: return 7200;
    case 7: return 9600;
    case 11: return 12000;
    case 12: return 14400;
    case 13: return 16800;
    case 14: return 28800;
    case 15: return 38400;
    case 16: return 57600;
    case 17: return 64000;
    default: return 0;
  }
}

}  // namespace

std::string FdEntryType(uint8_t type) {
  static const char* const kNames[] = {"node", "zone",  "region",     "host",       "hub",       "private", "hold",
                                       "down", nullptr, "point",      "point on hold", "down point", "private point"};
  // Type 8 has no name and gives an empty text, as does a number past the table.
  return type < std::size(kNames) && kNames[type] != nullptr ? kNames[type] : "";
}

bool IsDayTag(const std::string& tag) {
  // The length test also keeps out an empty text, which holds no wrong character.
  return tag.size() == 3 && tag.find_first_not_of("0123456789") == std::string::npos;
}

FdData::FdData(Files& files) : files_(files), dayTag_("pvt") {
  Opened ndx = files.OpenIndex("NODELIST.FDX");
  uint8_t tag[4];
  // When the file is missing or too short the tag stays pvt, and Resolve refuses pointers of class
  // 0x00.
  if (ndx.File && ndx.File->ReadAt(256, tag, sizeof tag)) dayTag_ = LengthPrefixed(tag, 3);
}

Source* FdData::Open(std::unique_ptr<Source>& slot, bool& tried, const std::string& name, std::string& error) {
  if (!tried) {
    // Set before the attempt, so a missing file is not tried again for every entry. The slot owns
    // the file, so the returned pointer is good as long as this object.
    tried = true;
    Opened opened = files_.OpenIndex(name);
    if (!opened.File) error = OpenError(opened);
    slot = std::move(opened.File);
  }
  if (!slot && error.empty()) error = name + ": cannot be opened";
  return slot.get();
}

uint64_t FdData::FdnodeRecords() {
  std::string ignored;
  Source* f = Open(fdnode_, fdnodeTried_, "FDNODE.FDA", ignored);
  return f == nullptr ? 0 : f->Size() / kFdnodeRecord;
}

bool FdData::Resolve(uint32_t pointer, const Address& where, FoundEntry& e, std::string& error, bool lineNumber) {
  // The low 24 bits are a byte offset or a record number: 0x2000012C is byte 300 of FDPOINT.PVT.
  const uint32_t kind = pointer >> 24, low = pointer & 0xFFFFFF;
  // Added first, so that the entry shows its pointer even when following it fails.
  e.More.push_back({"data pointer", Hex(pointer)});
  Source* file = nullptr;
  switch (kind) {
    case 0x00:
      if (!IsDayTag(dayTag_)) {
        error = "the pointer " + Hex(pointer) + " leads into the main nodelist, but the index names none (day tag \"" +
                dayTag_ + "\")";
        return false;
      }
      file = Open(main_, mainTried_, "NODELIST." + dayTag_, error);
      break;
    case 0x01:
      return ResolveRecord(low, where, e, error);
    case 0x10:
      file = Open(net_, netTried_, "FDNET.PVT", error);
      break;
    case 0x20:
      file = Open(point_, pointTried_, "FDPOINT.PVT", error);
      break;
    default:
      error = "the pointer " + Hex(pointer) + " has no known class";
      return false;
  }
  return file != nullptr && ResolveLine(*file, low, where, kind == 0x20, e, error, lineNumber);
}

bool FdData::ResolveLine(Source& file, uint32_t offset, const Address& where, bool pointLine, FoundEntry& e,
                         std::string& error, bool lineNumber) {
  uint64_t start = 0;
  char before = 0;
  if (offset >= file.Size()) {
    error = file.Name() + ": the pointer to " + std::to_string(offset) + " is past the end (" +
            std::to_string(file.Size()) + " bytes)";
    return false;
  }
  // The field must come right after a comma. Offset 0 is tested first, because offset - 1 would
  // wrap around.
  if (offset == 0 || !file.ReadAt(offset - 1, &before, 1) || before != ',' || !LineStartOf(file, offset, start)) {
    error = file.Name() + ": offset " + std::to_string(offset) + " is not the start of a system name field";
    return false;
  }
  // Filled in before the address is compared, so that an entry with the wrong line still shows
  // where it led.
  e.From = file.Name();
  e.Offset = offset;
  ReadLineAt(file, start, e.LineText);
  if (lineNumber) e.Line = LineNumberAt(file, start);
  ListFields fields = SplitListLine(e.LineText);
  std::string why;
  if (!LineFitsAddress(fields, where, pointLine, why)) {
    error = file.Name() + ": the entry of " + FormatAddress(where) + " points at " +
            (lineNumber ? "line " + std::to_string(e.Line) : "offset " + std::to_string(offset)) + ", " + why;
    return false;
  }
  // The caller has set the kind from the type byte of the key; it is put back in case the line
  // gives another.
  std::string kind = e.Kind;
  FillFromLine(fields, e);
  e.Kind = kind;
  return true;
}

bool FdData::ResolveRecord(uint32_t number, const Address& where, FoundEntry& e, std::string& error) {
  Source* f = Open(fdnode_, fdnodeTried_, "FDNODE.FDA", error);
  if (f == nullptr) return false;
  uint8_t r[kFdnodeRecord];
  // Record 0 is the header; record 3 starts at byte 534.
  if (number == 0 || !f->ReadAt(static_cast<uint64_t>(number) * kFdnodeRecord, r, sizeof r)) {
    error = f->Name() + ": record " + std::to_string(number) + " is not in the file (" +
            std::to_string(f->Size() / kFdnodeRecord) + " records of 178 bytes)";
    return false;
  }
  // The record keeps its words little-endian and in the order node, net, zone, point, so the zone
  // is read at 9 and the node at 5.
  Address a{Le16(r + 9), Le16(r + 7), Le16(r + 5), Le16(r + 11)};
  if (a != where) {
    error = f->Name() + ": record " + std::to_string(number) + " is the record of " + FormatAddress(a) + ", not of " +
            FormatAddress(where);
    return false;
  }
  // An erased record still resolves; it is only marked.
  if (Le32(r) != 0) e.More.push_back({"erased", "yes"});
  e.From = f->Name();
  e.Offset = static_cast<uint64_t>(number) * kFdnodeRecord;
  // Each text is a length byte with its characters: the system name takes bytes 24 to 54, the
  // phone starts at 55. The cut length keeps one field from running into the next.
  e.System = LengthPrefixed(r + 24, 30);
  e.Phone = LengthPrefixed(r + 55, 40);
  e.Location = LengthPrefixed(r + 96, 40);
  e.Sysop = LengthPrefixed(r + 137, 36);
  e.Baud = BaudOfCode(r[23]);
  uint32_t caps = Le32(r + 19);
  e.Flags.clear();
  for (const Capability& c : kCapabilities)
    if ((caps & c.Bit) != 0) e.Flags += (e.Flags.empty() ? "" : ",") + std::string(c.Flag);
  e.More.push_back({"record", std::to_string(number) + " (" + FdEntryType(r[4]) + ")"});
  e.More.push_back({"routed via", std::to_string(Le16(r + 15)) + "/" + std::to_string(Le16(r + 13))});
  e.More.push_back({"cost", std::to_string(Le16(r + 17))});
  e.More.push_back({"baud code", std::to_string(r[23]) + (r[23] == 18 ? " (above 64000)" : "")});
  e.More.push_back({"capabilities", Hex(caps)});
  return true;
}

}  // namespace tx::query
