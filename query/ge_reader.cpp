// The GoldEd reader: a binary search of the address file for an address, of
// the name file for a name, and the line each record points at in its list
// file. Both forms are read where their files are.
#include <algorithm>
#include <cstring>
#include <map>

#include "query/ge_files.h"
#include "query/included_lists.h"
#include "query/list_text.h"
#include "query/open_error.h"
#include "query/readers.h"
#include "query/sort_key.h"
#include "query/stored_names.h"

namespace tx::query {
namespace {

// Compared with the whole pointer before it is split; otherwise it would be taken for list 255 at
// offset 0xFFFFFF.
constexpr uint32_t kUserListEntry = 0xFFFFFFFFu;

// One form of the index, opened for one lookup or check. Open must have returned true before the
// record, slot and size methods are called, because they use the name and address files without
// testing them. The object owns the files it opens, so the Source pointers and references it gives
// out must not outlive it.
class GoldEdIndex {
 public:
  GoldEdIndex(Files& files, const GoldEdForm& form) : files_(files), form_(form) {}

  // Opens the name and address files and reads the list file; false with an
  // error when the name or address file is missing.
  bool Open(std::string& error, CheckReport* report = nullptr) {
    names_ = files_.OpenIndex(form_.Names);
    addresses_ = files_.OpenIndex(form_.Addresses);
    if (!names_.File || !addresses_.File) {
      error = OpenError(names_.File ? addresses_ : names_);
      return false;
    }
    // The list file is optional at this point. Without it Open still succeeds with no list names,
    // and a record that points at a line gets its error later from ListFile, so addresses and
    // names can still be found.
    lists_ = files_.OpenIndex(form_.Lists);
    if (lists_.File) listFiles_ = ReadGoldEdLists(*lists_.File, form_.Old, report);
    return true;
  }

  // The division drops an incomplete record at the end; CheckForm tests the remainder separately.
  uint64_t Records() const { return names_.File->Size() / kGoldEdRecord; }
  uint64_t AddressSlots() const { return addresses_.File->Size() / 2; }
  Source& NameFile() { return *names_.File; }
  Source& AddressFile() { return *addresses_.File; }
  const Opened& ListsFile() const { return lists_; }
  const std::vector<GoldEdList>& ListFiles() const { return listFiles_; }
  const GoldEdForm& Form() const { return form_; }

  bool Record(uint64_t number, GoldEdRecord& r, std::string& error) {
    // The address file supplies record numbers that may exceed the name file, so the number is
    // tested before the read.
    if (number >= Records() || !ReadGoldEdRecord(*names_.File, number, r)) {
      error = names_.File->Name() + ": record " + std::to_string(number) + " is not in the file (" +
              std::to_string(Records()) + " records)";
      return false;
    }
    return true;
  }

  // The record number in address slot i.
  bool Slot(uint64_t i, uint16_t& number, std::string& error) {
    uint8_t b[2];
    if (!addresses_.File->ReadAt(2 * i, b, 2)) {
      error = ReadError(*addresses_.File, "slot " + std::to_string(i));
      return false;
    }
    // The slot is stored low byte first: bytes 34 12 in hexadecimal give record 0x1234.
    number = static_cast<uint16_t>(b[0] | b[1] << 8);
    return true;
  }

  // The list file that list number n names, opened once.
  Source* ListFile(uint32_t n, std::string& error) {
    if (n >= listFiles_.size()) {
      error = std::string(form_.Lists) + " names " + std::to_string(listFiles_.size()) + " list files, not list " +
              std::to_string(n);
      return nullptr;
    }
    auto it = open_.find(n);
    // The result of opening is kept even when it failed, so a missing list file is tried once and
    // each later record that names it gets the same error. The map keeps its elements in place as
    // it grows, so pointers returned earlier stay valid.
    if (it == open_.end()) it = open_.emplace(n, files_.OpenPath(listFiles_[n].Path)).first;
    if (!it->second.File) error = OpenError(it->second);
    return it->second.File.get();
  }

