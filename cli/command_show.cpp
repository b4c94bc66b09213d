// cairn show: the document of a .cr or .cra file, as a tree or as JSON.
#include <cstdio>
#include <memory>

#include "app/authoring/library_session.h"
#include "cli/cairn_file.h"
#include "cli/cli_text.h"
#include "cli/commands.h"
#include "cli/document_print.h"
#include "cli/document_view.h"
#include "cli/terminal.h"

namespace ltpk::cli {
namespace {

constexpr std::string_view kCommand = "show";
// No option for a code, as nothing in RunShow needs one. ParseCommand acts on verbose itself, so
// it is not read below.
constexpr CommandOption kOptions[] = {{"json", 0, false}, {"verbose", 'v', false}};

}  // namespace

int RunShow(std::span<const std::string> words) {
  int status = kExitOk;
  const std::optional<Arguments> args = ParseCommand(words, kOptions, kCommand, msg::kShowHelp, &status);
  if (!args) return status;
  if (args->operands().size() != 1) return UsageError(kCommand, msg::kWrongOperands);

  const std::optional<SessionFile> opened = OpenSessionFile(args->operands().front(), ProbeLoads::kDocument);
  if (!opened) return kExitFailure;
  const CairnFile& file = opened->file;
  LibrarySession& session = *opened->session;
  if (!LoadCairnDocument(session, file)) {
    PrintError(msg::Format(msg::kNotCairn, file.path, FormatMessage(LTC_FORMAT_BAD_CAIRN)));
    return kExitFailure;
  }

  if (args->Has("json")) {
    const std::string out = ltclib::DocumentText(session.handle(), file.archive, file.records, file.names);
    std::fwrite(out.data(), 1, out.size(), stdout);
  } else {
    DocumentPrinter printer(stdout);
    WalkDocument(session.ops(), session.handle(), file.archive, file.records, file.names, printer);
  }
  return kExitOk;
}

}  // namespace ltpk::cli
