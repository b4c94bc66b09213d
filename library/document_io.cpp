#include "library/document_io.h"

#include <array>

#include "archive/archive_reader.h"
#include "archive/archive_writer.h"
#include "model/exceptions.h"
#include "platform/file_paths.h"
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
  return SaveArchive(path, document, library.encryption, library.code.data(), library.codeLength);
}

int LoadDocumentOperation(CLibrary& library, const char* path) {
  library.ClearDocument();
  // A plain Cairn carries nothing: entries of an archive loaded before must not
  // make its attachments point into that archive.
  library.document.archiveEntries.clear();
  library.document.archiveEntryByName.clear();
  library.document.sourceArchivePath.clear();
  library.document.sourceArchiveCode.clear();
  const auto fileSystemPath = ToFileSystemPath(path);
  if (!fileSystemPath) return 0;
  return ReadDocumentFile(*fileSystemPath, library.document, [&library] { library.RebuildIds(); });
}

int LoadArchiveOperation(CLibrary& library, const char* path, const char* folder) {
  // The code set before the load is the key of its attachments; the clearing
  // before the document is read drops it.
  library.ClearDocument(true);
  std::array<char, kCodeBytes> code = library.code;
  const int codeLength = library.codeLength;
  const int result = LoadArchive(path, folder, library.document, code.data(), codeLength,
                                 [&library] { library.ClearDocument(); });
  WipeBytes(code.data(), code.size());
  if (result) library.RebuildIds();
  return result;
}

}  // namespace ltc
