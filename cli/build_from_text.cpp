/*
 * Turns a JSON text into a saved document: it checks the options, reads the text, loads it into a
 * library session and hands the session to SaveDocumentText with the choices gathered in a
 * TextSave. Option conflicts are settled before any input is read, and an archive to carry from is
 * opened in the same session before the text is loaded. The load must precede the save settings,
 * since it decides whether the result is an archive.
 */
#include "cli/build_from_text.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/authoring/document_build.h"
#include "app/authoring/library_save.h"
#include "app/authoring/library_session.h"
#include "cli/cairn_file.h"
#include "cli/cli_text.h"
#include "cli/code_source.h"
#include "cli/commands.h"
#include "cli/document_text_save.h"
#include "cli/output_check.h"
#include "cli/printable.h"
#include "cli/progress_bar.h"
#include "cli/standard_input.h"
#include "cli/terminal.h"
#include "cli/terminal_interface.h"
#include "cli/text_file.h"
#include "cli/thread_option.h"

namespace ltpk::cli {
namespace {

constexpr std::string_view kCommand = "build";

// Options of build that give what the text gives.
constexpr std::string_view kListOptions[] = {"name", "title", "subtitle", "temp-folder", "save-as"};

}  // namespace

int BuildFromText(const Arguments& args) {
  // Read without a check, so the caller must have made sure that --from was given.
  const std::string from = *args.Value("from");
  const std::optional<std::string> output = args.Value("output");
  // An empty value, as from "--output=", is treated like a missing option.
  if (!output || output->empty()) return UsageError(kCommand, msg::kNoOutput);
  if (*output == kStandardInputName) return UsageError(kCommand, msg::kOutputNotStreamed);
  if (!args.operands().empty() ||
      std::any_of(std::begin(kListOptions), std::end(kListOptions), [&](std::string_view o) { return args.Has(o); }))
    return UsageError(kCommand, msg::kFromAlone);
  int status = kExitOk;
  if (!ApplyThreadsOption(args, kCommand, &status)) return status;
  const std::optional<std::string> carryFrom = args.Value("carry-from");
  // Standard input can be read only once, so at most one of these three may name it.
  if (const auto clash = StandardInputClash(
          {{"--from", from}, {"--carry-from", carryFrom}, {"--code-file", args.Value("code-file")}}))
    return UsageError(kCommand, *clash);

  const std::optional<std::string> text = ReadTextFile(from);
  if (!text) return kExitFailure;
  const std::unique_ptr<LibrarySession> session = OpenSession();
  if (!session) return kExitFailure;
  std::optional<CairnFile> carried;
  if (carryFrom && !(carried = OpenCarriedArchive(*session, *carryFrom))) return kExitFailure;

  const ltclib::DocumentTextLoad load = ltclib::LoadDocumentText(session->handle(), *text, FolderOfText(from));
  if (load.refusal) {
    PrintTextRefusal(InputName(from), *load.refusal);
    // A text that is read but refused ends with the usage status; one that cannot be read ends
    // with the failure status above.
    return kExitUsage;
  }
  TextSave save;
  save.archive = SavesAsArchive(*session, load.archive);
  // The extension depends on the archive choice, so that has to be settled on the line before.
  save.target = WithCairnExtension(*output, save.archive);
  save.output = *output;
  save.force = args.Has("force");
  // --code-file alone is enough to ask for encryption.
  save.encrypt = args.Has("encrypt") || args.Has("code-file");
  save.decrypt = args.Has("decrypt");
  save.codeFile = args.Value("code-file");
  save.quiet = args.Has("quiet");
  return SaveDocumentText(*session, carried ? &*carried : nullptr, save);
}

}  // namespace ltpk::cli
