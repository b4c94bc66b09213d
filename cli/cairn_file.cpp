#include "cli/cairn_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "cli/cli_text.h"
#include "cli/library_reader.h"
#include "cli/terminal.h"

namespace ltpk::cli {
namespace {

void Collect(const LTCArchiveRecord* record, void* context) {
  auto* file = static_cast<CairnFile*>(context);
  LTCArchiveRecord kept = *record;
  kept.name = nullptr;
  file->records.push_back(kept);
  file->names.push_back(Utf8(record->name));
}

}  // namespace

std::string FormatMessage(int index) { return Utf8(GetFormatMessageText(index)); }

std::optional<CairnFile> ProbeCairnFile(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    PrintError(msg::Format(msg::kCannotRead, path, std::strerror(errno)));
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    PrintError(msg::Format(msg::kCannotRead, path, std::strerror(EISDIR)));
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
  switch (ReadArchiveRecords(file.cp932.c_str(), Collect, &file)) {
    case LTC_ARCHIVE_NOT_ARCHIVE:
      return file;
    case LTC_ARCHIVE_READ:
      file.archive = true;
      return file;
    default:
      PrintError(msg::Format(msg::kNotCairn, path, FormatMessage(kRowBadArchive)));
      return std::nullopt;
  }
}

std::unique_ptr<LibrarySession> OpenSession() {
  std::string failure;
  std::unique_ptr<LibrarySession> session = LibrarySession::Open(&failure);
  if (!session) PrintError(failure);
  return session;
}

bool LoadCairnDocument(LibrarySession& session, const CairnFile& file) {
  const int loaded = file.archive ? LoadArchiveDocument(session.handle(), file.cp932.c_str())
                                  : session.ops().LoadDocument(session.handle(), file.cp932.c_str());
  return loaded == 1;
}

}  // namespace ltpk::cli