  // The entry of a record, with its line.
  FoundEntry Entry(const GoldEdRecord& r, std::vector<std::string>& errors) {
    // An entry comes back in every case. When its line cannot be read, it still carries the
    // address and name of the record, and the reason goes to errors.
    FoundEntry e;
    e.Where = r.Where;
    e.Key = r.Name;
    if (r.LinePointer == kUserListEntry) {
      e.Sysop = r.Name;
      e.More.push_back({"from", "a user list (no line)"});
      return e;
    }
    std::string error;
    // The top byte selects the list and the low 24 bits the byte offset: 0x02000150 is offset
    // 0x150, or 336, in list 2.
    Source* list = ListFile(r.LinePointer >> 24, error);
    if (list == nullptr || !ReadEntryLine(*list, r.LinePointer & 0xFFFFFF, e, error)) {
      errors.push_back(error);
      return e;
    }
    std::string why;
    // A line that belongs to another address is reported but stays in the entry, so the caller
    // sees both the record and what it points at.
    if (!LineFitsAddress(SplitListLine(e.LineText), r.Where, r.Where.Point != 0, why))
      errors.push_back(list->Name() + ": the record of " + FormatAddress(r.Where) + " points at line " +
                       std::to_string(e.Line) + ", " + why);
    return e;
  }

