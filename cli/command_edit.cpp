// cairn edit: the window's Open, a few changes, and its Save, from the command line.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/authoring/carried_code.h"
#include "app/authoring/document_build.h"
#include "app/authoring/document_open.h"
#include "app/authoring/item_list.h"
#include "app/authoring/item_text.h"
#include "app/authoring/library_session.h"
#include "cli/batched_output.h"
#include "cli/cairn_file.h"
#include "cli/cli_text.h"
#include "cli/code_source.h"
#include "cli/commands.h"
#include "cli/failure_report.h"
#include "cli/input_copy.h"
#include "cli/json_edit.h"
#include "cli/library_reader.h"
#include "cli/printable.h"
#include "cli/progress_bar.h"
#include "cli/standard_input.h"
#include "cli/terminal.h"
#include "cli/terminal_interface.h"

namespace ltpk::cli {
namespace {

constexpr std::string_view kCommand = "edit";

constexpr CommandOption kOptions[] = {
    {"output", 'o', true},    {"name", 0, true},          {"title", 0, true},     {"subtitle", 0, true},
    {"add", 0, true},         {"remove", 0, true},        {"rename", 0, true},    {"list", 0, false},
    {"code-file", 0, true},   {"new-code-file", 0, true}, {"decrypt", 0, false},  {"quiet", 'q', false},
    {"force", 'f', false},
    {"json-edit", 0, false},
};

// --list changes nothing, so it goes with no option that changes something.
constexpr Exclusion kExclusions[] = {
    {"new-code-file", "decrypt", msg::kCodeOptions}, {"list", "output", msg::kListAlone},
    {"list", "name", msg::kListAlone},               {"list", "title", msg::kListAlone},
    {"list", "subtitle", msg::kListAlone},           {"list", "add", msg::kListAlone},
    {"list", "remove", msg::kListAlone},             {"list", "rename", msg::kListAlone},
    {"list", "new-code-file", msg::kListAlone},      {"list", "decrypt", msg::kListAlone},
    {"json-edit", "name", msg::kJsonEditAlone},      {"json-edit", "title", msg::kJsonEditAlone},
    {"json-edit", "subtitle", msg::kJsonEditAlone},  {"json-edit", "add", msg::kJsonEditAlone},
    {"json-edit", "remove", msg::kJsonEditAlone},    {"json-edit", "rename", msg::kJsonEditAlone},
    {"json-edit", "list", msg::kJsonEditAlone},
};

// The index of the entry saved under the UTF-8 |saveName|, or the list's size.
std::size_t FindSaveName(const ItemList& list, const std::string& saveName) {
  // A name with no CP932 form leaves this empty, the loop does not start, and the result is the
  // list's size, the same as for a name that is not there.
  const std::optional<std::string> cp932 = Cp932(saveName);
  for (std::size_t i = 0; cp932 && i < list.size(); ++i)
    if (list.at(i).saveName == *cp932) return i;
  return list.size();
}

// Whether the mode of the file at |path| lets the user write it (missing: nothing
// is replaced). Root may write anything: a file no one may write counts as not writable.
bool ModeLetsWrite(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return true;
  if (geteuid() == 0) return (status.st_mode & 0222) != 0;
  return access(path.c_str(), W_OK) == 0 || errno != EACCES;
}

// The file an edit without -o replaces: the one a link names, not the link
// (/dev/stdin, a link in a user's folder), which stays as it is.
std::string InPlaceTarget(const std::string& path) {
  struct stat status {};
  // lstat looks at the link itself, where stat would already have followed it. A path that cannot
  // be looked at is returned as given, like one that is no link.
  if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
  // With a null buffer realpath allocates the result with malloc, so free has to release it. A
  // link that does not resolve falls back to the path as given.
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : path;
}

// Each item's save name and source on a line of its own.
void PrintItems(const std::vector<ItemEntry>& items) {
  BatchedOutput out(stdout);
  for (const ItemEntry& entry : items) {
    std::string& text = out.text();
    text += entry.SaveNameUtf8();
    text += '\t';
    text += entry.SourceUtf8();
    text += '\n';
    out.Gathered();
  }
}

// Renames entry |at| of |list| to the UTF-8 |to| given in --rename |pair|; false,
// told with the cause, when the name is no text, cannot be carried, is empty or taken.
bool RenameChecked(ItemList& list, std::size_t at, const std::string& file, const std::string& pair,
                   const std::string& to) {
  const std::string shown = Printable(pair);
  const std::optional<std::string> cp932 = Cp932(to);
  if (!cp932) {
    PrintError(msg::Format(msg::kRenameNotText, file, shown));
    return false;
  }
  const ItemEntry& entry = list.at(at);
  const bool attachment = entry.serviceType == kServiceFile || entry.IsCarried();
  if (cp932->empty()) {
    PrintError(msg::Format(msg::kRenameEmpty, file, shown));
    return false;
  }
  if (attachment && !ltclib::IsCarriableEntryName(*cp932)) {
    PrintError(msg::Format(msg::kRenameNotCarried, file, shown, std::to_string(LTC_FILE_NAME_BYTES)));
    return false;
  }
  if (!list.RenameAt(at, *cp932)) {
    PrintError(msg::Format(msg::kRenameTaken, file, shown, Printable(to)));
    return false;
  }
  return true;
}

// --remove, --rename and --add on |list|, in that order; false, told, on the first that fails.
bool ChangeItems(const Arguments& args, const std::string& file, ItemList& list, TerminalInterface& ui) {
  for (const std::string& name : args.Values("remove")) {
    const std::size_t at = FindSaveName(list, name);
    if (at == list.size()) {
      PrintError(msg::Format(msg::kNoSuchSaveName, file, name));
      return false;
    }
    list.RemoveAt(at);
  }
  for (const std::string& pair : args.Values("rename")) {
    const std::size_t equals = pair.find('=');
    const std::string from = pair.substr(0, equals), to = pair.substr(equals + 1);
    const std::size_t at = FindSaveName(list, from);
    if (at == list.size()) {
      PrintError(msg::Format(msg::kNoSuchSaveName, file, from));
      return false;
    }
    if (!RenameChecked(list, at, file, pair, to)) return false;
  }
  for (const std::string& given : args.Values("add")) {
    const std::size_t before = list.size();
    ui.SetCurrentItem(given);
    const std::string text = AbsoluteItem(given);
    const bool added = !RefusedAsUncarried(text, given) && list.AddItem(text);
    ui.SetCurrentItem({});
    if (!added) return false;
    for (std::size_t i = before; i < list.size(); ++i) {
      if (!list.at(i).saveName.empty() && list.IsSaveNameUnique(list.at(i).saveName, i)) continue;
      PrintError(msg::Format(msg::kAddedNameTaken, file, list.at(i).SaveNameUtf8(), list.at(i).SourceUtf8()));
      return false;
    }
  }
  return true;
}

// Tells which records of the opened archive its document does not name: the
// new file holds only what the document names.
void TellDroppedRecords(const CairnFile& file, const std::vector<ItemEntry>& opened) {
  std::unordered_set<std::string> named;
  for (const ItemEntry& entry : opened)
    if (entry.IsCarried()) named.insert(Utf8(entry.carried->name));
  std::string dropped;
  for (const std::string& name : file.names)
    if (!named.contains(name)) dropped += (dropped.empty() ? "" : ", ") + Printable(name);
  if (!dropped.empty()) PrintError(msg::Format(msg::kRecordsDropped, file.path, dropped));
}

// When the code |code| was refused: if it opens some of the encrypted records of
// |file| but not all, one message names those it does not open; true then.
bool TellRecordsTheCodeMisses(const CairnFile& file, const std::optional<ltclib::SecretText>& code) {
  if (!file.archive || !code) return false;
  const std::optional<ltclib::SecretText> key = ltclib::Utf8ToCp932Secret(*code);
  if (!key || key->empty()) return false;
  std::vector<std::size_t> encrypted;
  std::vector<long long> offsets;
  for (std::size_t i = 0; i < file.records.size(); ++i) {
    if (!file.records[i].encrypted) continue;
    encrypted.push_back(i);
    offsets.push_back(file.records[i].offset);
  }
  const std::vector<int> results = ltclib::TestArchiveCodes(file.cp932, offsets, *key);
  std::string missed;
  bool opensAny = false;
  for (std::size_t k = 0; k < results.size(); ++k) {
    const bool opens = results[k] == LTC_RECORD_SOUND;
    opensAny = opensAny || opens;
    if (!opens) missed += (missed.empty() ? "" : ", ") + Printable(file.names[encrypted[k]]);
  }
  if (!opensAny || missed.empty()) return false;
  PrintError(msg::Format(msg::kCodeOpensSome, file.path, missed));
  return true;
}

// The code options on |fields|; false, told, when the opened archive's code is needed and unknown.
bool SettleCodes(const Arguments& args, const OpenedDocument& opened, const TerminalInterface& ui,
                 DocumentFields& fields) {
  if (CarriesEncrypted(opened.items) && fields.openedCode.empty()) {
    // A code that was given and refused has been told already.
    if (!ui.givenCode()) PrintError(msg::Format(msg::kCodeNeededFor, opened.path));
    return false;
  }
  if (args.Has("decrypt")) {
    fields.encrypt = false;
    fields.code = ltclib::SecretText();
    fields.confirmation = ltclib::SecretText();
  } else if (const std::optional<std::string> codeFile = args.Value("new-code-file")) {
    std::string failure;
    const std::optional<ltclib::SecretText> code = ReadSecret(*codeFile, msg::kNewCodePrompt, &failure);
    if (!code || code->empty()) {
      PrintError(code ? std::string(msg::kCodeEmpty) : failure);
      return false;
    }
    fields.encrypt = true;
    fields.code = fields.confirmation = *code;
  }
  return true;
}

// The usage errors of the operands, of --rename and of the output: the status to
// end with when one is found.
std::optional<int> RefusedOptions(const Arguments& args) {
  if (args.operands().size() != 1) return UsageError(kCommand, msg::kWrongOperands);
  for (const std::string& pair : args.Values("rename"))
    if (pair.find('=') == std::string::npos || pair.front() == '=')
      return UsageError(kCommand, msg::Format(msg::kBadRename, pair));
  const std::string& given = args.operands().front();
  const std::optional<std::string> output = args.Value("output");
  if (output && *output == kStandardInputName) return UsageError(kCommand, msg::kOutputNotStreamed);
  if (!output && !args.Has("list") && NeedsCopy(given))
    return UsageError(kCommand, msg::Format(msg::kInPlaceNeedsFile, InputName(given)));
  if (const auto clash = StandardInputClash({{msg::kTheDocument, given},
                                             {"--code-file", args.Value("code-file")},
                                             {"--new-code-file", args.Value("new-code-file")}}))
    return UsageError(kCommand, *clash);
  return std::nullopt;
}

// What the library opens: the copy when the input could not be opened by its name.
const std::string& OpenedPath(const CairnFile& file) { return file.copy ? file.copy->path() : file.path; }

// The file an edit of |file| saves a document of the |archive| kind to: -o's, or
// without -o the file itself, replaced as it is named; it keeps its kind then
// (nothing, told, when it would change).
std::optional<std::string> TargetFor(const std::optional<std::string>& output, const CairnFile& file, bool archive) {
  if (!output && archive != file.archive) {
    UsageError(kCommand, msg::Format(msg::kKindChanges, file.path, archive ? msg::kKindArchive : msg::kKindCairn));
    return std::nullopt;
  }
  return output ? WithCairnExtension(*output, archive) : InPlaceTarget(file.path);
}

// The fields of |opened| with the name, title and subtitle the options give.
DocumentFields EditedFields(const Arguments& args, const OpenedDocument& opened) {
  DocumentFields fields = opened.fields;
  if (const auto name = args.Value("name")) fields.name = *name;
  if (const auto title = args.Value("title")) fields.title = *title;
  if (const auto subtitle = args.Value("subtitle")) {
    fields.useSubtitle = true;
    fields.subtitle = *subtitle;
  }
  return fields;
}

// The edit through the list: |file| opened as the window opens it, listed (--list)
// or changed as the options say and saved; |tellFailure| tells why a save failed.
// The exit status.
int EditItems(const Arguments& args, const CairnFile& file, LibrarySession& session,
              const std::function<void()>& tellFailure) {
  const bool listOnly = args.Has("list");
  TerminalInterface ui;
  ui.SetCodeFile(args.Value("code-file"));
  ui.SetCodeRefusalTeller([&] { return TellRecordsTheCodeMisses(file, ui.givenCode()); });
  std::optional<OpenedDocument> opened =
      OpenCairnFile(OpenedPath(file), session.link(), ui, listOnly ? OpenCode::kLeave : OpenCode::kAsk,
                    UnnamedRecords::kLeaveOut, &file.probed);
  if (!opened) {
    ui.PrintLastDetail();
    return kExitFailure;
  }
  if (listOnly) {
    PrintItems(opened->items);
    return kExitOk;
  }
  ItemList list(ui);
  list.ReplaceAll(opened->items);
  DocumentFields fields = EditedFields(args, *opened);
  if (!SettleCodes(args, *opened, ui, fields) || !ChangeItems(args, file.path, list, ui)) return kExitFailure;

  const std::optional<std::string> target = TargetFor(args.Value("output"), file, HasAttachments(list.entries()));
  if (!target) return kExitUsage;
  TellDroppedRecords(file, opened->items);
  // Its folder may let a rename replace a file the user may not write: only when asked to.
  if (!args.Has("force") && !ModeLetsWrite(*target)) {
    PrintError(msg::Format(msg::kNotWritableNeedsForce, PrintablePath(*target)));
    return kExitFailure;
  }
  bool saved = false;
  {
    const ProgressBar progress(ShouldDrawProgress(args.Has("quiet")));
    saved = BuildAndSave(fields, list.entries(), session.link(), ui, {.path = *target, .rule = SavePath::kExact});
  }
  if (!saved) {
    tellFailure();
    return kExitFailure;
  }
  std::printf("%s\n", PrintablePath(*target).c_str());
  return kExitOk;
}

}  // namespace

int RunEdit(std::span<const std::string> words) {
  int status = kExitOk;
  const std::optional<Arguments> args = ParseCommand(words, kOptions, kCommand, msg::kEditHelp, &status, kExclusions);
  if (!args) return status;
  if (const std::optional<int> refused = RefusedOptions(*args)) return *refused;
  const std::string& given = args->operands().front();
  const std::optional<std::string> output = args->Value("output");
  // An edit in place holds the file from before it is read until it is replaced.
  std::optional<ltclib::EditLock> lock;
  if (!output && !args->Has("list")) {
    lock = ltclib::EditLock::Take(InPlaceTarget(given));
    if (!lock) {
      PrintError(msg::Format(msg::kCannotRead, given, std::strerror(errno)));
      return kExitFailure;
    }
  }
  const std::unique_ptr<LibrarySession> session = OpenSession();
  if (!session) return kExitFailure;
  // The probe loads an archive's document into the session as it reads the archive.
  const std::optional<CairnFile> file = ProbeCairnInput(given, session.get());
  if (!file) return kExitFailure;
  const auto tellFailure = [&] {
    if (lock && !lock->Unchanged()) PrintError(msg::Format(msg::kChangedWhileEdited, file->path));
    else PrintFailureDetail();
  };
  if (args->Has("json-edit")) {
    const auto targetFor = [&](bool archive) { return TargetFor(output, *file, archive); };
    return EditAsText(*args, *file, OpenedPath(*file), *session, targetFor, tellFailure);
  }
  return EditItems(*args, *file, *session, tellFailure);
}

}  // namespace ltpk::cli
