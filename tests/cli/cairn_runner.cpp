#include "cairn_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace ltc::test {
namespace {

constexpr const char* kProgram = LTPK_TEST_BIN_DIR "/cairn";
constexpr const char* kLoadNote = "XML document loaded successfully\n";
// A guard against a program that waits for input it will never get.

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// Writes |input| to the child's standard input. A child that ends without reading
// it (a refusal of its arguments) closes the pipe first, which is no failure of
// the run: SIGPIPE is held and taken back, and EPIPE is taken as written.
void WriteInput(int fd, const std::string& input) {
  sigset_t pipeSignal, before;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
  const ssize_t wrote = write(fd, input.data(), input.size());
  const int error = errno;
  if (wrote < 0 && error == EPIPE) {
    const timespec now{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  Check(wrote >= 0 || error == EPIPE, "write input");
}

// Close-on-exec makes the child's spare copies vanish when the program starts, while the copies
// dup2 makes on 0, 1 and 2 survive. Otherwise the program would hold the write end of its own
// input and never see it end. There is no destructor: RunCairn closes each end itself.
struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    Check(pipe2(fds, O_CLOEXEC) == 0, "pipe");
    read = fds[0];
    write = fds[1];
  }
};

[[noreturn]] void RunChild(const CairnCall& call, const Pipe& in, const Pipe& out, const Pipe& err,
                           const char* terminalName) {
  setsid();
  int slave = -1;
  if (terminalName) {
    slave = open(terminalName, O_RDWR);
    if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(126);
  }
  dup2(call.inputFromTerminal && slave >= 0 ? slave : in.read, STDIN_FILENO);
  if (call.inputClosed) close(STDIN_FILENO);
  dup2(out.write, STDOUT_FILENO);
  if (call.outputFile == "-") {
    close(STDOUT_FILENO);
  } else if (!call.outputFile.empty()) {
    const int file = open(call.outputFile.c_str(), O_WRONLY);
    if (file < 0 || dup2(file, STDOUT_FILENO) < 0) _exit(126);
    close(file);
  }
  dup2(call.errorsOnTerminal && slave >= 0 ? slave : err.write, STDERR_FILENO);
  if (slave >= 0) close(slave);
  if (!call.folder.empty() && chdir(call.folder.c_str()) != 0) _exit(126);
  unsetenv("LTPK_CODE");
  setenv("LTPK_DATA_DIR", LTPK_TEST_DATA_DIR, 1);
  // English, whatever the tester's locale, unless the call chooses a language.
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(variable);
  setenv("LANG", "C.UTF-8", 1);
  for (const auto& [name, value] : call.env) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
  if (call.dumpCore) {
    rlimit limit{};
    if (getrlimit(RLIMIT_CORE, &limit) != 0) _exit(126);
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_CORE, &limit) != 0) _exit(126);
  }
  std::vector<char*> argv;
  for (const std::string& word : call.wrapper) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(const_cast<char*>(kProgram));
  for (const std::string& arg : call.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(argv.front(), argv.data());
  _exit(127);
}

}  // namespace

CairnResult RunCairn(const CairnCall& call) {
  Pipe in, out, err;
  int master = -1;
  const char* terminalName = nullptr;
  if (!call.terminal.empty() || call.errorsOnTerminal || call.inputFromTerminal) {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    Check(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0, "pseudo terminal");
    terminalName = ptsname(master);
  }
  if (master >= 0 && call.columns > 0) {
    const winsize size{24, call.columns, 0, 0};
    Check(ioctl(master, TIOCSWINSZ, &size) == 0, "terminal size");
  }
  // Held open here as well, so that the terminal does not hang up before the child opens it.
  const int heldSlave = terminalName ? open(terminalName, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
  const std::string slaveName = terminalName ? terminalName : "";

  const pid_t child = fork();
  Check(child >= 0, "fork");
  if (child == 0) RunChild(call, in, out, err, terminalName ? slaveName.c_str() : nullptr);

  close(in.read);
  close(out.write);
  close(err.write);
  // The input is small: it fits the pipe, so writing it whole cannot wait on the child.
  if (!call.input.empty()) WriteInput(in.write, call.input);
  close(in.write);

  CairnResult result;
  std::size_t step = 0, seen = 0;  // the next script line; screen bytes already matched
  bool resized = call.resizeWhen.empty();
  const auto deadline = std::chrono::steady_clock::now() + call.hangGuard;
  bool outOpen = true, errOpen = true, screenOpen = master >= 0;
  while (outOpen || errOpen) {
    pollfd fds[3] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}, {master, POLLIN, 0}};
    const int ready = poll(fds, screenOpen ? 3 : 2, 1000);
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      break;
    }
    if (ready <= 0) continue;
    char buffer[4096];
    const auto drain = [&](int fd, std::string& into, bool& open) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got <= 0) open = false;
      else into.append(buffer, static_cast<std::size_t>(got));
    };
    if (fds[0].revents) drain(out.read, result.out, outOpen);
    if (fds[1].revents) drain(err.read, result.err, errOpen);
    if (screenOpen && fds[2].revents) {
      drain(master, result.screen, screenOpen);
      if (!resized && result.screen.find(call.resizeWhen) != std::string::npos) {
        // Output stops (the terminal's stop character), the size changes (SIGWINCH), output goes on.
        const winsize size{24, call.resizeTo, 0, 0};
        Check(write(master, "\x13", 1) == 1 && ioctl(master, TIOCSWINSZ, &size) == 0 && write(master, "\x11", 1) == 1,
              "resize");
        resized = true;
      }
      if (step < call.terminal.size()) {
        const std::size_t at = result.screen.find(call.terminal[step].first, seen);
        if (at != std::string::npos) {
          seen = at + call.terminal[step].first.size();
          const std::string& typed = call.terminal[step].second;
          Check(write(master, typed.data(), typed.size()) >= 0, "type");
          ++step;
        }
      }
    }
  }
  close(out.read);
  close(err.read);
  int status = 0;
  waitpid(child, &status, 0);
  if (master >= 0) {
    // What the program wrote to the terminal just before it ended.
    char buffer[4096];
    pollfd fd{master, POLLIN, 0};
    while (screenOpen && poll(&fd, 1, 100) > 0) {
      const ssize_t got = read(master, buffer, sizeof buffer);
      if (got <= 0) break;
      result.screen.append(buffer, static_cast<std::size_t>(got));
    }
    close(master);
    close(heldSlave);
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string WithoutLoadNotes(const std::string& err) {
  std::string kept = err;
  // Each pass erases one note and searches again from the start; as the text shrinks every time,
  // the loop ends.
  for (std::size_t at; (at = kept.find(kLoadNote)) != std::string::npos;) kept.erase(at, std::strlen(kLoadNote));
  return kept;
}

}  // namespace ltc::test
