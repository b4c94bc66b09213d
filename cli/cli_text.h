/*
 * Keeps cairn's own wording as English constants and turns each into the user's language at the
 * moment it is read. A Text is just a pointer made by N_; converting it to a string_view runs
 * Translated, so the constants can be built at compile time, before the language is known. Format
 * then fills each %s from a list of values, and its overloads all end in the span form.
 * UseUserLanguage must run before the first text is read, since it chooses the language and tells
 * gettext where the catalogues lie; a view taken earlier keeps the wording it got.
 */
#pragma once
// Every text of the command-line program that is its own (help, usage errors,
// reports), in one table. The library's and the authoring logic's messages come
// from their own tables and are printed as they are.
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace ltpk::cli::msg {

// The message catalogue's domain: share/locale/LANG/LC_MESSAGES/cairn.mo.
inline constexpr const char* kDomain = "cairn";

// The translation of |source| in the user's language (the source itself, English,
// when there is none).
const char* Translated(const char* source);

// One of cairn's texts: English in the source, read in the user's language.
struct Text {
  // Kept as a pointer, not copied, so it must outlive each use; a string literal does. It is also
  // the key gettext looks up: change one character here and the text is read in English until the
  // catalogue's entry is changed to match.
  const char* source;
  // Implicit, so that a Text can serve both as a pattern of Format and as one of its values. Each
  // conversion is a new lookup. To hand a Text to printf, make a std::string of it first, as List
  // does with kNoAccounts: a string_view cannot go to %s.
  operator std::string_view() const { return Translated(source); }
};
// Marks a text for the catalogue (xgettext -kN_).
constexpr Text N_(const char* source) { return Text{source}; }

// The value of an environment variable, or nothing.
using EnvironmentLookup = std::function<const char*(const char*)>;
// True when the user asks for Japanese, as the window reads it (Qt's rule): the first
// language of LANGUAGE when that is set, else LC_ALL, else LC_MESSAGES, else LANG.
// Any other language is read in English.
bool IsJapaneseRequested(const EnvironmentLookup& lookup);
// Chooses the language of every text of the run by that rule, cairn's own, the
// library's rows and the system's reasons alike, whether or not the system has the
// user's locale.
void UseUserLanguage();

inline constexpr std::string_view kProgram = "cairn";

// Help.
extern const Text kProgramHelp;
// These are only declared here, so a changed help text does not rebuild every file that includes
// this one; in return, none of them can be used in a constant expression, as the texts below can.
extern const Text kBuildHelp;
extern const Text kShowHelp;
extern const Text kEditHelp;
extern const Text kExtractHelp;
extern const Text kCheckHelp;
extern const Text kAccountsHelp;

// Usage errors (exit status 2).
inline constexpr Text kUnknownOption = N_("unknown option %s");
// A second whole pattern, not a tail added to the first, so a translation can word the full
// sentence. Its %s must keep their order, though: Format knows no numbered form such as %2$s and
// would print it as it stands.
inline constexpr Text kUnknownOptionMeant = N_("unknown option %s (did you mean %s?)");
inline constexpr Text kAmbiguousOption = N_("option %s is ambiguous; possibilities: %s");
inline constexpr Text kMissingValue = N_("option %s needs a value");
inline constexpr Text kUnexpectedValue = N_("option %s takes no value");
inline constexpr Text kNoCommand = N_("no command given");
// RunAccounts uses this for its action word too: "cairn accounts drop" answers unknown command
// "drop".
inline constexpr Text kUnknownCommand = N_("unknown command \"%s\"");
inline constexpr Text kUnknownCommandMeant = N_("unknown command \"%s\" (did you mean \"%s\"?)");
inline constexpr Text kSeeHelp = N_("try \"%s --help\"");
inline constexpr Text kWrongOperands = N_("wrong number of arguments");
inline constexpr Text kNoOutput = N_("no output file: give -o OUT");
inline constexpr Text kOutputNotStreamed =
    N_("-o -: a Cairn is written to a file, not to standard output (an archive cannot be streamed); give -o OUT");
inline constexpr Text kNoName = N_("no document name: give --name NAME");
inline constexpr Text kNoItems = N_("no items: give files, folders or URLs, or - for standard input");
inline constexpr Text kBadSaveAs = N_("--save-as %s: expected ITEM=NAME");
inline constexpr Text kSaveAsUnused = N_("--save-as %s: no such item");
inline constexpr Text kGivenTwice = N_("%s can be given only once");
inline constexpr Text kStdinTwice = N_("- can be given only once");
inline constexpr Text kListsReadInputTwice = N_("standard input can be read for only one list of items");
inline constexpr Text kNullWithoutList = N_("--null needs a list of items: --files-from FILE or -");
inline constexpr Text kStandardInputTwice = N_("%s and %s cannot both be read from standard input");
inline constexpr Text kTheDocument = N_("the document");
inline constexpr Text kTheItems = N_("the items");
// The range is part of the wording, while ParsePort tests against kMaxPort: a new limit has to be
// written in both places, and in the catalogue's key.
inline constexpr Text kBadPort = N_("--port %s: expected a number from 1 to 65535");
// The upper limit is a value here, so it can change without touching the catalogue. It goes in as
// text, because Format takes only what converts to a string_view.
inline constexpr Text kBadThreads = N_("--threads %s: expected a number from 1 to %s");
// Add gives this for a name ValueNamed does not know and also for the attachment protocol, which
// the library has but an account cannot use.
inline constexpr Text kBadProtocol = N_("--protocol %s: expected ftp or http");
inline constexpr Text kNoServer = N_("no server: give --server HOST");
inline constexpr Text kPasswordOptions = N_("--password-file and --no-password exclude each other");
inline constexpr Text kProxyProtocol = N_("a proxy has no protocol");

// The GNU form of --version: program, title, version, copyright, licence.
inline constexpr Text kVersionText = N_(
    "%s (%s) %s\n%s\nLicense: %s <https://www.apache.org/licenses/LICENSE-2.0>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n");

// The progress bar: the time left ("0:12").
inline constexpr Text kTimeLeft = N_("%s left");

// The library's note of each document loaded, with -v or --verbose.
inline constexpr Text kLoadNote = N_("XML document loaded successfully");

// Writing output.
inline constexpr Text kCannotWriteOutput = N_("standard output: %s");
inline constexpr Text kWriteFailed = N_("write error");

// Reading input.
inline constexpr Text kCannotRead = N_("%s: %s");
inline constexpr Text kLineTooLong = N_("%s: line too long");
inline constexpr Text kNameTooLong = N_("%s: a name is longer than %s bytes");
inline constexpr Text kStandardInput = N_("standard input");
inline constexpr Text kStandardInputClosed = N_("standard input is closed");
inline constexpr Text kNotRegularFile = N_("%s is not a regular file");
inline constexpr Text kCannotWriteCopy = N_("%s: cannot keep a copy of the input: %s");
// One message for two causes, since a failed conversion such as Cp932Secret's yields nothing and
// not the reason. The value is printed, so for a password Add passes the word "password" in place
// of what was typed.
inline constexpr Text kNotUtf8 = N_("%s is not valid UTF-8 or cannot be written in code page 932");

// Codes and passwords.
inline constexpr Text kCodePrompt = N_("Encryption code: ");
inline constexpr Text kCodeAgainPrompt = N_("Encryption code again: ");
inline constexpr Text kNewCodePrompt = N_("New encryption code: ");
inline constexpr Text kPasswordPrompt = N_("Password for %s: ");
inline constexpr Text kPasswordAgainPrompt = N_("Password again: ");
inline constexpr Text kNoTerminal = N_("no terminal to ask on: give --code-file FILE or set LTPK_CODE");
// Its own text beside kNoTerminal because the ways out differ: a password has no environment
// variable, but it can be waived with --no-password.
inline constexpr Text kNoTerminalForPassword = N_("no terminal to ask on: give --password-file FILE or --no-password");
inline constexpr Text kCodeEmpty = N_("the encryption code is empty");
inline constexpr Text kPasswordsDiffer = N_("the two passwords differ");

// Build.
inline constexpr Text kSaveNameTakenBy = N_("save name \"%s\" of %s is already used by %s; settle it with --save-as %s=NAME");
inline constexpr Text kSaveNameEmpty = N_("%s has no save name; give one with --save-as %s=NAME");
inline constexpr Text kOutNotRegular = N_("nothing written: %s is not a regular file; give a file name with -o");
inline constexpr Text kOutIsItem = N_("nothing written: %s is one of the items");
inline constexpr Text kOutInsideItem = N_("nothing written: %s lies inside the item folder %s");
inline constexpr Text kOutNotCairn = N_("nothing written: %s exists and is neither a Cairn nor a Cairn archive; give --force to replace it");
inline constexpr Text kItemsRefused = N_("nothing written: %s of the items could not be added");

// Build from a text, and edit as a text.
inline constexpr Text kFromAlone = N_("--from takes the whole document from its text: give no items, --name, --title, --subtitle, --temp-folder or --save-as with it");
inline constexpr Text kCarryNeedsFrom = N_("--carry-from goes with --from");
inline constexpr Text kDecryptNeedsFrom = N_("--decrypt goes with --from");
inline constexpr Text kEncryptOptions = N_("--encrypt and --decrypt exclude each other");
// ObtainCode does not compare its two answers, it returns both in the Secret; ObtainPassword does
// compare, and reports kPasswordsDiffer.
inline constexpr Text kCodesDiffer = N_("the two codes differ");
inline constexpr Text kTextRefused = N_("nothing written: %s: %s");
// gettext finds a translation by the English alone, so the texts spelled "%s: %s", among them
// kCannotRead, kFailedItem, kCheckProblem and kSourceLine, share one catalogue entry. None of them
// can be translated differently from the rest unless its English is changed first.
inline constexpr Text kValueRefused = N_("%s: %s");
inline constexpr Text kJsonEditAlone = N_("--json-edit changes the whole document: give no --name, --title, --subtitle, --add, --remove, --rename or --list with it");
inline constexpr Text kEditorFailed = N_("the editor %s ended with status %s: %s left as it was");
inline constexpr Text kEditorNotRun = N_("the editor %s cannot be run: %s");
inline constexpr Text kEditUnchanged = N_("no change: %s left as it was");
inline constexpr Text kEditAbandoned = N_("edit abandoned: %s left as it was");
// This text and the next begin with the program's name themselves; printed through something that
// adds the name, it would appear twice.
inline constexpr Text kEditRefused = N_("cairn: the text was refused: %s");
inline constexpr Text kEditHowTo = N_("cairn: correct it and save to write %s, or leave it unsaved to change nothing");

// The detail of a failed save or load, after the library's message.
inline constexpr Text kFailedFile = N_("%s: %s");
inline constexpr Text kSomeFile = N_("the file");
inline constexpr Text kFailedRecord = N_("attachment %s, %s");
// Where in an archive the library found what it reports: record (from 1), offset, reason.
inline constexpr Text kReasonInRecordAt = N_("record %s at offset %s: %s");
// Format cannot leave a part out: kReasonInRecordAt given only "3" and "bad length" would print
// "record 3 at offset bad length: %s". Hence a pattern for each case, this one without an offset
// and the next without a record.
inline constexpr Text kReasonInRecord = N_("record %s: %s");
inline constexpr Text kReasonAt = N_("at offset %s: %s");
inline constexpr Text kFailedItem = N_("%s: %s");
inline constexpr Text kFailedSaveName = N_("%s: save name \"%s\": %s");
inline constexpr Text kFixSaveName = N_("give it another save name with --save-as %s=NAME");
inline constexpr Text kFixItem = N_("leave it out, or give a shorter URL or path");
inline constexpr Text kFixFile = N_("check that the file is there and can be read");
// Edit.
inline constexpr Text kBadRename = N_("--rename %s: expected OLD=NEW");
inline constexpr Text kListAlone = N_("--list changes nothing: give it only with FILE");
inline constexpr Text kCodeOptions = N_("--new-code-file and --decrypt exclude each other");
inline constexpr Text kNoSuchSaveName = N_("%s: no item is saved under \"%s\"");
inline constexpr Text kRenameNotText = N_("%s: --rename %s: the new name is not valid text");
inline constexpr Text kRenameEmpty = N_("%s: --rename %s: the new name is empty");
// The three values are the file, the rename and the byte limit, in that order. The doubled
// backslash is C++ spelling; one is printed.
inline constexpr Text kRenameNotCarried = N_("%s: --rename %s: an archive cannot carry that name: a save name is a plain file name of at most %s bytes in UTF-8, without control characters, \\, / or :, and not . or ..");
inline constexpr Text kRenameTaken = N_("%s: --rename %s: \"%s\" is already the save name of another item");
inline constexpr Text kAddedNameTaken = N_("%s: save name \"%s\" of %s is already in the list; --remove or --rename the item that has it");
inline constexpr Text kKindChanges = N_("%s would become a %s: give -o OUT");
inline constexpr Text kInPlaceNeedsFile = N_("%s cannot be replaced: give -o OUT");
inline constexpr Text kKindArchive = N_("Cairn archive (.cra)");
inline constexpr Text kKindCairn = N_("plain Cairn (.cr)");
inline constexpr Text kCodeOpensSome = N_("%s: the code opens some of the attachments, but not these: %s");
inline constexpr Text kCodeNeededFor = N_("%s: the attachments are encrypted and no code was given");
inline constexpr Text kSettingsUnread = N_("warning: %s: %s; none of its settings is used");
inline constexpr Text kBadThreadsSetting = N_("warning: %s: [archive] Threads=%s is not a thread count from 1 to %s; every core is used");
inline constexpr Text kStoreUnreadable = N_("the account and proxy store cannot be read");
// A value, not a message: it stands where kSecretHoldsNul otherwise has the name of the input the
// secret was read from.
inline constexpr Text kTheTerminal = N_("the answer typed on the terminal");
inline constexpr Text kSecretHoldsNul = N_("%s: holds a NUL byte, which a code or password cannot carry");
inline constexpr Text kNotWritableNeedsForce = N_("%s: you may not write it; give --force to replace it anyway");
inline constexpr Text kChangedWhileEdited = N_("%s changed while it was being edited; nothing was written");
inline constexpr Text kRecordsDropped = N_("%s: not carried into the new file, as the document does not name them: %s");

// Show.
inline constexpr Text kNotCairn = N_("%s: %s");

// Extract and check.
inline constexpr Text kNotArchive = N_("%s is not a Cairn archive");
inline constexpr Text kNotFolder = N_("%s: %s");
inline constexpr Text kCheckOk = N_("%s: ok");
inline constexpr Text kCheckProblem = N_("%s: %s");
inline constexpr Text kCodeIsWrong = N_("the encryption code is wrong");
inline constexpr Text kUnnamedRecord = N_("%s: attachment %s, record %s at offset %s: not named by the document");
inline constexpr Text kInTheWay = N_("%s: file exists");
inline constexpr Text kNothingExtracted = N_("nothing extracted: give --force to replace the files in the way");
inline constexpr Text kExtractDiskFull = N_("the disk of the folder is full; nothing was extracted");
inline constexpr Text kExtractNameTooLong = N_("a name is too long for the folder; nothing was extracted");
inline constexpr Text kExtractFileAppeared = N_("a file appeared in the folder during the extraction; nothing was extracted");
inline constexpr Text kExtractNotWritten = N_("the folder cannot take the files; nothing was extracted");
// Five values: file, attachment, record, the restored length and the recorded one. All are passed
// as string views, so the compiler does not notice two that change places.
inline constexpr Text kSizeDisagrees =
    N_("%s: warning: attachment %s, record %s: restores to %s bytes, the document records %s");

// Accounts.
inline constexpr Text kNoAccounts = N_("no accounts or proxies stored");

// Check of sources.
inline constexpr Text kNeedsSources = N_("%s is given only with --sources");
inline constexpr Text kBadJobs = N_("--jobs %s: expected a number from 1 to %s");
inline constexpr Text kBadTimeout = N_("--timeout %s: expected a number of seconds from 1 to %s");
inline constexpr Text kNoSources = N_("%s: no HTTP or FTP sources");
inline constexpr Text kNoSuchProxy = N_("--proxy %s: no such proxy in the store");
inline constexpr Text kProxyUnreachable = N_("proxy %s cannot be reached: %s");
inline constexpr Text kSourceLine = N_("%s: %s");
inline constexpr Text kSourceOk = N_("ok");
inline constexpr Text kSourceOkSize = N_("ok, %s bytes");
inline constexpr Text kSourceOkSizeTime = N_("ok, %s bytes, %s");
inline constexpr Text kSourceOkMatches = N_("ok, %s names match");
// The first value may itself be a finished text: Format does not look for %s in what it inserts,
// so "ok, 120 bytes" gives "ok, 120 bytes (redirected 2 times: ...)".
inline constexpr Text kSourceRedirected = N_("%s (redirected %s times: %s)");
inline constexpr Text kSourceLoginRefused = N_("login refused for account %s");
inline constexpr Text kSourceAnonymousRefused = N_("anonymous login refused");
inline constexpr Text kSourceNoAccount = N_("account %s is not in the store");
inline constexpr Text kSourceTimedOut = N_("timed out after %s s");
inline constexpr Text kSourceNoHost = N_("no such host");
inline constexpr Text kSourceNoConnection = N_("no connection: %s");
inline constexpr Text kSourceTooManyRedirects = N_("more than %s redirects");
inline constexpr Text kSourceNotListed = N_("nothing in the folder's listing matches %s");
inline constexpr Text kSourceNoServer = N_("the source names no server");
inline constexpr Text kSourceProxyFailed = N_("the proxy cannot be reached: %s");
inline constexpr Text kSourceStopped = N_("not asked: the check was stopped");
inline constexpr Text kSourceFailed = N_("failed: %s");
inline constexpr Text kSourcesFailed = N_("%s of %s files did not answer");

// |pattern| with each "%s" replaced by the next of |values|, in order.
std::string Format(std::string_view pattern, std::span<const std::string_view> values);
inline std::string Format(std::string_view pattern, std::initializer_list<std::string_view> values) {
  // The span has to be built here: passing |values| on as it is would choose this same overload
  // again, without end. The list's views last until the call returns, and Format copies them into
  // a new string.
  return Format(pattern, std::span<const std::string_view>(values.begin(), values.size()));
}
// Takes whatever a string_view can be built from: a std::string, a literal, or a Text, which is
// translated here. A number must be made text first, or this does not compile. Too few values
// leave the last %s standing and surplus ones are dropped; neither is reported.
template <typename... Values>
std::string Format(std::string_view pattern, const Values&... values) {
  // The braces pick the initializer_list overload, as the template's own parameters cannot be
  // deduced from them. The views point into the caller's arguments, temporaries included, which
  // last until the full expression ends.
  return Format(pattern, {std::string_view(values)...});
}

}  // namespace ltpk::cli::msg
