// cairn extract: the attachments of a .cra archive unpacked into a folder (operation 19).
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/authoring/library_session.h"
#include "cli/cairn_file.h"
#include "cli/cli_text.h"
#include "cli/code_source.h"
#include "cli/commands.h"
#include "cli/library_reader.h"
#include "cli/progress_bar.h"
#include "cli/terminal.h"

namespace ltpk::cli {
namespace {

constexpr std::string_view kCommand = "extract";
constexpr OptionSpec kSpecs[] = {{"code-file", 0, true}, {"quiet", 'q', false}};

// The folder, made when it is missing; a folder made here goes again when an
// interrupt ends the run with it still empty (|made|). False, told, when there
// is none to write into.
bool EnsureFolder(const std::string& path, std::optional<ltclib::MadeFolder>& made) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return true;
    PrintError(msg::Format(msg::kNotFolder, path, std::strerror(ENOTDIR)));
    return false;
  }
  if (errno == ENOENT) {
    made = ltclib::MadeFolder::Make(path);
    if (made) return true;
  }
  PrintError(msg::Format(msg::kNotFolder, path, std::strerror(errno)));
  return false;
}

const LTCArchiveRecord* FirstEncrypted(const CairnFile& file) {
  for (const LTCArchiveRecord& record : file.records)
    if (record.encrypted) return &record;
  return nullptr;
}

}  // namespace

int RunExtract(std::span<const std::string> words) {
  int status = kExitOk;
  const std::optional<Arguments> args = ParseCommand(words, kSpecs, kCommand, msg::kExtractHelp, &status);
  if (!args) return status;
  if (args->operands().size() != 2) return UsageError(kCommand, msg::kWrongOperands);
  const std::string& folder = args->operands()[1];

  const std::optional<CairnFile> file = ProbeCairnFile(args->operands()[0]);
  if (!file) return kExitFailure;
  if (!file->archive) {
    PrintError(msg::Format(msg::kNotArchive, file->path));
    return kExitFailure;
  }
  const std::optional<std::string> folderText = Cp932(folder);
  if (!folderText) {
    PrintError(msg::Format(msg::kNotUtf8, folder));
    return kExitFailure;
  }

  const std::unique_ptr<LibrarySession> session = OpenSession();
  if (!session) return kExitFailure;
  const LTCOperationTable& ops = session->ops();
  const LTCHandle handle = session->handle();

  // The code is the library's, set before the load, which keeps it as the key.
  const LTCArchiveRecord* encrypted = FirstEncrypted(*file);
  std::optional<Secret> code;
  if (encrypted) {
    std::string failure;
    code = ObtainCode(args->Value("code-file"), false, &failure);
    if (!code) {
      PrintError(failure);
      PrintError(msg::Format(msg::kCheckProblem, file->path, FormatMessage(kRowCodeNeeded)));
      return kExitFailure;
    }
    const std::optional<std::string> key = Cp932(code->text);
    if (!key) {
      PrintError(msg::Format(msg::kNotUtf8, "code"));
      return kExitFailure;
    }
    if (key->empty()) {
      PrintError(msg::Format(msg::kCheckProblem, file->path, FormatMessage(kRowCodeNeeded)));
      return kExitFailure;
    }
    // A wrong code shows in the first block already: nothing is unpacked with it.
    if (TestArchiveCode(file->cp932.c_str(), encrypted->offset, key->c_str(), static_cast<int>(key->size())) ==
        LTC_RECORD_CODE_WRONG) {
      PrintError(msg::Format(msg::kCheckProblem, file->path, msg::kCodeIsWrong));
      return kExitFailure;
    }
    const int document = ops.CreateObject(handle, LTC_KIND_DOCUMENT);
    if (ops.SetTextProperty(handle, document, LTC_PROP_ENCRYPTION_CODE, key->c_str()) != 1) {
      PrintError(LastLibraryError());
      return kExitFailure;
    }
  }
  std::optional<ltclib::MadeFolder> madeFolder;
  if (!EnsureFolder(folder, madeFolder)) return kExitFailure;

  int loaded = 0;
  {
    const ProgressBar progress(ShouldDrawProgress(args->Has("quiet")));
    loaded = ops.LoadArchive(handle, file->cp932.c_str(), folderText->c_str());
  }
  if (loaded != 1) {
    PrintError(msg::Format(msg::kCheckProblem, file->path, FormatMessage(kRowBadArchive)));
    return kExitFailure;
  }
  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  for (const std::string& name : file->names) std::printf("%s%s\n", prefix.c_str(), name.c_str());
  return kExitOk;
}

}  // namespace ltpk::cli
