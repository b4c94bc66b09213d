/*
 * Opens Cairn files for the commands and reports what goes wrong on the error output. A path is
 * checked and probed into a CairnFile, which holds the records, their names and the probe's
 * result; input that needs it is first copied, and the copy is probed instead. Given a session,
 * the probe may already load the document, and LoadCairnDocument then has nothing left to do. The
 * functions returning an optional or a pointer have printed the reason when they return nothing.
 */
#include "cli/cairn_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/cli_text.h"
#include "cli/code_source.h"
#include "cli/failure_report.h"
#include "cli/library_reader.h"
#include "cli/library_text.h"
#include "cli/printable.h"
#include "cli/standard_input.h"
#include "cli/terminal.h"

namespace ltpk::cli {

std::string FormatMessage(int index) { return LibraryText(Utf8(GetFormatMessageText(index))); }

std::optional<CairnFile> ProbeCairnFile(const std::string& path, LibrarySession* load) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    PrintError(msg::Format(msg::kCannotRead, path, std::strerror(errno)));
    return std::nullopt;
  }
  if (S_ISDIR(status.st_mode)) {
    PrintError(msg::Format(msg::kCannotRead, path, std::strerror(EISDIR)));
    return std::nullopt;
  }
  // Pipes, sockets and devices stop here. stat follows symbolic links, so a link to a regular file
  // passes.
  if (!S_ISREG(status.st_mode)) {
    PrintError(msg::Format(msg::kNotRegularFile, path));
    return std::nullopt;
  }
  CairnFile file;
  file.path = path;
  const std::optional<std::string> cp932 = Cp932(path);
  if (!cp932) {
    PrintError(msg::Format(msg::kNotUtf8, path));
    return std::nullopt;
  }
  file.cp932 = *cp932;
  std::optional<ProbedFile> probed =
      ProbeFile(file.cp932, load ? load->handle() : nullptr, [&file](const LTCArchiveRecord& record) {
        LTCArchiveRecord kept = record;
        // The record's pointer is not kept; its text is stored as UTF-8 instead. Both lists grow
        // together, so records[i] and names[i] belong to the same entry.
        kept.name = nullptr;
        file.records.push_back(kept);
        file.names.push_back(Utf8(record.name));
      });
  if (!probed) {
    PrintError(msg::Format(msg::kNotCairn, path, FormatMessage(LTC_FORMAT_BAD_ARCHIVE)));
    PrintFailureDetail();
    return std::nullopt;
  }
  file.archive = probed->archive;
  file.probed = std::move(*probed);
  return file;
}

std::optional<Secret> ArchiveKey(const CairnFile& file, const std::optional<std::string>& codeFile) {
  const bool encrypted =
      std::any_of(file.records.begin(), file.records.end(), [](const LTCArchiveRecord& r) { return r.encrypted; });
  // An empty Secret means that no key is needed, while nothing means failure, so callers must tell
  // the two apart.
  if (!encrypted) return Secret{};
  std::string failure;
  const std::optional<Secret> code = ObtainCode(codeFile, false, &failure);
  if (!code) PrintError(failure);
  std::optional<Secret> key = code ? Cp932Secret(*code) : std::nullopt;
  if (code && !key) PrintError(msg::Format(msg::kNotUtf8, "code"));
  // Reached with no code, a code that cannot be converted or an empty one. The first two have
  // already printed their own reason, and this message follows it.
  if (!key || key->text.empty()) {
    PrintError(msg::Format(msg::kCheckProblem, file.path, FormatMessage(LTC_FORMAT_CODE_NEEDED)));
    return std::nullopt;
  }
  return key;
}

void PrintArchiveFailure(const CairnFile& file) {
  PrintFailureDetail({}, [&file](int record) {
    // A record number that is negative or past the end gives an empty name instead of reading
    // outside the list.
    return record >= 0 && static_cast<std::size_t>(record) < file.names.size() ? file.names[record] : std::string();
  });
}

void PrintSizeWarnings(const CairnFile& file, LTCHandle handle) {
  LTCSizeDisagreement d{};
  // Asks for entries 0, 1, 2 and so on until the call gives something other than 1. Record numbers
  // count from 0 and are shown from 1, so record 4 is printed as 5.
  for (int n = 0; GetSizeDisagreement(handle, n, &d) == 1; ++n)
    PrintError(msg::Format(msg::kSizeDisagrees, file.path, Printable(Utf8(d.name)), std::to_string(d.record + 1),
                           std::to_string(d.restored), std::to_string(d.recorded)));
}

std::unique_ptr<LibrarySession> OpenSession() {
  std::string failure;
  std::unique_ptr<LibrarySession> session = LibrarySession::Open(&failure);
  if (!session) PrintError(failure);
  return session;
}

std::optional<CairnFile> ProbeCairnInput(const std::string& path, LibrarySession* load) {
  if (!NeedsCopy(path)) return ProbeCairnFile(path, load);
  std::optional<InputCopy> copy = InputCopy::Make(path);
  if (!copy) return std::nullopt;
  auto kept = std::make_shared<const InputCopy>(std::move(*copy));
  std::optional<CairnFile> file = ProbeCairnFile(kept->path(), load);
  if (!file) return std::nullopt;
  // Messages from here on name the input as the user knows it, while cp932 still holds the copy's
  // path, from which the document is loaded. Sharing ownership of the copy keeps it in being as
  // long as the CairnFile.
  file->path = InputName(path);
  file->copy = std::move(kept);
  return file;
}

std::optional<SessionFile> OpenSessionFile(const std::string& path, ProbeLoads loads) {
  std::unique_ptr<LibrarySession> session;
  // The session is opened before the probe only when the probe is to load the document into it.
  // Otherwise it is opened afterwards, so a file that fails the probe costs no session.
  if (loads == ProbeLoads::kDocument && !(session = OpenSession())) return std::nullopt;
  std::optional<CairnFile> file = ProbeCairnInput(path, session.get());
  if (!file) return std::nullopt;
  if (!session && !(session = OpenSession())) return std::nullopt;
  return SessionFile{std::move(*file), std::move(session)};
}

bool LoadCairnDocument(LibrarySession& session, const CairnFile& file) {
  // The handle is compared as well, because a document the probe loaded into another session is of
  // no use in this one.
  if (file.probed.loaded && file.probed.loaded == session.handle()) return true;
  const int loaded = file.archive ? LoadArchiveDocument(session.handle(), file.cp932.c_str())
                                  : session.ops().LoadDocument(session.handle(), file.cp932.c_str());
  return loaded == 1;
}

}  // namespace ltpk::cli
