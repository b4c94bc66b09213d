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

// Opens /dev/null on each of the standard descriptors (0, 1, 2) that the program was
// started without, before anything else opens a file: a file opened later would take
// that number and be read as standard input or written as output. Reading or writing
// it still fails as on a closed descriptor. Call it first.
void GuardStandardStreams();
// True when the program was started with standard input closed ("<&-").
bool StandardInputClosed();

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
