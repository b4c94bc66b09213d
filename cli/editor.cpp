/*
 * Picks the user's editor and runs it on one file through the shell, blocking until it ends.
 * RunEditor ignores SIGINT and SIGQUIT from before the fork until it returns, when the destructor
 * puts the old handlers back. The forked child becomes the shell, and its end comes back as one
 * number.
 */
#include "cli/editor.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace ltpk::cli {
namespace {

constexpr const char* kDefaultEditor = "vi";
constexpr const char* kShell = "/bin/sh";

// The terminal's interrupt and quit are the editor's while it runs: ignored here.
class TerminalSignalsIgnored {
 public:
  TerminalSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &interrupt_);
    sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~TerminalSignalsIgnored() {
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGQUIT, &quit_, nullptr);
  }
  TerminalSignalsIgnored(const TerminalSignalsIgnored&) = delete;
  TerminalSignalsIgnored& operator=(const TerminalSignalsIgnored&) = delete;

 private:
  struct sigaction interrupt_ {};
  struct sigaction quit_ {};
};

}  // namespace

std::string ChosenEditor() {
  for (const char* name : {"VISUAL", "EDITOR"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return kDefaultEditor;
}

std::optional<int> RunEditor(const std::string& editor, const std::string& path) {
  // sh -c 'EDITOR "$@"' EDITOR PATH: the file is "$1", whatever its name holds.
  const std::string script = editor + " \"$@\"";
  const TerminalSignalsIgnored ignored;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    // Ignored signals stay ignored across exec, so without these resets the editor would start
    // deaf to Ctrl-C.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    execl(kShell, "sh", "-c", script.c_str(), editor.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  // A handled signal can interrupt the wait; giving up on EINTR would leave the editor running
  // unattended.
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return std::nullopt;
  // An editor killed by SIGTERM (15) gives 143.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace ltpk::cli
