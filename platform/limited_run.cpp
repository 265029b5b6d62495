/*
 * Runs a shell command in its own process group and polls it until it ends or has to be stopped.
 * The parent prepares the arguments before the fork, so the child only sets up its surroundings
 * and calls exec. The parent then repeats a waitpid, the stop tests and a short pause; after a
 * kill it keeps looping until the child is reaped. Once console::Restore has run, each way out of
 * the parent passes through console::Resume.
 */
#include "platform/limited_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/process.h"

extern char** environ;

namespace plat {
namespace {

constexpr long kPollNanoseconds = 5'000'000;

// Monotonic, so setting the system clock neither shortens nor extends a time limit.
int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartChild(char* const* argv, uint64_t fileBytes) {
  setpgid(0, 0);
  // Nothing it could ask gets an answer: an archiver that wants one ends.
  int null = open("/dev/null", O_RDONLY);
  if (null >= 0) {
    dup2(null, 0);
    // If descriptor 0 was closed, open returned 0 itself, and closing it would undo the
    // redirection.
    if (null != 0) close(null);
  }
  // A signal mask and ignored signals survive exec, so both are reset here.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
  if (fileBytes > 0) {
    rlimit current{};
    getrlimit(RLIMIT_FSIZE, &current);
    // The limit is only ever lowered: a smaller one already inherited stays.
    if (current.rlim_cur == RLIM_INFINITY || current.rlim_cur > fileBytes) current.rlim_cur = fileBytes;
    setrlimit(RLIMIT_FSIZE, &current);
  }
  execve(argv[0], argv, environ);
  // Not exit, which would run the parent's exit handlers in the child. 127 is the shell's own
  // number for a command not found.
  _exit(127);
}

void KillGroup(pid_t pid) {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
}

}  // namespace

int RunInterpreterLimited(std::string_view comspec, std::string_view command, const RunLimits& limits,
                          int& errorlevel, LimitedEnd& end) {
  errorlevel = 0;
  end = LimitedEnd::Normal;
  std::string interpreter;
  int rc = comspec.empty() ? kErrFileNotFound
           : comspec[0] == '/' ? (interpreter = std::string(comspec), kOk)
                               : detail::HostPathOf(comspec, interpreter);
  if (rc != kOk) return rc;
  struct stat st;
  if (stat(interpreter.c_str(), &st) != 0) return kErrFileNotFound;
  if (S_ISDIR(st.st_mode)) return kErrAccessDenied;

  std::vector<std::string> args{interpreter, "-c", TranslateCommand(command)};
  // argv points into the strings of args, which must stay unchanged until the fork.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::fflush(nullptr);
  console::Restore();
  pid_t pid = fork();
  if (pid == 0) StartChild(argv.data(), limits.FileBytes);
  if (pid < 0) {
    console::Resume();
    return FromErrno(errno, kErrNoMemory);
  }
  setpgid(pid, pid);  // either side may win the race; both ask for the same

  const int64_t deadline = limits.Seconds > 0 ? MonotonicMs() + int64_t{limits.Seconds} * 1000 : 0;
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      rc = FromErrno(errno, kErrFunction);
      KillGroup(pid);
      break;
    }
    // The first reason found is kept; later rounds only wait for the killed child.
    if (end == LimitedEnd::Normal) {
      if (TerminationRequested())
        end = LimitedEnd::Termination;
      else if (deadline != 0 && MonotonicMs() >= deadline)
        end = LimitedEnd::TimeLimit;
      else if (limits.Watch && !limits.Watch())
        end = LimitedEnd::Watch;
      if (end != LimitedEnd::Normal) KillGroup(pid);
    }
    timespec pause{0, kPollNanoseconds};
    nanosleep(&pause, nullptr);
  }
  // Whatever the interpreter left running in its group goes with it.
  kill(-pid, SIGKILL);
  console::Resume();
  if (rc != kOk) return rc;
  // A child ended by SIGKILL (9) gives 137, and end tells whether a limit was the cause.
  if (WIFEXITED(status))
    errorlevel = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    errorlevel = 128 + WTERMSIG(status);
  return kOk;
}

}  // namespace plat
