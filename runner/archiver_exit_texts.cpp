// The exit-code tables of the archivers whose codes the log explains.
#include "runner/archiver_exit_texts.h"

#include <iterator>
#include <string>

#include "common/fileops.h"

namespace tx {
namespace {

// Turns an archiver's errorlevel into a readable line in the record's second message. Each
// archiver has an ExitTable with its prefix, its rows of known codes, a fallback text and an
// optional code for cancellation, and Apply does the work for all of them. Callers either use the
// routine of a given archiver or let ArchiverExitText find the table by program name. The
// errorlevel must already be in the record, and Apply may change it.
struct ExitText {
  int code;
  const char* text;
};

struct ExitTable {
  const char* prefix;
  const ExitText* rows;
  size_t rowCount;
  const char* unknown;
  int cancelCode;  // changed to 255 with an empty text; 0 = none
};

constexpr ExitText kUc2Rows[] = {
    {5, "Internal error"},
    {110, "Configuration problem (UC -!)"},
    {120, "The command line is not correct"},
    {123, "A command/option is not allowed by the configuration (UC -!)"},
    {125, "The archive is encrypted"},
    {130, "Failed to access archive (eg archive does not exist)"},
    {135, "The archive is locked, some other tool (like VM) is using it"},
    {140, "A command/option is not allowed by the archive"},
    {145, "A newer version of UC is needed for this archive"},
    {150, "Cannot create file"},
    {155, "Failed to show banners"},
    {157, "Failed to edit comment"},
    {160, "Out of memory"},
    {163, "EMS/XMS problem"},
    {165, "Out of virtual memory"},
    {170, "System/critical error followed by user abort"},
    {175, "Failed to rename a file"},
    {180, "Failed to delete a directory"},
    {185, "Failed to change to a directory"},
    {190, "Conversion failed due to virus infection"},
    {195, "Failed to repair archive"},
    {200, "The archive is damaged, needs repair"},
    {205, "Conversion failed"},
    {210, "Update/operation failed"},
    {215, "Cannot read Private Compression Profile"},
    {220, "A Private Compression Profile is needed for this archive"},
    {225, "This archive needs a different Private Compression Profile"},
    {230, "This archive does not use a Private Compression Profile"},
    {250, "Failed to write to error logfile"},
    {255, "Internal/special error"},
};

constexpr ExitText kGusRows[] = {
    {11, "No update needed"},
    {202, "no such program file found in PATH"},
    {203, "non-existing directory"},
    {204, "too many open files"},
    {205, "access denied"},
    {206, "invalid handle"},
    {208, "not enough memory to start the child program"},
    {210, "invalid environment"},
    {211, "invalid format"},
    {218, "no more files"},
    {220, "no such (mail) directory"},
    {221, "no such file(s)"},
    {222, "the last archive file handled is bad"},
    {255, "bad configuration data appended to GUS.EXE"},
};

// The fallback text starts with a blank of its own, so an unlisted code 7 gives two blanks: "Error
// UC2(7)  Unknown!".
constexpr ExitTable kUc2 = {"Error UC2(", kUc2Rows, std::size(kUc2Rows), " Unknown!", 100};
// Without rows, every code but 256 gets the fallback: 1 gives "Error ZIP(1) Unknown!". The null
// pointer is not read because the row count is 0.
constexpr ExitTable kZip = {"Error ZIP(", nullptr, 0, "Unknown!", 256};
constexpr ExitTable kGus = {"Error GUS(", kGusRows, std::size(kGusRows), "Unknown!", 0};

void Apply(const ExitTable& table, ExecRecord& record) {
  // Starts with the fallback, which stays when no row matches.
  std::string text = table.unknown;
  // The test for 0 keeps a table without a cancel code from treating errorlevel 0 as a
  // cancellation.
  if (table.cancelCode != 0 && record.Errorlevel == table.cancelCode) {
    // Changes the record itself, so whoever reads it afterwards sees 255. The rows are skipped in
    // this branch; otherwise a cancelled UC2 run would pick up the text of row 255,
    // "Internal/special error".
    record.Errorlevel = 255;
    text.clear();
  } else {
    for (size_t i = 0; i < table.rowCount; ++i) {
      if (table.rows[i].code == record.Errorlevel) {
        text = table.rows[i].text;
        break;
      }
    }
  }
  // Built after the change above, so UC2's 100 reads "Error UC2(255) " with nothing behind it.
  record.Message2 = table.prefix + std::to_string(record.Errorlevel) + ") " + text;
  if (record.Message2.size() > kExecMessageWidth) record.Message2.resize(kExecMessageWidth);
}

struct NamedTable {
  const char* program;
  const ExitTable* table;
};

// Names are compared whole, so a path or an extension left on the name finds no table. Both ZIP
// programs share one table.
constexpr NamedTable kPrograms[] = {
    {"UC", &kUc2},
    {"PKUNZIP", &kZip},
    {"PKZIP", &kZip},
    {"GUS", &kGus},
};

}  // namespace

void Uc2ExitText(ExecRecord& record) { Apply(kUc2, record); }
void ZipExitText(ExecRecord& record) { Apply(kZip, record); }
void GusExitText(ExecRecord& record) { Apply(kGus, record); }

bool ArchiverExitText(std::string_view programName, ExecRecord& record) {
  for (const auto& named : kPrograms) {
    if (EqualNoCase(programName, named.program)) {
      Apply(*named.table, record);
      return true;
    }
  }
  // An unknown name leaves the record as it was.
  return false;
}

}  // namespace tx
