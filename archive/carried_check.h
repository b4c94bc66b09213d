#pragma once
// Before an archive save copies records of its source archive: every carried
// record restored into nothing, as a check walks it, so that a save never
// carries damage on into a new file.
#include "archive/archive_failure.h"
#include "model/uadata.h"

namespace ltc {

// Reads the index of |document|'s source archive again and restores every record
// its carried attachments name into nothing (gzip stream, check value and length
// verified; encrypted ones under the source archive's code). True when there is
// nothing to carry or all are sound. False, with the reason and the record in
// |failure| and the failure detail naming the source archive and the record's
// name, when the source archive is gone, changed since it was read, or a record
// does not restore; a cancel through the progress hook shows its message.
bool VerifyCarriedRecords(const CUAData& document, ArchiveFailure* failure = nullptr);

}  // namespace ltc
