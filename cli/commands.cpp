// The parts every command shares: its words parsed with --help, and usage errors.
#include "cli/commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_text.h"
#include "cli/terminal.h"
#include "library/ltclib.h"

namespace ltpk::cli {

namespace {

// The options that gather a value each time they are given; every other takes one.
constexpr std::string_view kRepeatable[] = {"add", "remove", "rename", "save-as", "files-from"};

bool IsRepeatable(std::string_view name) {
  for (const std::string_view repeatable : kRepeatable)
    if (name == repeatable) return true;
  return false;
}

}  // namespace

std::optional<Arguments> ParseCommand(std::span<const std::string> words, std::span<const CommandOption> accepted,
                                      std::string_view command, std::string_view help, int* exitStatus,
                                      std::span<const Exclusion> exclusions) {
  std::vector<CommandOption> all(accepted.begin(), accepted.end());
  all.push_back({"help", 'h', false});
  std::string error;
  std::optional<Arguments> args = Arguments::Parse(words, all, exclusions, &error);
  if (!args) {
    *exitStatus = UsageError(command, error);
    return std::nullopt;
  }
  // An option with one value given twice: which one was meant is not for cairn to guess.
  for (const CommandOption& option : accepted) {
    if (!option.takesValue || IsRepeatable(option.name) || args->Values(option.name).size() < 2) continue;
    *exitStatus = UsageError(command, msg::Format(msg::kGivenTwice, "--" + std::string(option.name)));
    return std::nullopt;
  }
  // The library notes each loaded document on standard error; cairn shows that only when asked.
  if (args->Has("verbose")) SetLoadNotes(1);
  if (args->Has("help")) {
    std::fwrite(help.data(), 1, help.size(), stdout);
    *exitStatus = kExitOk;
    return std::nullopt;
  }
  return args;
}

int UsageError(std::string_view command, std::string_view message) {
  PrintError(message);
  const std::string full = command.empty() ? std::string(msg::kProgram) : std::string(msg::kProgram) + " " +
                                                                                 std::string(command);
  PrintError(msg::Format(msg::kSeeHelp, full));
  return kExitUsage;
}

}  // namespace ltpk::cli
