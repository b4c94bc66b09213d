#include "library/document_io.h"

#include <array>

#include "archive/archive_reader.h"
#include "archive/archive_writer.h"
#include "model/exceptions.h"
#include "platform/file_paths.h"
#include "platform/notify.h"
#include "platform/secret_memory.h"
#include "xml/cairn_reader.h"
#include "xml/cairn_writer.h"

namespace ltc {
namespace {

// Save kind 1: the Cairn writer into a plain file. Its failures (file-format
// exceptions) are the operation's result 0 and never reach the last-error text.
int SavePlainDocument(const CUAData& document, const char* path) {
  const auto fileSystemPath = ToFileSystemPath(path);
  if (!fileSystemPath) return 0;
  WriteDocument(document, *fileSystemPath);
  return 1;
}

}  // namespace

int SaveDocumentOperation(CLibrary& library, int id, const char* path, int saveKind) {
  if (library.Entry(id).kind != kKindDocument) throw CLTCException(ltc_error::kBadSaveKind);
  if (saveKind == 1) return SavePlainDocument(library.document, path);
  // Every other kind saves an archive.
  CUAData& document = library.document;
  document.attachmentTotal = 0;
  for (const Task* task : document.tasks) document.attachmentTotal += static_cast<int>(task->attachments.size());
  // A record to carry that is not sound fails the save: it never copies damage on.
  ArchiveFailure failure;
  const int saved = SaveArchive(path, document, library.encryption, library.code.data(), library.code.length(),
                                &failure);
  if (!saved && failure && failure.reason != archive_reason::kCancelled)
    ShowMessage(CUAException::MessageFor(failure.reason == archive_reason::kCodeNeeded ? ua_error::kCodeNeeded
                                                                                        : ua_error::kBadArchive));
  return saved;
}

int LoadDocumentOperation(CLibrary& library, const char* path) {
  library.ClearDocument();
  // A plain Cairn carries nothing: entries of an archive loaded before must not
  // make its attachments point into that archive.
  library.document.archiveEntries.clear();
  library.document.archiveEntryByName.clear();
  library.document.sourceArchivePath.clear();
  library.document.sourceArchiveFile.reset();
  library.document.sourceArchiveCode.Clear();
  const auto fileSystemPath = ToFileSystemPath(path);
  if (!fileSystemPath) return 0;
  if (!ReadDocumentFile(*fileSystemPath, library.document)) return 0;
  library.RebuildIds();
  return 1;
}

std::optional<ArchiveLoad> AdoptArchiveDocument(CLibrary& library, const char* path, ArchiveFailure* failure) {
  std::optional<ArchiveLoad> load = ArchiveLoad::Open(path, failure);
  if (!load) return std::nullopt;
  library.ClearDocument();
  if (!load->AdoptDocument(library.document, failure)) return std::nullopt;
  return load;
}

namespace {

// The archive load once the code is taken: the steps in order, the ids rebuilt on success.
int UnpackArchive(CLibrary& library, const char* path, const char* folder, const char* code, int codeLength) {
  const std::optional<std::string> folderPath = UnpackFolder(folder);
  if (!folderPath) return 0;
  std::optional<ArchiveLoad> load = AdoptArchiveDocument(library, path);
  if (!load) return 0;
  const FilesInTheWay inTheWay = library.unpackReplaces ? FilesInTheWay::kReplace : FilesInTheWay::kRefuse;
  if (!load->ExtractAttachments(*folderPath, inTheWay, library.document, code, codeLength)) {
    library.ClearDocument();
    return 0;
  }
  library.RebuildIds();
  return 1;
}

}  // namespace

int LoadArchiveOperation(CLibrary& library, const char* path, const char* folder) {
  // The code set before the load is the key of its attachments; the clearing
  // before the document is read drops it.
  library.ClearDocument(true);
  const HeldCode code = library.code;
  return UnpackArchive(library, path, folder, code.data(), code.length());
}

}  // namespace ltc
