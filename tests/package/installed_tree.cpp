/*
 * Runs shell commands for the package tests and provides the installed tree they work on. RunShell
 * starts a command through CommandPipe, reads its output to the end and then closes the pipe to
 * learn the exit status. InstalledPrefix uses it to install the build once into a temporary folder
 * that the whole test program shares, so tests must not change that tree. Paths put into a command
 * go through Quoted first.
 */
#include "installed_tree.h"

#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "test_env.h"

namespace ltc::test {

namespace {

// A command's output stream; closed (and the command waited for) at the latest on leaving.
class CommandPipe {
 public:
  explicit CommandPipe(const std::string& command) : stream_(popen(command.c_str(), "r")) {
    if (!stream_) throw std::runtime_error("cannot start: " + command);
  }
  ~CommandPipe() {
    if (stream_) pclose(stream_);
  }
  CommandPipe(const CommandPipe&) = delete;
  CommandPipe& operator=(const CommandPipe&) = delete;
  FILE* get() const { return stream_; }
  // Empties stream_ before closing, so the destructor does not close the stream a second time.
  // Call it once at most: a second call would hand pclose a null pointer.
  int Close() { return pclose(std::exchange(stream_, nullptr)); }

 private:
  FILE* stream_;
};

}  // namespace

ShellResult RunShell(const std::string& command) {
  ShellResult result;
  // exec redirects the shell itself, so errors of every command in a chain are captured. A 2>&1 at
  // the end would cover the last command only.
  CommandPipe pipe("exec 2>&1; " + command);
  char buffer[4096];
  // Reads until the end of output before Close. Closing earlier could cut off a command that is
  // still writing.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) result.output.append(buffer, got);
  const int status = pipe.Close();
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so the text is closed, an escaped quote
  // added and the text reopened: it's becomes 'it'\''s'. Empty text gives '', which the shell
  // still counts as a word.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

const std::string& InstalledPrefix() {
  // A failed install throws out of the initializer, which leaves the static unset, so the next
  // caller tries the install again.
  static const std::unique_ptr<ScopedTempDir> root = [] {
    auto dir = std::make_unique<ScopedTempDir>();
    const ShellResult installed = RunShell(Quoted(LTPK_TEST_CMAKE) + " --install " + Quoted(LTPK_TEST_BUILD_DIR) +
                                           " --prefix " + Quoted(dir->path()));
    if (installed.status != 0) throw std::runtime_error("cmake --install failed:\n" + installed.output);
    return dir;
  }();
  return root->path();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final line end adds no empty line: "a\n\nb\n" gives "a", "" and "b". Empty text gives no
  // lines.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace ltc::test
