#pragma once
// Saving a document as a Cairn archive (.cra).
#include "archive/archive_failure.h"
#include "model/uadata.h"

namespace ltc {

// Writes |document| with its attachments into the archive |path| (CP932): new
// attachments gzip-compressed and, with |encrypt| and a code of 1 to 16 bytes,
// Blowfish-encrypted under it; carried ones copied from the document's source
// archive, each read once and checked on the way (restored into nothing as a
// check walks it), so that damage is never carried on. Sets the document's
// archive and encryption flags.
//
// 1 on success. 0 on any failure, with the file at |path| as it was and no
// temporary file left; a writer error and a cancelled save show their message.
// A carried record that fails (the source archive gone or changed, a record
// damaged or its code not known) has its reason in |carried| (when given).
int SaveArchive(const char* path, CUAData& document, int encrypt, const char* code, int codeLength,
                ArchiveFailure* carried = nullptr);

}  // namespace ltc