 private:
  Files& files_;
  const GoldEdForm& form_;
  Opened names_, addresses_, lists_;
  std::vector<GoldEdList> listFiles_;
  std::map<uint32_t, Opened> open_;
};

// Both forms can be present at once. The callers go through all that are returned, so a lookup may
// give the same address or name once from each form.
std::vector<const GoldEdForm*> FormsPresent(Files& files) {
  std::vector<const GoldEdForm*> forms;
  for (const GoldEdForm* form : {&kGoldEdCurrent, &kGoldEdOld})
    if (files.HasIndex(form->Names)) forms.push_back(form);
  return forms;
}

bool Present(Files& files) { return !FormsPresent(files).empty(); }

void FindAddress(Files& files, const Address& where, LookupResult& result) {
  for (const GoldEdForm* form : FormsPresent(files)) {
    GoldEdIndex index(files, *form);
    std::string error;
    if (!index.Open(error)) {
      result.Errors.push_back(error);
      continue;
    }
    // The first slot whose record's address is not below the one looked for.
    uint64_t lo = 0, hi = index.AddressSlots();
    GoldEdRecord r;
    // Set by a failed read in either loop below; it ends both, and the error is then added once.
    // Entries already found stay in the result.
    bool failed = false;
    // Slots before lo hold smaller addresses, and slots from hi on hold the one looked for or
    // greater. With nodes 1, 5, 5, 9 and a search for 5, hi goes from 4 to 2 to 1, then lo becomes
    // 1, the first of the two equal slots. The order is that of the addresses, so each step must
    // go through the slot to its record in the name file.
    while (lo < hi && !failed) {
      uint64_t mid = lo + (hi - lo) / 2;
      uint16_t number = 0;
      if (!index.Slot(mid, number, error) || !index.Record(number, r, error)) failed = true;
      else if (r.Where < where) lo = mid + 1;
      else hi = mid;
    }
    // Takes the run of equal addresses from lo on and stops at the first different one, which the
    // order of the slots allows. If the address is absent, the first record already differs and
    // nothing is added.
    for (uint64_t i = lo; !failed && i < index.AddressSlots(); ++i) {
      uint16_t number = 0;
      if (!index.Slot(i, number, error) || !index.Record(number, r, error)) failed = true;
      else if (r.Where != where) break;
      else result.Entries.push_back(index.Entry(r, result.Errors));
    }
    if (failed) result.Errors.push_back(error);
  }
}

void FindName(Files& files, std::string_view name, LookupResult& result) {
  std::string key = GoldEdNameKey(name);
  // Pads a short key with zero bytes, or cuts a long one, to the 34 bytes of the name field, so
  // that it can be compared with NameBytes as a whole.
  key.resize(34, '\0');
  for (const GoldEdForm* form : FormsPresent(files)) {
    GoldEdIndex index(files, *form);
    std::string error;
    if (!index.Open(error)) {
      result.Errors.push_back(error);
      continue;
    }
    // The order is by the first 32 characters; the rest only tells names apart.
    auto compare = [&](const GoldEdRecord& r) { return std::memcmp(r.NameBytes.data(), key.data(), 32); };
    uint64_t lo = 0, hi = index.Records();
    GoldEdRecord r;
    bool failed = false;
    // The name file is itself in name order, so this search reads records directly and needs no
    // address slots. It ends at the first record whose leading 32 bytes are not below the key's.
    while (lo < hi && !failed) {
      uint64_t mid = lo + (hi - lo) / 2;
      if (!index.Record(mid, r, error)) failed = true;
      else if (compare(r) < 0) lo = mid + 1;
      else hi = mid;
    }
    // Records that agree in 32 bytes but differ in the last two are passed over without ending the
    // scan, because the exact match may lie behind them in any order.
    for (uint64_t i = lo; !failed && i < index.Records(); ++i) {
      if (!index.Record(i, r, error)) failed = true;
      else if (compare(r) != 0) break;
      else if (r.NameBytes == key) result.Entries.push_back(index.Entry(r, result.Errors));
    }
    if (failed) result.Errors.push_back(error);
  }
}

// Checks the name file first and collects its addresses, then holds the address file against them,
// and last looks at the list files. Faults are gathered rather than returned, and an index that
// cannot be opened ends the check at once.
void CheckForm(Files& files, const GoldEdForm& form, CheckReport& report) {
  GoldEdIndex index(files, form);
  std::string error;
  if (!index.Open(error, &report)) {
    report.Fault(error);
    return;
  }
  Source& names = index.NameFile();
  Source& addresses = index.AddressFile();
  if (names.Size() % kGoldEdRecord != 0)
    report.Fault(names.Name() + ": " + std::to_string(names.Size()) + " bytes, not a whole number of 48-byte records");
  const uint64_t records = index.Records();
  if (records > form.Limit)
    report.Fault(names.Name() + ": " + std::to_string(records) + " records, more than the " +
                 std::to_string(form.Limit) + " the form allows");
  if (!index.ListsFile().File) report.Fault(OpenError(index.ListsFile()));
  // Names: order, fields, and the line each record points at.
  std::vector<Address> named;
  GoldEdRecord previous, r;
  // A file of one record may hold a line pointer of 0 as a mere placeholder. In a larger file 0
  // means the first line of list 0 and is checked like any other pointer.
  const bool placeholderOnly = records == 1;
  for (uint64_t i = 0; i < records && index.Record(i, r, error); ++i) {
    named.push_back(r.Where);
    std::string where = names.Name() + ": record " + std::to_string(i) + " (" + FormatAddress(r.Where) + ")";
    if (i > 0) {
      // Records with the same 32 leading bytes must rise by address. Two with the same address as
      // well count as out of order, which also catches duplicates.
      int c = std::memcmp(previous.NameBytes.data(), r.NameBytes.data(), 32);
      if (c > 0 || (c == 0 && !(previous.Where < r.Where))) report.Fault(where + " is out of order");
    }
    // From the end of the decoded name to the end of the field there may be nothing but zero
    // bytes. A name that fills all 34 leaves nothing to test.
    if (r.NameBytes.find_first_not_of('\0', r.Name.size()) != std::string::npos)
      report.Fault(where + " has bytes after the end of its name");
    if (r.Tail != 0) report.Fault(where + " has bytes in its last two");
    if (r.Where.Zone == 0) report.Fault(where + " is in zone 0");
    if (r.LinePointer != kUserListEntry && !(placeholderOnly && r.LinePointer == 0)) {
      // The tests below build on one another: the file must open, then the offset must lie inside
      // it, then it must start a line, and only then is the line read and compared with the
      // address.
      Source* list = index.ListFile(r.LinePointer >> 24, error);
      uint64_t offset = r.LinePointer & 0xFFFFFF;
      std::string line, why;
      if (list == nullptr) {
        report.Fault(where + ": " + error);
      } else if (offset >= list->Size()) {
        report.Fault(where + " points past the end of " + list->Name() + " (" + std::to_string(offset) + ")");
      } else if (!AtLineStart(*list, offset)) {
        report.Fault(where + " points into the middle of a line of " + list->Name() + " (" + std::to_string(offset) +
                     ")");
      } else if (ReadLineAt(*list, offset, line) &&
                 !LineFitsAddress(SplitListLine(line), r.Where, r.Where.Point != 0, why)) {
        report.Fault(where + " points at offset " + std::to_string(offset) + " of " + list->Name() + ", " + why);
      }
    }
    previous = r;
  }
  // Addresses: one slot per address of the name file, in address order.
  if (addresses.Size() % 2 != 0) report.Fault(addresses.Name() + ": an odd number of bytes");
  // Several records may share an address while the address file holds it once: three records on
  // two addresses call for two slots. Sorting comes first because unique removes only neighbouring
  // duplicates.
  std::sort(named.begin(), named.end());
  named.erase(std::unique(named.begin(), named.end()), named.end());
  if (index.AddressSlots() != named.size())
    report.Fault(addresses.Name() + ": " + std::to_string(index.AddressSlots()) + " addresses, the name file has " +
                 std::to_string(named.size()));
  Address last;
  for (uint64_t i = 0; i < index.AddressSlots(); ++i) {
    uint16_t number = 0;
    if (!index.Slot(i, number, error) || !index.Record(number, r, error)) {
      report.Fault(addresses.Name() + ": slot " + std::to_string(i) + ": " + error);
      // Without a record there is no address to compare the next slot with, so the order check
      // stops here.
      break;
    }
    // The comparison is strict, so an address repeated in the next slot is a fault too. The first
    // slot has no predecessor.
    if (i > 0 && !(last < r.Where))
      report.Fault(addresses.Name() + ": slot " + std::to_string(i) + " (" + FormatAddress(r.Where) +
                   ") is out of order");
    last = r.Where;
  }
  // The list files, as they were compiled, by the host paths that GoldED+
  // opens as they stand.
  if (index.ListsFile().File) {
    const std::string& owner = index.ListsFile().File->Name();
    // Reports a relative or DOS path but does not stop the checks that follow, so one path can
    // give two faults.
    auto hostPath = [&](const std::string& path) {
      if (!path.empty() && path[0] != '/')
        report.Fault(owner + ": " + path + " is no host path, and GoldED+ opens the path as it stands");
    };
    for (const GoldEdList& list : index.ListFiles()) {
      hostPath(list.Path);
      CheckListStamp(files, owner, list.Path, false, list.Time, report);
    }
    if (form.Old) {
      std::string addressPath, namePath;
      ReadLixPaths(*index.ListsFile().File, addressPath, namePath);
      for (const std::string& path : {addressPath, namePath}) {
        hostPath(path);
        if (!files.OpenPath(path).File) report.Fault(owner + ": names " + path + ", which cannot be opened");
      }
    }
  }
  CheckStoredNames(files, {form.Names, form.Addresses, form.Lists}, report);
  report.Note(names.Name() + ": " + std::to_string(records) + " records, " + std::to_string(index.AddressSlots()) +
              " addresses, " + std::to_string(index.ListFiles().size()) + " list files");
}

// The included-lists file belongs to the index as a whole, so it is checked once, after the forms,
// and must be there.
void Check(Files& files, CheckReport& report) {
  for (const GoldEdForm* form : FormsPresent(files)) CheckForm(files, *form, report);
  CheckIncludedLists(files, "INCLUDED.GE", true, report);
}

}  // namespace

// The four functions are local to this file; other code reaches them through this table.
const IndexReader kGoldEdReader = {"GE", "GoldEd", Present, FindAddress, FindName, Check};

}  // namespace tx::query
