#pragma once
// The programs installed as a packager installs them: "cmake --install" of this
// build into a folder of the test program's own, and shell commands run on it.
#include <string>
#include <vector>

namespace ltc::test {

struct ShellResult {
  int status = -1;     // the exit status; -1 when the command did not exit normally
  std::string output;  // standard output, standard error joined to it
};

// Runs |command| with /bin/sh.
ShellResult RunShell(const std::string& command);
// |text| quoted for the shell.
std::string Quoted(const std::string& text);

// The install prefix, installed on first use (a failed install fails the test).
const std::string& InstalledPrefix();

// What the install wrote, as it listed each file and link (the lines it writes to
// install_manifest.txt), by their paths under the prefix.
std::vector<std::string> InstalledFiles();

// The lines of |text|, without their line ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace ltc::test
