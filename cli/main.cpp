// cairn: the command-line program. Dispatches to one command.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "app/authoring/messages.h"
#include "cli/cli_text.h"
#include "cli/commands.h"
#include "cli/library_reader.h"
#include "cli/terminal.h"
#include "library/ltclib_tools.h"

namespace ltpk::cli {

std::optional<Arguments> ParseCommand(std::span<const std::string> words, std::span<const OptionSpec> specs,
                                      std::string_view command, std::string_view help, int* exitStatus) {
  std::vector<OptionSpec> all(specs.begin(), specs.end());
  all.push_back({"help", 'h', false});
  std::string error;
  std::optional<Arguments> args = Arguments::Parse(words, all, &error);
  if (!args) {
    *exitStatus = UsageError(command, error);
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

namespace {

struct Command {
  std::string_view name;
  int (*run)(std::span<const std::string>);
};

constexpr Command kCommands[] = {
    {"build", RunBuild}, {"edit", RunEdit}, {"show", RunShow}, {"extract", RunExtract}, {"check", RunCheck}, {"accounts", RunAccounts},
};

int Run(const std::vector<std::string>& words) {
  if (words.empty()) return UsageError("", msg::kNoCommand);
  const std::string& first = words.front();
  if (first == "-h" || first == "--help") {
    std::fwrite(msg::kProgramHelp.data(), 1, msg::kProgramHelp.size(), stdout);
    return kExitOk;
  }
  if (first == "--version") {
    std::printf("%s %.*s\n", std::string(msg::kProgram).c_str(), static_cast<int>(text::kVersion.size()),
                text::kVersion.data());
    return kExitOk;
  }
  for (const Command& command : kCommands)
    if (first == command.name) return command.run(std::span(words).subspan(1));
  if (first.starts_with("-")) return UsageError("", msg::Format(msg::kUnknownOption, first));
  return UsageError("", msg::Format(msg::kUnknownCommand, first));
}

}  // namespace
}  // namespace ltpk::cli

namespace {

// What the library shows (the archive writer's failures) is an error like any other.
void ShowLibraryMessage(const char* cp932, void*) { ltpk::cli::PrintError(ltpk::cli::Utf8(cp932 ? cp932 : "")); }

}  // namespace

int main(int argc, char** argv) {
  SetMessageHook(ShowLibraryMessage, nullptr);
  SetLoadNotes(0);
  // An interrupted run removes what it was writing and ends by the signal (status 128 + n).
  ltclib::InstallSignalCleanup();
  std::vector<std::string> words(argv + 1, argv + argc);
  const int status = ltpk::cli::Run(words);
  if (std::fflush(stdout) != 0 && status == ltpk::cli::kExitOk) return ltpk::cli::kExitFailure;
  return status;
}
