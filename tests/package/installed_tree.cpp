/*
 * Runs shell commands through popen and gives the tests one shared install of the build to look
 * at. The first call of InstalledPrefix does the install into a temporary folder, keeps what it
 * printed in InstallOutput and sets LD_LIBRARY_PATH for the commands that follow; later calls only
 * return the path. InstalledFiles reads that kept text, so it asks for the prefix first.
 */
#include "installed_tree.h"

#include <stdlib.h>
#include <sys/stat.h>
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
  // The exchange empties stream_ before pclose runs, so the destructor does not close the same
  // stream again.
  int Close() { return pclose(std::exchange(stream_, nullptr)); }

 private:
  FILE* stream_;
};

}  // namespace

ShellResult RunShell(const std::string& command) {
  ShellResult result;
  // The exec redirects the shell itself, so the errors of every command in a list or pipeline join
  // the output, not only those of the last.
  CommandPipe pipe("exec 2>&1; " + command);
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) result.output.append(buffer, got);
  const int status = pipe.Close();
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // Within single quotes only the quote itself is special, so it closes the string, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

namespace {

bool IsFolder(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a link to a folder counts as a file, as it does for "find !
  // -type d".
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// What "cmake --install" said, kept for InstalledFiles.
std::string& InstallOutput() {
  static std::string output;
  return output;
}

}  // namespace

const std::string& InstalledPrefix() {
  // When the install throws, the static stays uninitialised and the next call tries the install
  // again.
  static const std::unique_ptr<ScopedTempDir> root = [] {
    auto dir = std::make_unique<ScopedTempDir>();
    const ShellResult installed = RunShell(Quoted(LTPK_TEST_CMAKE) + " --install " + Quoted(LTPK_TEST_BUILD_DIR) +
                                           " --prefix " + Quoted(dir->path()));
    if (installed.status != 0) throw std::runtime_error("cmake --install failed:\n" + installed.output);
    InstallOutput() = installed.output;
    // The installed programs find the shared ltclib of the tree, not another one.
    setenv("LD_LIBRARY_PATH", (dir->path() + "/" LTPK_TEST_LIBDIR).c_str(), 1);
    return dir;
  }();
  return root->path();
}

std::vector<std::string> InstalledFiles() {
  const std::string& prefix = InstalledPrefix();
  std::vector<std::string> files;
  // With the prefix /tmp/p, "-- Installing: /tmp/p/bin/cairn" loses 15 + 6 + 1 characters and
  // leaves "bin/cairn". Lines that name a folder are dropped.
  for (const std::string& line : Lines(InstallOutput()))
    for (const std::string said : {"-- Installing: ", "-- Up-to-date: "})
      if (line.starts_with(said + prefix + "/") && !IsFolder(line.substr(said.size())))
        files.push_back(line.substr(said.size() + prefix.size() + 1));
  return files;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A line end at the very end adds no empty line: "a\nb\n" and "a\nb" both give two lines.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace ltc::test
