// Starting the command interpreter and waiting for it.
//
// The parameter block "/C command" becomes `comspec -c command` with the
// command's DOS paths translated; an empty block starts the interpreter
// interactively; any other block is split into words (DOS paths translated)
// and handed over as arguments. The interpreter is named by a DOS path, or by
// a host absolute path as it stands. The child gets the inherited environment
// and the default handling of every signal, whatever this process ignores
// (a shell that ignores SIGPIPE would break pipelines in the sysop's commands).
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/process.h"

extern char** environ;

namespace plat {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// "/C text" gives true and the text.
bool IsCommandBlock(std::string_view parameters, std::string_view& command) {
  if (parameters.size() < 2 || parameters[0] != '/' || (parameters[1] != 'C' && parameters[1] != 'c')) return false;
  if (parameters.size() > 2 && !IsBlank(parameters[2])) return false;
  command = Trim(parameters.substr(2));
  return true;
}

std::vector<std::string> Arguments(const std::string& interpreter, std::string_view parameters) {
  std::vector<std::string> argv{interpreter};
  parameters = Trim(parameters);
  std::string_view command;
  if (IsCommandBlock(parameters, command)) {
    argv.emplace_back("-c");
    argv.push_back(TranslateCommand(command));
    return argv;
  }
  size_t i = 0;
  while (i < parameters.size()) {
    while (i < parameters.size() && IsBlank(parameters[i])) ++i;
    size_t end = i;
    while (end < parameters.size() && !IsBlank(parameters[end])) ++end;
    if (end == i) break;
    std::string_view word = parameters.substr(i, end - i);
    std::string host;
    bool isPath = word.size() >= 2 && word[1] == ':' && DosToHost(word, host) == kOk;
    argv.push_back(isPath ? host : std::string(word));
    i = end;
  }
  return argv;
}

int Spawn(const std::vector<std::string>& args, pid_t& pid) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  int err = posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return err;
}

int Wait(pid_t pid, int& errorlevel) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return FromErrno(errno, kErrFunction);
  }
  if (WIFEXITED(status))
    errorlevel = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    errorlevel = 128 + WTERMSIG(status);
  return kOk;
}

}  // namespace

namespace {

int InterpreterHostPath(std::string_view comspec, std::string& interpreter) {
  if (!comspec.empty() && comspec[0] == '/') {
    interpreter = std::string(comspec);
    return kOk;
  }
  return detail::HostPathOf(comspec, interpreter);
}

}  // namespace

bool IsRunnable(std::string_view path) {
  std::string host;
  if (path.empty() || InterpreterHostPath(path, host) != kOk) return false;
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(host.c_str(), X_OK) == 0;
}

int RunInterpreter(std::string_view comspec, std::string_view parameters, int& errorlevel) {
  errorlevel = 0;
  std::string interpreter;
  int rc = InterpreterHostPath(comspec, interpreter);
  if (rc != kOk) return rc;
  struct stat st;
  if (comspec.empty() || stat(interpreter.c_str(), &st) != 0) return kErrFileNotFound;
  if (S_ISDIR(st.st_mode)) return kErrAccessDenied;
  std::vector<std::string> args = Arguments(interpreter, parameters);

  // What this process has buffered must reach the screen before the child's
  // own output, and the child gets the terminal in its normal state.
  std::fflush(nullptr);
  console::Restore();
  pid_t pid = 0;
  int err = Spawn(args, pid);
  rc = err != 0 ? FromErrno(err, kErrFileNotFound) : Wait(pid, errorlevel);
  console::Resume();
  return rc;
}

}  // namespace plat
