// cairn: the command-line program. Dispatches to one command.
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/authoring/messages.h"
#include "cli/arguments.h"
#include "cli/authoring_language.h"
#include "cli/cli_text.h"
#include "cli/code_source.h"
#include "cli/settings_warning.h"
#include "cli/commands.h"
#include "cli/library_reader.h"
#include "cli/library_text.h"
#include "cli/option_suggestion.h"
#include "cli/standard_input.h"
#include "cli/terminal.h"
#include "library/ltclib_tools.h"

namespace ltpk::cli {

namespace {

// The exit status after standard output is written out: a write that failed is
// told and makes a successful run a failure.
int CloseStandardOutput(int status) {
  // What is still buffered is written now; a write that failed earlier left its mark.
  const bool flushed = std::fflush(stdout) == 0;
  const int reason = errno;
  if (flushed && !std::ferror(stdout)) return status;
  PrintError(msg::Format(msg::kCannotWriteOutput, flushed ? std::string(msg::kWriteFailed) : std::strerror(reason)));
  return status == kExitOk ? kExitFailure : status;
}

struct Command {
  std::string_view name;
  int (*run)(std::span<const std::string>);
};

constexpr Command kCommands[] = {
    {"build", RunBuild}, {"edit", RunEdit}, {"show", RunShow}, {"extract", RunExtract}, {"check", RunCheck}, {"accounts", RunAccounts},
};

constexpr CommandOption kProgramOptions[] = {{"help", 'h', false}, {"version", 'V', false}};

int Run(const std::vector<std::string>& words) {
  std::string error;
  const std::optional<Arguments> args = Arguments::ParseLeading(words, kProgramOptions, &error);
  if (!args) return UsageError("", error);
  if (args->Has("help")) {
    const std::string_view help = msg::kProgramHelp;
    std::fwrite(help.data(), 1, help.size(), stdout);
    return kExitOk;
  }
  if (args->Has("version")) {
    const std::string version = msg::Format(msg::kVersionText, msg::kProgram, text::kProgramTitle, text::kVersion,
                                            text::kCopyrightNotice, text::kLicenceName);
    std::fwrite(version.data(), 1, version.size(), stdout);
    return kExitOk;
  }
  const std::vector<std::string>& operands = args->operands();
  if (operands.empty()) return UsageError("", msg::kNoCommand);
  const std::string& first = operands.front();
  for (const Command& command : kCommands)
    if (first == command.name) {
      WarnAboutSettings();
      return command.run(std::span(operands).subspan(1));
    }
  std::vector<std::string_view> names;
  for (const Command& command : kCommands) names.push_back(command.name);
  const std::optional<std::string_view> meant = SuggestOption(first, names);
  return UsageError("", meant ? msg::Format(msg::kUnknownCommandMeant, first, *meant)
                              : msg::Format(msg::kUnknownCommand, first));
}

}  // namespace
}  // namespace ltpk::cli

namespace {

// What the library shows (the archive writer's failures) is an error like any other.
void ShowLibraryMessage(const char* cp932, void*) {
  ltpk::cli::PrintError(ltpk::cli::LibraryText(ltpk::cli::Utf8(cp932 ? cp932 : "")));
}

// The library's note of each loaded document (shown with --verbose), in the run's language.
void ShowLoadNote(void*) {
  const std::string_view note = ltpk::cli::msg::kLoadNote;
  std::fprintf(stderr, "%.*s\n", static_cast<int>(note.size()), note.data());
}

}  // namespace

int main(int argc, char** argv) {
  ltpk::cli::GuardStandardStreams();
  // A code in the environment is in memory from the start.
  if (std::getenv(ltpk::cli::kCodeVariable)) ltclib::HoldSecretsUntilExit();
  ltpk::cli::msg::UseUserLanguage();
  ltpk::cli::UseAuthoringLanguage();
  SetMessageHook(ShowLibraryMessage, nullptr);
  SetLoadNotes(0);
  SetLoadNoteHook(ShowLoadNote, nullptr);
  // An interrupted run removes what it was writing and ends by the signal (status 128 + n).
  ltclib::InstallSignalCleanup();
  std::vector<std::string> words(argv + 1, argv + argc);
  const int status = ltpk::cli::Run(words);
  return ltpk::cli::CloseStandardOutput(status);
}
