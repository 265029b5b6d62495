/*
 * Gives tests a temporary directory tree, environment variables that are restored, whole-file
 * access and child programs run under a time limit. ScratchDir and ScopedVariable change the
 * environment of the whole process and put it back in their destructors, so objects that touch the
 * same variable must end in reverse order of their creation. A program run goes from StartProgram,
 * which forks and hands back the pid and the output pipe, to FinishProgram, which drains the pipe,
 * closes it and reaps the child.
 */
#include "tests/support/scratch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/paths.h"

namespace fs = std::filesystem;

namespace txtest {

ScratchDir::ScratchDir(bool mapDriveC) {
  std::string tmpl = (fs::temp_directory_path() / "txtest.XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs the writable buffer and tmpl holds the
  // real name afterwards.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  root_ = tmpl;
  if (mapDriveC) {
    const char* old = getenv("TARNIX_DRIVE_C");
    // Kept apart from the saved text so that a variable that was set but empty is not mistaken for
    // one that was unset.
    hadDriveC_ = old != nullptr;
    if (old) savedDriveC_ = old;
    setenv("TARNIX_DRIVE_C", root_.c_str(), 1);
    // The reload has to follow setenv, as the drive table is to pick up the new value.
    plat::ReloadDriveTable();
    mapped_ = true;
  }
}

ScratchDir::~ScratchDir() {
  if (mapped_) {
    if (hadDriveC_)
      setenv("TARNIX_DRIVE_C", savedDriveC_.c_str(), 1);
    else
      unsetenv("TARNIX_DRIVE_C");
    plat::ReloadDriveTable();
  }
  // Errors go into ec rather than being thrown, because an exception leaving a destructor would
  // end the test process.
  std::error_code ec;
  // Read-only files and directories must not keep the tree alive.
  for (auto it = fs::recursive_directory_iterator(root_, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root_, ec);
}

std::string ScratchDir::HostPath(std::string_view relative) const {
  if (relative.empty()) return root_;
  return root_ + "/" + std::string(relative);
}

void ScratchDir::MakeDirs(std::string_view relative) const { fs::create_directories(HostPath(relative)); }

void ScratchDir::WriteFile(std::string_view relative, std::string_view content) const {
  fs::path p = HostPath(relative);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  WriteHostFile(p.string(), content);
}

std::string ScratchDir::ReadFile(std::string_view relative) const { return ReadHostFile(HostPath(relative)); }

bool ScratchDir::Exists(std::string_view relative) const { return fs::exists(HostPath(relative)); }

std::vector<std::string> ScratchDir::Entries(std::string_view relative) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(relative.empty() ? root_ : HostPath(relative)))
    names.push_back(entry.path().filename().string());
  // directory_iterator gives names in no particular order; sorting lets tests compare lists
  // directly.
  std::sort(names.begin(), names.end());
  return names;
}

ScopedVariable::ScopedVariable(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  // The old value is copied before the change below, since setenv may invalidate the pointer that
  // getenv returned.
  if (const char* old = getenv(name_.c_str())) saved_ = old;
  if (value)
    setenv(name_.c_str(), value->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

ScopedVariable::~ScopedVariable() {
  if (saved_)
    setenv(name_.c_str(), saved_->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteHostFile(const std::string& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string SourceDir() {
  const char* s = getenv("TX_SOURCE_DIR");
  return s ? s : TX_SOURCE_DIR_DEFAULT;
}

std::string TestDataDir() {
  const char* s = getenv("TX_TEST_DATA_DIR");
  return s ? s : SourceDir() + "/tests/data";
}

std::string ReadTestData(const std::string& relative) {
  std::string path = TestDataDir() + "/" + relative;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) throw std::runtime_error("the test data file " + path + " is missing");
  return ReadHostFile(path);
}

std::string BinDir() {
  if (const char* s = getenv("TX_BIN_DIR")) return s;
  // The test binaries are built beside the programs.
  std::error_code ec;
  // The link leads to the running test binary, whose directory is taken; if it cannot be read, the
  // result is ./bin.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("./bin") : self.parent_path().string();
}

StartedProgram StartProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                            std::string_view input, const std::string& workDir) {
  int outPipe[2];
  int inPipe[2];
  if (pipe(outPipe) != 0 || pipe(inPipe) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The child leads its own process group, so that FinishProgram can kill it together with the
    // processes it started.
    setpgid(0, 0);
    dup2(inPipe[0], 0);
    dup2(outPipe[1], 1);
    dup2(outPipe[1], 2);
    close(inPipe[0]);
    close(inPipe[1]);
    close(outPipe[0]);
    close(outPipe[1]);
    for (const auto& e : env) {
      auto eq = e.find('=');
      std::string name = e.substr(0, eq);
      // Both "NAME" and "NAME=" remove the variable, so an empty value cannot be passed on this
      // way.
      if (eq == std::string::npos || eq + 1 == e.size())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), e.c_str() + eq + 1, 1);
    }
    // The directory changes before execv, so a relative argv[0] is looked up from workDir. _exit
    // leaves the child without running the exit handlers or flushing the buffers copied from the
    // test process.
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execv returns only on failure, which then shows as exit code 127. It does not search PATH,
    // so argv[0] must be a path, and argv must not be empty.
    execv(args[0], args.data());
    _exit(127);
  }
  close(inPipe[0]);
  // While the parent held this write end open, reading the output would never reach its end.
  close(outPipe[1]);
  if (!input.empty()) {
    ssize_t w = write(inPipe[1], input.data(), input.size());
    (void)w;
  }
  // Closing the pipe gives the program end of file on its standard input, at once when the input
  // is empty.
  close(inPipe[1]);
  return StartedProgram{pid, outPipe[0]};
}

// Signals the program alone, not its group, unlike the kill at the time limit.
void SignalProgram(const StartedProgram& program, int signal) { kill(program.Pid, signal); }

RunResult FinishProgram(StartedProgram& program, int timeoutSeconds) {
  RunResult result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  char buf[4096];
  for (;;) {
    pollfd pfd{program.Output, POLLIN, 0};
    // Worked out anew on each round, so a program that keeps writing cannot push the deadline
    // back.
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (left <= 0) {
      // The negative pid addresses the whole group. The program then normally ends by signal 9,
      // which is reported as 128 + 9 = 137.
      kill(-program.Pid, SIGKILL);
      result.Output += "\n[timed out]\n";
      break;
    }
    int r = poll(&pfd, 1, left);
    if (r < 0 && errno == EINTR) continue;
    // Nothing was read; the next round checks the deadline again and ends the run once it has
    // passed.
    if (r <= 0) continue;
    ssize_t n = read(program.Output, buf, sizeof buf);
    // End of file comes only when every holder of the write end has closed it, so a background
    // child that keeps it open prolongs the wait.
    if (n <= 0) break;
    result.Output.append(buf, static_cast<size_t>(n));
  }
  close(program.Output);
  int status = 0;
  // Reaps the child, so FinishProgram is to be called once per started program; the pid and
  // descriptor are stale afterwards.
  waitpid(program.Pid, &status, 0);
  if (WIFEXITED(status))
    result.ExitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.ExitCode = 128 + WTERMSIG(status);
  return result;
}

RunResult RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     std::string_view input, const std::string& workDir, int timeoutSeconds) {
  StartedProgram program = StartProgram(argv, env, input, workDir);
  return FinishProgram(program, timeoutSeconds);
}

}  // namespace txtest
