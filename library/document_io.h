#pragma once
// The save and load operations: the library's side of the writer, the reader and the archive.
#include <optional>

#include "archive/archive_reader.h"
#include "library/library.h"

namespace ltc {

// Operation 17. Raises CLTCException 1 or 5, and for a plain save the writer's
// CUAException (the operation's failure value at the C boundary); otherwise 1 or 0.
int SaveDocumentOperation(CLibrary& library, int id, const char* path, int saveKind);
// Operation 18: clears the document, reads the .cr file and rebuilds the ids. 1 or 0.
int LoadDocumentOperation(CLibrary& library, const char* path);
// The first steps of every archive load: the index of |path| read, the document
// cleared (dropping the code) and the archive's document section adopted, ids
// not yet rebuilt. Nothing on failure, with the reason in |failure| when given;
// objects the reader appended before failing stay in the document.
std::optional<ArchiveLoad> AdoptArchiveDocument(CLibrary& library, const char* path,
                                                ArchiveFailure* failure = nullptr);
// Operation 19: the archive load into |folder|, then the rebuild of the ids. 1 or 0.
int LoadArchiveOperation(CLibrary& library, const char* path, const char* folder);

}  // namespace ltc
