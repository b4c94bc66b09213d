// cairn check: a .cr or .cra file read completely; the first problem is reported.
#include <cstdio>
#include <memory>

#include "app/authoring/library_session.h"
#include "cli/cairn_file.h"
#include "cli/cli_text.h"
#include "cli/code_source.h"
#include "cli/commands.h"
#include "cli/progress_bar.h"
#include "cli/terminal.h"

namespace ltpk::cli {
namespace {

constexpr std::string_view kCommand = "check";
constexpr OptionSpec kSpecs[] = {{"code-file", 0, true}, {"quiet", 'q', false}};

int Problem(const CairnFile& file, const std::string& problem) {
  PrintError(msg::Format(msg::kCheckProblem, file.path, problem));
  return kExitFailure;
}

bool AnyEncrypted(const CairnFile& file) {
  for (const LTCArchiveRecord& record : file.records)
    if (record.encrypted) return true;
  return false;
}

// Every record restored and verified, in index order.
int CheckRecords(const CairnFile& file, const Arguments& args) {
  std::optional<Secret> code;
  if (AnyEncrypted(file)) {
    std::string failure;
    code = ObtainCode(args.Value("code-file"), false, &failure);
    if (!code) {
      PrintError(failure);
      return Problem(file, FormatMessage(kRowCodeNeeded));
    }
  }
  long long total = 0, done = 0;
  for (const LTCArchiveRecord& record : file.records) total += record.storedLength;

  ProgressBar progress(ShouldDrawProgress(args.Has("quiet")));
  for (std::size_t i = 0; i < file.records.size(); ++i) {
    progress.Update(done, total);
    const LTCArchiveRecord& record = file.records[i];
    const std::string& key = code ? code->text : std::string();
    const int result =
        VerifyArchiveRecord(file.cp932.c_str(), record.offset, key.c_str(), static_cast<int>(key.size()));
    const std::string where = msg::Format(msg::kRecordAt, file.names[i], std::to_string(record.offset));
    switch (result) {
      case LTC_RECORD_SOUND: break;
      case LTC_RECORD_CODE_NEEDED: return Problem(file, where + ": " + FormatMessage(kRowCodeNeeded));
      case LTC_RECORD_CODE_WRONG: return Problem(file, where + ": " + std::string(msg::kCodeIsWrong));
      case LTC_RECORD_UNCHECKED: return Problem(file, FormatMessage(kRowNoTempFile));
      default: return Problem(file, where + ": " + FormatMessage(kRowBadAttachment));
    }
    done += record.storedLength;
  }
  progress.Update(total, total);
  return kExitOk;
}

}  // namespace

int RunCheck(std::span<const std::string> words) {
  int status = kExitOk;
  const std::optional<Arguments> args = ParseCommand(words, kSpecs, kCommand, msg::kCheckHelp, &status);
  if (!args) return status;
  if (args->operands().size() != 1) return UsageError(kCommand, msg::kWrongOperands);

  // The probe reads an archive's header, index, record heads and position checks.
  const std::optional<CairnFile> file = ProbeCairnFile(args->operands().front());
  if (!file) return kExitFailure;
  const std::unique_ptr<LibrarySession> session = OpenSession();
  if (!session) return kExitFailure;
  // The document against the schema, and as the reader takes it.
  if (!LoadCairnDocument(*session, *file)) return Problem(*file, FormatMessage(kRowBadCairn));
  if (file->archive) {
    if (const int records = CheckRecords(*file, *args); records != kExitOk) return records;
  }
  std::printf("%s\n", msg::Format(msg::kCheckOk, file->path).c_str());
  return kExitOk;
}

}  // namespace ltpk::cli
