// The uniform report of a failed program run.
#include <string>

#include "common/errors.h"
#include "common/exit_codes.h"
#include "common/exitproc.h"
#include "common/fileops.h"
#include "runner/archiver_exit_texts.h"
#include "runner/execute.h"

namespace tx {
namespace {

std::string Cut(std::string text) {
  if (text.size() > kExecMessageWidth) text.resize(kExecMessageWidth);
  return text;
}

// The program the interpreter was told to run: the first word after "/C ",
// split into its name and extension (with the dot).
void ProgramNamed(const ExecRecord& record, std::string& name, std::string& extension) {
  name.clear();
  extension.clear();
  std::string_view parameters = record.Parameters;
  if (parameters.size() < 3 || !EqualNoCase(parameters.substr(0, 3), "/C ")) return;
  std::string_view command = parameters.substr(3);
  command = command.substr(0, command.find(' '));
  std::string file = FileNameOf(command);
  size_t dot = file.rfind('.');
  name = file.substr(0, dot);
  if (dot != std::string::npos) extension = file.substr(dot);
}

// The program field always holds the interpreter, so the archiver's own exit
// code is known only by the program the interpreter ran. Only a program that
// ran has an exit code to explain.
void ExplainArchiverExit(ExecRecord& record, bool mayAbort) {
  if (record.Code != 0 || record.Errorlevel == 0) return;
  std::string name, extension;
  ProgramNamed(record, name, extension);
  if (name.empty()) return;
  // LHA's 2 means it was interrupted: the whole run stops with it.
  if (mayAbort && EqualNoCase(extension, ".EXE") && EqualNoCase(name, "LHA") && record.Errorlevel == 2)
    Halt(kExitUserAbort);
  ArchiverExitText(name, record);
}

void Report(RunReport& report, ExecRecord& record, bool mayAbort) {
  report.CountError();
  report.Refresh();
  if (mayAbort && (record.Errorlevel == 255 || record.Errorlevel == 256)) Halt(kExitUserAbort);
  if (record.Code > 0) {
    if (record.Message1.empty()) record.Message1 = Cut(ErrorText(record.Code));
    if (record.Code == 124) record.Message2 = Cut("No swap resources: " + record.Detail);
    if (record.Code == 125) record.Message1 = Cut(record.Message1 + " " + record.Detail);
  } else if (record.Errorlevel > 0) {
    record.Message1 = "Program reported errorlevel " + std::to_string(record.Errorlevel);
  }
  ExplainArchiverExit(record, mayAbort);
  if (!record.Program.empty() || !record.Parameters.empty())
    report.Line("1Error " + record.Program + " " + record.Parameters);
  if (!record.Message1.empty()) report.Line("1-" + record.Message1);
  if (!record.Message2.empty()) report.Line("1-" + record.Message2);
}

}  // namespace

void ReportRun(RunReport& report, ExecRecord& record) { Report(report, record, true); }

void ReportUnpackRun(RunReport& report, ExecRecord& record) { Report(report, record, false); }

}  // namespace tx
