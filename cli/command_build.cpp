// cairn build: the window's Save from the command line.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/authoring/document_build.h"
#include "app/authoring/item_list.h"
#include "app/authoring/item_text.h"
#include "app/authoring/library_session.h"
#include "cli/build_from_text.h"
#include "cli/cairn_file.h"
#include "cli/cli_text.h"
#include "cli/code_source.h"
#include "cli/commands.h"
#include "cli/failure_report.h"
#include "cli/input_copy.h"
#include "cli/library_reader.h"
#include "cli/name_list.h"
#include "cli/output_check.h"
#include "cli/printable.h"
#include "cli/progress_bar.h"
#include "cli/standard_input.h"
#include "cli/terminal.h"
#include "cli/terminal_interface.h"
#include "cli/thread_option.h"

namespace ltpk::cli {
namespace {

constexpr std::string_view kCommand = "build";

constexpr CommandOption kOptions[] = {
    {"output", 'o', true},  {"name", 0, true},       {"title", 0, true},     {"subtitle", 0, true},
    {"temp-folder", 0, false}, {"encrypt", 0, false}, {"code-file", 0, true}, {"save-as", 0, true},
    {"force", 'f', false},     {"quiet", 'q', false}, kThreadsOption,  {"from", 0, true},
    {"carry-from", 0, true},   {"decrypt", 0, false},     {"files-from", 'T', true}, {"null", 0, false},
};

constexpr Exclusion kExclusions[] = {{"encrypt", "decrypt", msg::kEncryptOptions}};

// One item: the text AddItem takes, and the text the user gave, for messages.
struct Item {
  std::string text;
  std::string given;
};

// Items as the user named them, by the text AddItem takes.
using GivenNames = std::map<std::string, std::string>;
// The save names --save-as asks for, by the text AddItem takes.
using SaveNames = std::map<std::string, std::string>;

std::string Shown(const GivenNames& given, const std::string& text) {
  const auto it = given.find(text);
  return it == given.end() ? text : it->second;
}

// The items of the command line in order, "-" replaced by the names on standard
// input, then the names of each --files-from FILE. False, told, when a list
// cannot be read.
bool CollectItems(const Arguments& args, std::vector<Item>* items) {
  const NameEnd end = args.Has("null") ? NameEnd::kNul : NameEnd::kLineFeed;
  std::vector<std::string> names;
  std::string error;
  const auto addList = [&](const std::string& path) {
    if (path == kStandardInputName && StandardInputClosed()) {
      PrintError(msg::kStandardInputClosed);
      return false;
    }
    names.clear();
    if (!ReadNameFile(path, end, &names, &error)) {
      PrintError(error);
      return false;
    }
    for (std::string& name : names) items->push_back({AbsoluteItem(name), std::move(name)});
    return true;
  };
  for (const std::string& operand : args.operands()) {
    if (operand != kStandardInputName) {
      items->push_back({AbsoluteItem(operand), operand});
    } else if (!addList(operand)) {
      return false;
    }
  }
  for (const std::string& list : args.Values("files-from"))
    if (!addList(list)) return false;
  return true;
}

// Reports every entry whose save name is empty or taken by an earlier entry; true when there is none.
bool SaveNamesSettled(const ItemList& list, const GivenNames& given) {
  bool settled = true;
  std::unordered_map<std::string_view, std::size_t> first;  // save name -> its first entry
  first.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ItemEntry& entry = list.at(i);
    const std::string source = Shown(given, entry.SourceUtf8());
    if (entry.saveName.empty()) {
      PrintError(msg::Format(msg::kSaveNameEmpty, source, source));
      settled = false;
      continue;
    }
    const auto [earlier, isFirst] = first.try_emplace(entry.saveName, i);
    if (isFirst) continue;
    PrintError(msg::Format(msg::kSaveNameTakenBy, entry.SaveNameUtf8(), source,
                           Shown(given, list.at(earlier->second).SourceUtf8()), source));
    settled = false;
  }
  return settled;
}

// The local files of the list and the local folders the user named (UTF-8).
std::vector<std::string> LocalItems(const ItemList& list, const std::vector<Item>& items) {
  std::vector<std::string> local;
  for (const ItemEntry& entry : list.entries())
    if (entry.serviceType == kServiceFile) local.push_back(Utf8(entry.object));
  for (const Item& item : items) {
    struct stat status {};
    if (!HasUrlScheme(item.text) && stat(item.text.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
      local.push_back(item.given);
  }
  return local;
}

// The item of the list whose text of the document is |cp932|, as the user gave it.
ItemLookup FindListItem(const ItemList& list, const GivenNames& given, std::string_view cp932) {
  for (const ItemEntry& entry : list.entries()) {
    const std::string shown = Shown(given, entry.SourceUtf8());
    if (entry.saveName == cp932) return {shown, true};
    if (entry.object == cp932 || entry.server == cp932) return {shown, false};
  }
  return {};
}

// The usage errors of the output and of where the items come from, and the
// threads option applied: the status to end with when one is found.
std::optional<int> RefusedOptions(const Arguments& args) {
  const std::optional<std::string> output = args.Value("output");
  if (!output || output->empty()) return UsageError(kCommand, msg::kNoOutput);
  if (*output == kStandardInputName) return UsageError(kCommand, msg::kOutputNotStreamed);
  const std::vector<std::string> lists = args.Values("files-from");
  if (args.operands().empty() && lists.empty()) return UsageError(kCommand, msg::kNoItems);
  const std::size_t dashes =
      static_cast<std::size_t>(std::count(args.operands().begin(), args.operands().end(), kStandardInputName));
  if (dashes > 1) return UsageError(kCommand, msg::kStdinTwice);
  // The list that reads standard input, when one does.
  std::optional<std::string> listOnInput;
  if (dashes > 0) listOnInput = std::string(kStandardInputName);
  for (const std::string& list : lists) {
    if (!ReadsStandardInput(list)) continue;
    if (listOnInput) return UsageError(kCommand, msg::kListsReadInputTwice);
    listOnInput = list;
  }
  if (args.Has("null") && dashes == 0 && lists.empty()) return UsageError(kCommand, msg::kNullWithoutList);
  int status = kExitOk;
  if (!ApplyThreadsOption(args, kCommand, &status)) return status;
  if (const auto clash =
          StandardInputClash({{msg::kTheItems, listOnInput}, {"--code-file", args.Value("code-file")}}))
    return UsageError(kCommand, *clash);
  return std::nullopt;
}

// Each --save-as ITEM=NAME into |saveNames| (by the text AddItem takes) and the
// item as given into |given|; the status to end with when one is malformed.
std::optional<int> ReadSaveNames(const Arguments& args, SaveNames* saveNames, GivenNames* given) {
  // The last "=" parts ITEM from NAME: URLs hold "=" more often than save names.
  for (const std::string& pair : args.Values("save-as")) {
    const std::size_t equals = pair.rfind('=');
    if (equals == std::string::npos || equals == 0) return UsageError(kCommand, msg::Format(msg::kBadSaveAs, pair));
    const std::string item = AbsoluteItem(pair.substr(0, equals));
    (*saveNames)[item] = pair.substr(equals + 1);
    (*given)[item] = pair.substr(0, equals);
  }
  return std::nullopt;
}

// Intake, item by item, as the window's list takes them; the count of the items
// refused.
int TakeItems(const std::vector<Item>& items, const GivenNames& given, TerminalInterface& ui, ItemList& list) {
  int refused = 0;
  for (const Item& item : items) {
    const std::size_t before = list.size();
    ui.SetCurrentItem(item.given);
    if (RefusedAsUncarried(item.text, item.given) || !list.AddItem(item.text)) ++refused;
    // A --save-as that no conflict asked for renames the item as the Edit command does.
    for (std::size_t i = before; i < list.size(); ++i) {
      const std::string source = list.at(i).SourceUtf8();
      const std::string* wanted = ui.SaveNameFor(source);
      if (!wanted || ui.Answered(source) || list.at(i).SaveNameUtf8() == *wanted) continue;
      ui.SetCurrentItem(Shown(given, source));
      if (!list.EditItem(i)) ++refused;
    }
  }
  ui.SetCurrentItem({});
  return refused;
}

// The status to end with when the list cannot be saved: a --save-as that names
// no item, |refused| items, or save names that are empty or taken.
std::optional<int> RefusedList(const ItemList& list, const GivenNames& given, const TerminalInterface& ui,
                               int refused) {
  std::vector<std::string> sources;
  for (const ItemEntry& entry : list.entries()) sources.push_back(entry.SourceUtf8());
  for (const std::string& unused : ui.UnusedSaveNames(sources))
    return UsageError(kCommand, msg::Format(msg::kSaveAsUnused, Shown(given, unused)));
  const bool settled = SaveNamesSettled(list, given);
  if (refused > 0) PrintError(msg::Format(msg::kItemsRefused, std::to_string(refused)));
  if (refused > 0 || !settled) return kExitFailure;
  return std::nullopt;
}

// The document's fields from the options, the code read when one is asked for;
// nothing, told, when no code can be had.
std::optional<DocumentFields> FieldsOf(const Arguments& args, const std::string& name) {
  DocumentFields fields;
  fields.name = name;
  fields.title = args.Value("title").value_or("");
  if (const auto subtitle = args.Value("subtitle")) {
    fields.useSubtitle = true;
    fields.subtitle = *subtitle;
  }
  fields.temporaryFolder = args.Has("temp-folder");
  fields.encrypt = args.Has("encrypt") || args.Has("code-file");
  if (!fields.encrypt) return fields;
  std::string failure;
  const std::optional<Secret> code = ObtainCode(args.Value("code-file"), true, &failure);
  if (!code) {
    PrintError(failure);
    return std::nullopt;
  }
  // An empty code would save the attachments in clear, which is not what was asked.
  if (code->text.empty() && code->confirmation.empty()) {
    PrintError(msg::kCodeEmpty);
    return std::nullopt;
  }
  fields.code = code->text;
  fields.confirmation = code->confirmation;
  return fields;
}

}  // namespace

int RunBuild(std::span<const std::string> words) {
  int status = kExitOk;
  const std::optional<Arguments> args =
      ParseCommand(words, kOptions, kCommand, msg::kBuildHelp, &status, kExclusions);
  if (!args) return status;
  if (args->Has("from")) return BuildFromText(*args);
  if (args->Has("carry-from")) return UsageError(kCommand, msg::kCarryNeedsFrom);
  if (args->Has("decrypt")) return UsageError(kCommand, msg::kDecryptNeedsFrom);
  if (const std::optional<int> refused = RefusedOptions(*args)) return *refused;
  SaveNames saveNames;
  GivenNames given;
  if (const std::optional<int> refused = ReadSaveNames(*args, &saveNames, &given)) return *refused;
  const std::optional<std::string> name = args->Value("name");
  if (!name || name->empty()) return UsageError(kCommand, msg::kNoName);

  std::vector<Item> items;
  if (!CollectItems(*args, &items)) return kExitFailure;
  if (items.empty()) return UsageError(kCommand, msg::kNoItems);
  for (const Item& item : items) given[item.text] = item.given;

  const std::unique_ptr<LibrarySession> session = OpenSession();
  if (!session) return kExitFailure;
  TerminalInterface ui(saveNames);
  ItemList list(ui);
  const int refused = TakeItems(items, given, ui, list);
  if (const std::optional<int> unfit = RefusedList(list, given, ui, refused)) return *unfit;
  const std::string output = *args->Value("output");
  const std::string target = WithCairnExtension(output, HasAttachments(list.entries()));
  if (!OutputMayBeWritten(output, target, LocalItems(list, items), args->Has("force"))) return kExitFailure;
  const std::optional<DocumentFields> fields = FieldsOf(*args, *name);
  if (!fields) return kExitFailure;

  bool saved = false;
  {
    const ProgressBar progress(ShouldDrawProgress(args->Has("quiet")));
    saved = BuildAndSave(*fields, list.entries(), session->link(), ui, {.path = target});
  }
  if (!saved) {
    PrintFailureDetail([&](std::string_view cp932) { return FindListItem(list, given, cp932); });
    return kExitFailure;
  }
  std::printf("%s\n", PrintablePath(target).c_str());
  return kExitOk;
}

}  // namespace ltpk::cli
