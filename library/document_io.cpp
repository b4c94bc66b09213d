#include "library/document_io.h"

#include "library/model/exceptions.h"

namespace ltc {

int SaveDocumentOperation(CLibrary& library, int id, const char* path, int saveKind) {
  if (library.Entry(id).kind != kKindDocument) throw CLTCException(ltc_error::kBadSaveKind);
  (void)path;
  (void)saveKind;
  return 0;  // the writer and the archive are not wired yet
}

int LoadDocumentOperation(CLibrary& library, const char* path) {
  (void)library;
  (void)path;
  return 0;
}

int LoadArchiveOperation(CLibrary& library, const char* path, const char* folder) {
  (void)library;
  (void)path;
  (void)folder;
  return 0;
}

}  // namespace ltc
