// cairn extract: the attachments of a .cra archive unpacked into a folder (operation 19).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "app/authoring/library_session.h"
#include "cli/cairn_file.h"
#include "cli/cli_text.h"
#include "cli/code_source.h"
#include "cli/commands.h"
#include "cli/document_view.h"
#include "cli/library_reader.h"
#include "cli/printable.h"
#include "cli/progress_bar.h"
#include "cli/standard_input.h"
#include "cli/terminal.h"
#include "cli/thread_option.h"

namespace ltpk::cli {
namespace {

constexpr std::string_view kCommand = "extract";
constexpr CommandOption kOptions[] = {{"code-file", 0, true}, {"force", 'f', false}, {"quiet", 'q', false},
                                 {"verbose", 'v', false}, kThreadsOption};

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

// Whether the record's name can be a file name at all; the library refuses the
// others as names, whatever the folder holds.
bool IsFileName(const std::string& name) {
  const std::optional<std::string> cp932 = Cp932(name);
  return cp932 && ltclib::IsCarriableEntryName(*cp932);
}

// The records the document names, each unpacked under its name; told and false
// when one of those names is taken in |folder| and |force| is not given.
bool Unblocked(const CairnFile& file, const std::vector<std::size_t>& named, const std::string& prefix, bool force) {
  bool blocked = false;
  for (const std::size_t i : named) {
    struct stat status {};
    const std::string path = prefix + file.names[i];
    if (force || !IsFileName(file.names[i]) || lstat(path.c_str(), &status) != 0) continue;
    PrintError(msg::Format(msg::kInTheWay, PrintablePath(path)));
    blocked = true;
  }
  if (blocked) PrintError(msg::kNothingExtracted);
  return !blocked;
}

// What the user has to change after a refused load: the folder when the files
// could not be written or put in place, the code when it does not open a record
// the load would write, else the archive itself.
std::string LoadProblem(const CairnFile& file, const std::vector<std::size_t>& named, const std::string& key) {
  LTCFailureDetail detail{};
  GetFailureDetail(&detail);
  switch (detail.systemError) {
    case 0: break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return std::string(msg::kExtractDiskFull);
    case ENAMETOOLONG: return std::string(msg::kExtractNameTooLong);
    case EEXIST: return std::string(msg::kExtractFileAppeared);
    default: return std::string(msg::kExtractNotWritten);
  }
  std::vector<long long> offsets;
  for (const std::size_t i : named)
    if (file.records[i].encrypted) offsets.push_back(file.records[i].offset);
  if (std::ranges::count(ltclib::TestArchiveCodes(file.cp932, offsets, key), int{LTC_RECORD_CODE_WRONG}) > 0)
    return std::string(msg::kCodeIsWrong);
  return FormatMessage(LTC_FORMAT_BAD_ARCHIVE);
}

}  // namespace

int RunExtract(std::span<const std::string> words) {
  int status = kExitOk;
  const std::optional<Arguments> args = ParseCommand(words, kOptions, kCommand, msg::kExtractHelp, &status);
  if (!args) return status;
  if (args->operands().size() != 2) return UsageError(kCommand, msg::kWrongOperands);
  if (const auto clash = StandardInputClash({{msg::kTheDocument, args->operands().front()},
                                             {"--code-file", args->Value("code-file")}}))
    return UsageError(kCommand, *clash);
  if (!ApplyThreadsOption(*args, kCommand, &status)) return status;
  const std::string& folder = args->operands()[1];

  const std::unique_ptr<LibrarySession> session = OpenSession();
  if (!session) return kExitFailure;
  const LTCOperationTable& ops = session->ops();
  const LTCHandle handle = session->handle();

  // The probe's read loads the document too, for the names the extraction will write.
  const std::optional<CairnFile> file = ProbeCairnInput(args->operands()[0], session.get());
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

  const std::optional<Secret> key = ArchiveKey(*file, args->Value("code-file"));
  if (!key) return kExitFailure;
  if (!LoadCairnDocument(*session, *file)) {
    PrintError(msg::Format(msg::kCheckProblem, file->path, FormatMessage(LTC_FORMAT_BAD_CAIRN)));
    PrintArchiveFailure(*file);
    return kExitFailure;
  }
  std::vector<std::size_t> named;
  const std::vector<std::size_t> unnamed = UnnamedRecords(ops, handle, file->records);
  for (std::size_t i = 0, u = 0; i < file->records.size(); ++i) {
    if (u < unnamed.size() && unnamed[u] == i) ++u;
    else named.push_back(i);
  }
  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  if (!Unblocked(*file, named, prefix, args->Has("force"))) return kExitFailure;

  // The code is the library's, set before the load, which keeps it as the key.
  if (!key->text.empty()) {
    const int document = ops.CreateObject(handle, LTC_KIND_DOCUMENT);
    if (ops.SetTextProperty(handle, document, LTC_PROP_ENCRYPTION_CODE, key->text.c_str()) != 1) {
      PrintError(LastLibraryError());
      return kExitFailure;
    }
  }
  std::optional<ltclib::MadeFolder> madeFolder;
  if (!EnsureFolder(folder, madeFolder)) return kExitFailure;
  // A file that appears in the folder meanwhile is refused at the commit as one found now.
  SetUnpackReplaces(handle, args->Has("force") ? 1 : 0);

  int loaded = 0;
  {
    const ProgressBar progress(ShouldDrawProgress(args->Has("quiet")));
    loaded = ops.LoadArchive(handle, file->cp932.c_str(), folderText->c_str());
  }
  if (loaded != 1) {
    if (madeFolder) rmdir(folder.c_str());  // made here, and nothing went into it
    PrintError(msg::Format(msg::kCheckProblem, file->path, LoadProblem(*file, named, key->text)));
    PrintArchiveFailure(*file);
    return kExitFailure;
  }
  PrintSizeWarnings(*file, handle);
  for (const std::size_t i : named) std::printf("%s\n", PrintablePath(prefix + file->names[i]).c_str());
  return kExitOk;
}

}  // namespace ltpk::cli
