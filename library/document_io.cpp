#include "library/document_io.h"

#include "library/model/exceptions.h"
#include "platform/file_paths.h"
#include "xml/cairn_reader.h"
#include "xml/cairn_writer.h"

namespace ltc {
namespace {

// Save kind 1: the Cairn writer into a plain file. Its failures are the
// operation's result 0 and never reach the last-error text.
int SavePlainDocument(const CUAData& document, const char* path) {
  const auto fileSystemPath = ToFileSystemPath(path);
  if (!fileSystemPath) return 0;
  try {
    WriteDocument(document, *fileSystemPath);
    return 1;
  } catch (...) {
    return 0;
  }
}

}  // namespace

int SaveDocumentOperation(CLibrary& library, int id, const char* path, int saveKind) {
  if (library.Entry(id).kind != kKindDocument) throw CLTCException(ltc_error::kBadSaveKind);
  if (saveKind == 1) return SavePlainDocument(library.document, path);
  return 0;  // the archive is not wired yet
}

int LoadDocumentOperation(CLibrary& library, const char* path) {
  library.ClearDocument();
  const auto fileSystemPath = ToFileSystemPath(path);
  const int result = fileSystemPath ? ReadDocumentFile(*fileSystemPath, library.document) : 0;
  if (result) library.RebuildIds();
  return result;
}

int LoadArchiveOperation(CLibrary& library, const char* path, const char* folder) {
  (void)library;
  (void)path;
  (void)folder;
  return 0;
}

}  // namespace ltc
