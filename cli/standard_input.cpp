#include "cli/standard_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cli/cli_text.h"

namespace ltpk::cli {
namespace {

bool g_inputClosed = false;

bool IsOpen(int descriptor) { return fcntl(descriptor, F_GETFD) != -1 || errno != EBADF; }

}  // namespace

void GuardStandardStreams() {
  for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (IsOpen(descriptor)) continue;
    if (descriptor == STDIN_FILENO) g_inputClosed = true;
    // The lowest free number: |descriptor|, as the ones below it are open. Opened the
    // other way round, it fails every read or write as a closed one does (EBADF).
    const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (opened >= 0 && opened != descriptor) close(opened);
  }
}

bool StandardInputClosed() { return g_inputClosed; }

std::string InputName(const std::string& path) {
  return path == kStandardInputName ? std::string(msg::kStandardInput) : path;
}

bool ReadsStandardInput(const std::string& path) {
  if (path == kStandardInputName) return true;
  struct stat named {}, input {};
  // Device and inode are compared together because an inode number is unique only within its
  // device.
  return stat(path.c_str(), &named) == 0 && fstat(STDIN_FILENO, &input) == 0 && named.st_dev == input.st_dev &&
         named.st_ino == input.st_ino;
}

std::optional<std::string> StandardInputClash(std::initializer_list<InputUse> uses) {
  const InputUse* first = nullptr;
  for (const InputUse& use : uses) {
    // An argument that was not given has no path and cannot clash.
    if (!use.path || !ReadsStandardInput(*use.path)) continue;
    if (first) return msg::Format(msg::kStandardInputTwice, first->label, use.label);
    first = &use;
  }
  return std::nullopt;
}

}  // namespace ltpk::cli
