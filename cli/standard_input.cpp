/*
 * Finds arguments that would share standard input, so that a clash can be reported by the labels
 * of the first two.
 */
#include "cli/standard_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include "cli/cli_text.h"

namespace ltpk::cli {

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
