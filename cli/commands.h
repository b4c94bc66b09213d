#pragma once
// The commands of the command-line program. Each takes the words after its own
// name and returns the exit status.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/arguments.h"

namespace ltpk::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

int RunBuild(std::span<const std::string> words);
int RunShow(std::span<const std::string> words);
int RunEdit(std::span<const std::string> words);
int RunExtract(std::span<const std::string> words);
int RunCheck(std::span<const std::string> words);
int RunAccounts(std::span<const std::string> words);

// Parses a command's words with |accepted| plus -h/--help. Sets |exitStatus| and
// returns nothing when the command is done already: its help was printed (0) or
// the words were wrong (2, told with a pointer to |command| --help).
// |exclusions| are the pairs of options that cannot be given together.
std::optional<Arguments> ParseCommand(std::span<const std::string> words, std::span<const CommandOption> accepted,
                                      std::string_view command, std::string_view help, int* exitStatus,
                                      std::span<const Exclusion> exclusions = {});

// A usage error of |command|: told, with the pointer to its help; returns 2.
int UsageError(std::string_view command, std::string_view message);

}  // namespace ltpk::cli
