#pragma once
// Every text of the command-line program that is its own (help, usage errors,
// reports), in one table. The library's and the authoring logic's messages come
// from their own tables and are printed as they are.
#include <initializer_list>
#include <string>
#include <string_view>

namespace ltpk::cli::msg {

inline constexpr std::string_view kProgram = "cairn";

// Help.
extern const std::string_view kProgramHelp;
extern const std::string_view kBuildHelp;
extern const std::string_view kShowHelp;
extern const std::string_view kEditHelp;
extern const std::string_view kExtractHelp;
extern const std::string_view kCheckHelp;
extern const std::string_view kAccountsHelp;

// Usage errors (exit status 2).
inline constexpr std::string_view kUnknownOption = "unknown option %s";
inline constexpr std::string_view kMissingValue = "option %s needs a value";
inline constexpr std::string_view kUnexpectedValue = "option %s takes no value";
inline constexpr std::string_view kNoCommand = "no command given";
inline constexpr std::string_view kUnknownCommand = "unknown command \"%s\"";
inline constexpr std::string_view kSeeHelp = "try \"%s --help\"";
inline constexpr std::string_view kWrongOperands = "wrong number of arguments";
inline constexpr std::string_view kNoOutput = "no output file: give -o OUT";
inline constexpr std::string_view kNoItems = "no items: give files, folders or URLs, or - for standard input";
inline constexpr std::string_view kBadSaveAs = "--save-as %s: expected ITEM=NAME";
inline constexpr std::string_view kSaveAsUnused = "--save-as %s: no such item";
inline constexpr std::string_view kStdinTwice = "- can be given only once";
inline constexpr std::string_view kBadPort = "--port %s: expected a number from 1 to 65535";
inline constexpr std::string_view kBadThreads = "--threads %s: expected a number from 1 to %s";
inline constexpr std::string_view kBadProtocol = "--protocol %s: expected ftp or http";
inline constexpr std::string_view kNoServer = "no server: give --server HOST";
inline constexpr std::string_view kPasswordOptions = "--password-file and --no-password exclude each other";
inline constexpr std::string_view kProxyProtocol = "a proxy has no protocol";

// The GNU form of --version: program, title, version, copyright.
inline constexpr std::string_view kVersionText =
    "%s (%s) %s\n%s\nThis is proprietary software: there is NO WARRANTY, to the extent permitted by law.\n";

// Writing output.
inline constexpr std::string_view kCannotWriteOutput = "standard output: %s";
inline constexpr std::string_view kWriteFailed = "write error";

// Reading input.
inline constexpr std::string_view kCannotRead = "%s: %s";
inline constexpr std::string_view kLineTooLong = "%s: line too long";
inline constexpr std::string_view kStandardInput = "standard input";
inline constexpr std::string_view kNotUtf8 = "%s is not valid UTF-8 or cannot be written in code page 932";

// Codes and passwords.
inline constexpr std::string_view kCodePrompt = "Encryption code: ";
inline constexpr std::string_view kCodeAgainPrompt = "Encryption code again: ";
inline constexpr std::string_view kPasswordPrompt = "Password for %s: ";
inline constexpr std::string_view kPasswordAgainPrompt = "Password again: ";
inline constexpr std::string_view kNoTerminal =
    "no terminal to ask on: give --code-file FILE or set LTPK_CODE";
inline constexpr std::string_view kNoTerminalForPassword =
    "no terminal to ask on: give --password-file FILE or --no-password";
inline constexpr std::string_view kCodeEmpty = "the encryption code is empty";
inline constexpr std::string_view kPasswordsDiffer = "the two passwords differ";

// Build.
inline constexpr std::string_view kSaveNameTakenBy =
    "save name \"%s\" of %s is already used by %s; settle it with --save-as %s=NAME";
inline constexpr std::string_view kSaveNameEmpty = "%s has no save name; give one with --save-as %s=NAME";
inline constexpr std::string_view kOutIsItem = "nothing written: %s is one of the items";
inline constexpr std::string_view kOutInsideItem = "nothing written: %s lies inside the item folder %s";
inline constexpr std::string_view kOutNotCairn =
    "nothing written: %s exists and is neither a Cairn nor a Cairn archive; give --force to replace it";
inline constexpr std::string_view kItemsRefused = "nothing written: %s of the items could not be added";

// The detail of a failed save or load, after the library's message.
inline constexpr std::string_view kFailedFile = "%s: %s";
inline constexpr std::string_view kSomeFile = "the file";
inline constexpr std::string_view kFailedRecord = "attachment %s, %s";
inline constexpr std::string_view kFailedItem = "%s: %s";
inline constexpr std::string_view kFailedSaveName = "%s: save name \"%s\": %s";
inline constexpr std::string_view kFixSaveName = "give it another save name with --save-as %s=NAME";
inline constexpr std::string_view kFixItem = "leave it out, or give a shorter URL or path";
inline constexpr std::string_view kFixFile = "check that the file is there and can be read";
// Edit.
inline constexpr std::string_view kBadRename = "--rename %s: expected OLD=NEW";
inline constexpr std::string_view kListAlone = "--list changes nothing: give it only with FILE";
inline constexpr std::string_view kCodeOptions = "--new-code-file and --decrypt exclude each other";
inline constexpr std::string_view kNoSuchSaveName = "%s: no item is saved under \"%s\"";
inline constexpr std::string_view kRenameRefused = "%s: \"%s\" cannot be the save name of \"%s\": it is empty or taken";
inline constexpr std::string_view kAddedNameTaken =
    "%s: save name \"%s\" of %s is already in the list; --remove or --rename the item that has it";
inline constexpr std::string_view kKindChanges = "%s would become a %s: give -o OUT";
inline constexpr std::string_view kKindArchive = "Cairn archive (.cra)";
inline constexpr std::string_view kKindCairn = "plain Cairn (.cr)";
inline constexpr std::string_view kCodeNeededFor = "%s: the attachments are encrypted and no code was given";

// Show.
inline constexpr std::string_view kNotCairn = "%s: %s";

// Extract and check.
inline constexpr std::string_view kNotArchive = "%s is not a Cairn archive";
inline constexpr std::string_view kNotFolder = "%s: %s";
inline constexpr std::string_view kCheckOk = "%s: ok";
inline constexpr std::string_view kCheckProblem = "%s: %s";
inline constexpr std::string_view kCodeIsWrong = "the encryption code is wrong";
inline constexpr std::string_view kUnnamedRecord = "%s: attachment %s, record %s at offset %s: not named by the document";
inline constexpr std::string_view kInTheWay = "%s: file exists";
inline constexpr std::string_view kNothingExtracted = "nothing extracted: give --force to replace the files in the way";

// Accounts.
inline constexpr std::string_view kNoAccounts = "no accounts or proxies stored";

// |pattern| with each "%s" replaced by the next of |values|, in order.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> values);
template <typename... Values>
std::string Format(std::string_view pattern, const Values&... values) {
  return Format(pattern, {std::string_view(values)...});
}

}  // namespace ltpk::cli::msg
