// cairn check: a .cr or .cra file read completely, writing nothing; the first
// problem is reported.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/authoring/library_session.h"
#include "cli/cairn_file.h"
#include "cli/cli_text.h"
#include "cli/commands.h"
#include "cli/document_view.h"
#include "cli/printable.h"
#include "cli/progress_bar.h"
#include "cli/sources_check.h"
#include "cli/standard_input.h"
#include "cli/terminal.h"
#include "cli/thread_option.h"

namespace ltpk::cli {
namespace {

constexpr std::string_view kCommand = "check";
constexpr CommandOption kOptions[] = {{"code-file", 0, true}, {"quiet", 'q', false}, {"verbose", 'v', false},
                                      kSourcesOptions[0], kSourcesOptions[1], kSourcesOptions[2],
                                      kSourcesOptions[3], kSourcesOptions[4], kThreadsOption};

int Problem(const CairnFile& file, const std::string& problem) {
  PrintError(msg::Format(msg::kCheckProblem, file.path, problem));
  return kExitFailure;
}

// The document is not one the reader takes.
int DocumentProblem(const CairnFile& file) {
  Problem(file, FormatMessage(LTC_FORMAT_BAD_CAIRN));
  PrintArchiveFailure(file);
  return kExitFailure;
}

// The code of an archive's check, asked for once its document has been read; the
// progress bar is drawn from then on, never over the question.
struct CodeAsking {
  const CairnFile& file;
  const std::optional<std::string> codeFile;
  const bool drawProgress;
  bool asked = false;
  std::optional<Secret> key{};
  std::optional<ProgressBar> progress{};
};

int GiveCode(void* context, const char** code, int* codeLength) {
  auto& asking = *static_cast<CodeAsking*>(context);
  asking.asked = true;
  asking.key = ArchiveKey(asking.file, asking.codeFile);
  if (!asking.key) return 0;
  *code = asking.key->text.c_str();
  *codeLength = static_cast<int>(asking.key->text.size());
  asking.progress.emplace(asking.drawProgress);
  return 1;
}

// The document judged as the reader takes it, then every record it names restored
// into nothing and verified, as an extraction would, on one read of the archive;
// then every record it does not name reported.
int CheckRecords(LibrarySession& session, const CairnFile& file, const Arguments& args) {
  CodeAsking asking{file, args.Value("code-file"), ShouldDrawProgress(args.Has("quiet"))};
  const int result = CheckArchiveAsking(session.handle(), file.cp932.c_str(), GiveCode, &asking);
  asking.progress.reset();
  if (!asking.asked) return DocumentProblem(file);
  if (!asking.key) return kExitFailure;  // told
  if (result != LTC_RECORD_SOUND) {
    Problem(file, result == LTC_RECORD_CODE_WRONG    ? std::string(msg::kCodeIsWrong)
                  : result == LTC_RECORD_CODE_NEEDED ? FormatMessage(LTC_FORMAT_CODE_NEEDED)
                                                     : FormatMessage(LTC_FORMAT_BAD_ATTACHMENT));
    PrintArchiveFailure(file);
    return kExitFailure;
  }
  PrintSizeWarnings(file, session.handle());
  const std::vector<std::size_t> unnamed = UnnamedRecords(session.ops(), session.handle(), file.records);
  for (const std::size_t i : unnamed)
    PrintError(msg::Format(msg::kUnnamedRecord, file.path, Printable(file.names[i]), std::to_string(i + 1),
                           std::to_string(file.records[i].offset)));
  return unnamed.empty() ? kExitOk : kExitFailure;
}

}  // namespace

int RunCheck(std::span<const std::string> words) {
  int status = kExitOk;
  const std::optional<Arguments> args = ParseCommand(words, kOptions, kCommand, msg::kCheckHelp, &status);
  if (!args) return status;
  if (args->operands().size() != 1) return UsageError(kCommand, msg::kWrongOperands);
  if (const std::optional<int> usage = SourcesUsageError(*args, kCommand)) return *usage;
  if (!ApplyThreadsOption(*args, kCommand, &status)) return status;
  if (const auto clash = StandardInputClash({{msg::kTheDocument, args->operands().front()},
                                             {"--code-file", args->Value("code-file")}}))
    return UsageError(kCommand, *clash);

  // The probe reads an archive's header, index, record heads and position checks.
  const std::optional<SessionFile> opened = OpenSessionFile(args->operands().front());
  if (!opened) return kExitFailure;
  const CairnFile& file = opened->file;
  LibrarySession& session = *opened->session;
  if (file.archive && !args->Has("sources")) {
    if (const int records = CheckRecords(session, file, *args); records != kExitOk) return records;
  } else {
    // The document against the schema, and as the reader takes it.
    if (!LoadCairnDocument(session, file)) return DocumentProblem(file);
    if (args->Has("sources")) return CheckDocumentSources(session, file, *args);
  }
  std::printf("%s\n", msg::Format(msg::kCheckOk, PrintablePath(file.path)).c_str());
  return kExitOk;
}

}  // namespace ltpk::cli
