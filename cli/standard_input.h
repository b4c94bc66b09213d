#pragma once
// Which arguments read standard input: "-", or a name of the same file
// (/dev/stdin, /proc/self/fd/0). Only one of them may.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace ltpk::cli {

inline constexpr std::string_view kStandardInputName = "-";

// |path| as messages name it: "standard input" for "-".
std::string InputName(const std::string& path);

// True when reading |path| reads standard input.
bool ReadsStandardInput(const std::string& path);

// One argument that reads a file: what it is called in a message, and its path when given.
struct InputUse {
  std::string_view label;
  std::optional<std::string> path;
};
// The usage error when two of |uses| read standard input; nothing when at most one does.
std::optional<std::string> StandardInputClash(std::initializer_list<InputUse> uses);

}  // namespace ltpk::cli
